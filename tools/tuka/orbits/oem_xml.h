// Orbit Ephemeris Messages in their XML form (CCSDS 505.0-B), read by
// turning their elements into the keyword = value form, line for line.
#pragma once

#include <string>

#include "orbits/oem_file.h"

namespace tuka_tool {

// Whether `text` is an XML document whose root is <oem>.
bool LooksLikeOemXml(const std::string& text);

// The message of either form: XML (LooksLikeOemXml) through its keyword =
// value equivalent, whose faults name the XML line they come from; else
// ParseOem.
OemFile ParseOemText(const std::string& text, const std::string& source);

}  // namespace tuka_tool
