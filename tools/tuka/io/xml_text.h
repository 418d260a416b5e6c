// Text for XML documents (KML, SVG).
#pragma once

#include <string>

namespace tuka_tool {

// `text` with &, <, >, " and ' replaced by entities, for element content and
// attribute values alike.
std::string XmlEscaped(const std::string& text);

// `value`, in whatever unit, in fixed notation with `decimals` digits after
// the point.
std::string Fixed(double value, int decimals);

}  // namespace tuka_tool
