// Files of two-line element sets: records of two lines, or three with a name
// line first ("0 NAME" or "NAME"), as many as the file holds.
#pragma once

#include <string>
#include <vector>

#include "orbits/element_set.h"

namespace tuka_tool {

// Given the text of a file and its name for messages, returns its element
// sets in order. Blank lines and lines starting with '#' are skipped; text
// after column 69 is ignored. Throws InputError "SOURCE:LINE: FIELD
// (columns a-b): ..." for a malformed line, a wrong checksum, the two lines
// of a record naming different satellites, or a file with no record.
std::vector<ElementSet> ParseElementSets(const std::string& text, const std::string& source);

// The set whose catalogue number (any spelling: "5", "00005", alpha-5) or
// name (case and surrounding blanks ignored) is `selector`; with an empty
// selector the file's only set. Throws InputError naming the source when
// there is no such set, or when the selector is empty and the file holds
// several.
const ElementSet& SelectElementSet(const std::vector<ElementSet>& sets, const std::string& selector,
                                   const std::string& source);

}  // namespace tuka_tool
