/*
 * Writes printf-style text by copying literal characters and handing conversions to snprintf one
 * at a time. Format walks the string, ReadConversion cuts out one conversion, and its letter
 * decides which helper takes the argument off the list. The helpers share one va_list by
 * reference, so arguments must be consumed in the order of the conversions. Splitting the work
 * this way lets a NaN be replaced before it is printed.
 */
#include "io/format_text.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tuka_tool {
namespace {

// One conversion of a format: "%", flags, width, precision, length, letter.
struct Conversion {
  std::string directive;  // the whole of it
  std::string flags;      // "-+ #0"
  std::string width;      // digits
  std::string length;     // "", "h", "hh", "l", "ll", "L", "z", "j", "t"
  char letter = '\0';
};

// Expects `p` on the '%' and leaves it just past the conversion. For "%-8.2f" it yields flags "-",
// width "8" and letter 'f'; the precision is stepped over and survives only in the directive.
Conversion ReadConversion(const char*& p) {
  Conversion c;
  const char* start = p++;
  while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) c.flags += *p++;
  while (std::isdigit(static_cast<unsigned char>(*p))) c.width += *p++;
  if (*p == '.') {
    ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  }
  while (*p != '\0' && std::strchr("hlLzjt", *p) != nullptr) c.length += *p++;
  if (*p != '\0') c.letter = *p++;
  c.directive.assign(start, p);
  return c;
}

template <class Value>
std::string Printed(const std::string& directive, Value value) {
  // The first call only measures; the second needs one byte more for the terminating NUL, which is
  // then dropped. `value` is already out of the argument list, so it can be printed twice.
  const int size = std::snprintf(nullptr, 0, directive.c_str(), value);
  if (size <= 0) return "";
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(&text[0], text.size(), directive.c_str(), value);
  text.pop_back();
  return text;
}

std::string Floating(const Conversion& c, va_list& args) {
  const double value =
      c.length == "L" ? static_cast<double>(va_arg(args, long double)) : va_arg(args, double);
  if (std::isnan(value)) {
    // "nan" or "-nan" depending on the sign bit says nothing to a reader.
    const bool left = c.flags.find('-') != std::string::npos;
    // The precision is left out, since "%.2s" would cut the text to "n/": "%-8.2f" becomes "%-8s".
    return Printed("%" + std::string(left ? "-" : "") + c.width + "s", "n/a");
  }
  return Printed(c.directive, value);
}

std::string Integer(const Conversion& c, va_list& args) {
  // The length decides which type va_arg reads: a wrong size would also spoil the arguments after
  // it.
  const bool isSigned = c.letter == 'd' || c.letter == 'i';
  if (c.length == "ll") {
    return isSigned ? Printed(c.directive, va_arg(args, long long))
                    : Printed(c.directive, va_arg(args, unsigned long long));
  }
  if (c.length == "l") {
    return isSigned ? Printed(c.directive, va_arg(args, long))
                    : Printed(c.directive, va_arg(args, unsigned long));
  }
  if (c.length == "z") return Printed(c.directive, va_arg(args, std::size_t));
  if (c.length == "j") {
    return isSigned ? Printed(c.directive, va_arg(args, std::intmax_t))
                    : Printed(c.directive, va_arg(args, std::uintmax_t));
  }
  if (c.length == "t") return Printed(c.directive, va_arg(args, std::ptrdiff_t));
  // char and short arrive promoted to int.
  return isSigned ? Printed(c.directive, va_arg(args, int))
                  : Printed(c.directive, va_arg(args, unsigned));
}

}  // namespace

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out;
  for (const char* p = format; *p != '\0';) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    // Handled before ReadConversion because "%%" takes no argument.
    if (p[1] == '%') {
      out += '%';
      p += 2;
      continue;
    }
    const Conversion c = ReadConversion(p);
    if (std::strchr("fFeEgGaA", c.letter) != nullptr) {
      out += Floating(c, args);
    } else if (std::strchr("diuoxX", c.letter) != nullptr) {
      out += Integer(c, args);
    } else if (c.letter == 'c') {
      out += Printed(c.directive, va_arg(args, int));
    } else if (c.letter == 's') {
      out += Printed(c.directive, va_arg(args, const char*));
    } else if (c.letter == 'p') {
      out += Printed(c.directive, va_arg(args, void*));
    }
  }
  va_end(args);
  return out;
}

}  // namespace tuka_tool
