// printf-style formatting into a std::string, for the tool's tables.
#pragma once

#include <string>

namespace tuka_tool {

// The text of `format` with its arguments, as printf would write it, but
// for a floating-point value that is not a number: it reads "n/a", in the
// conversion's width, whatever its sign bit (printf's "-nan" means nothing
// to a reader of a table).
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
Format(const char* format, ...);

}  // namespace tuka_tool
