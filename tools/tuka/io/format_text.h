// printf-style formatting into a std::string, for the tool's tables.
#pragma once

#include <string>

namespace tuka_tool {

// The text of `format` with its arguments, cut at 255 characters (a table
// line never comes near it).
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
Format(const char* format, ...);

}  // namespace tuka_tool
