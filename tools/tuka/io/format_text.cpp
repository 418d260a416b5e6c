#include "io/format_text.h"

#include <cstdarg>
#include <cstdio>

namespace tuka_tool {

std::string Format(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

}  // namespace tuka_tool
