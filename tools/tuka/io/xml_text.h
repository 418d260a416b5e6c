// Text for XML documents (KML, SVG).
#pragma once

#include <string>

namespace tuka_tool {

// Shown where a name holds a character that XML cannot carry.
inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// `text` (UTF-8) with &, <, >, " and ' replaced by entities, for element
// content and attribute values alike, and every character that XML 1.0 does
// not allow (C0 controls but tab, line feed and carriage return; U+FFFE,
// U+FFFF; bytes that are not UTF-8) replaced by U+FFFD, visibly.
std::string XmlEscaped(const std::string& text);

// `value`, in whatever unit, in fixed notation with `decimals` digits after
// the point.
std::string Fixed(double value, int decimals);

}  // namespace tuka_tool
