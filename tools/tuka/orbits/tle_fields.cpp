/*
 * Converts between the fixed-width text of element sets and numbers. The decoders take a field
 * already cut from its line and return nothing when its characters do not fit the form, leaving
 * the caller to word the error. The encoders produce the same forms from numbers.
 */
#include "orbits/tle_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tuka_tool {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letters of the alpha-5 scheme in order, from 10.
const char kAlpha5Letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";

}  // namespace

// Characters other than digits and '-' count for nothing, and stopping at 68 keeps the checksum
// column itself out of the sum.
int TleChecksum(const std::string& line) {
  int sum = 0;
  for (size_t i = 0; i < 68 && i < line.size(); ++i) {
    if (IsDigit(line[i])) sum += line[i] - '0';
    if (line[i] == '-') sum += 1;
  }
  return sum % 10;
}

// Leading spaces are skipped, so "   12" gives 12. "A0001" gives a lead of 10 and then four
// digits: 100001.
std::optional<long> DecodeCatalogueNumber(const std::string& field) {
  if (field.size() != 5) return std::nullopt;
  long value = 0;
  size_t first = 0;
  for (; first < 5 && field[first] == ' '; ++first) {
  }
  if (first == 5) return std::nullopt;
  long lead = 0;
  if (IsDigit(field[first])) {
    lead = field[first] - '0';
  } else {
    const char letter = field[first] >= 'a' ? static_cast<char>(field[first] - 32) : field[first];
    long index = 0;
    while (kAlpha5Letters[index] != '\0' && kAlpha5Letters[index] != letter) ++index;
    // A letter is accepted in the first column alone, since it stands for two digits and needs all
    // four places after it.
    if (first != 0 || kAlpha5Letters[index] == '\0') return std::nullopt;
    lead = 10 + index;
  }
  value = lead;
  for (size_t i = first + 1; i < 5; ++i) {
    if (!IsDigit(field[i])) return std::nullopt;
    value = value * 10 + (field[i] - '0');
  }
  return value;
}

std::optional<std::string> EncodeCatalogueNumber(long number) {
  if (number < 0 || number > 339999) return std::nullopt;
  char text[32];
  if (number < 100000) {
    std::snprintf(text, sizeof text, "%05ld", number);
  } else {
    // 100001 / 10000 - 10 = 0 picks 'A' and the remainder prints as 0001; 339999 picks index 23,
    // 'Z', the last letter.
    std::snprintf(text, sizeof text, "%c%04ld", kAlpha5Letters[number / 10000 - 10],
                  number % 10000);
  }
  return std::string(text);
}

// The characters are checked before strtod sees them, because strtod would also take exponents,
// hexadecimal or "nan" and would stop quietly at trailing text.
std::optional<double> DecodeDecimalField(const std::string& field) {
  size_t first = field.find_first_not_of(' ');
  size_t last = field.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::string text = field.substr(first, last - first + 1);
  bool has_digit = false;
  int points = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      has_digit = true;
    } else if (c == '.') {
      ++points;
    } else if (!((c == '-' || c == '+') && i == 0)) {
      return std::nullopt;
    }
  }
  if (!has_digit || points > 1) return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

std::optional<long> DecodeCountField(const std::string& field) {
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  long value = 0;
  // Once the digits begin, a space is refused like any other character.
  for (size_t i = first; i < field.size(); ++i) {
    if (!IsDigit(field[i])) return std::nullopt;
    value = value * 10 + (field[i] - '0');
  }
  return value;
}

std::optional<double> DecodeExponentField(const std::string& field) {
  if (field.size() != 8) return std::nullopt;
  const char sign = field[0];
  if (sign != ' ' && sign != '+' && sign != '-') return std::nullopt;
  double mantissa = 0.0;
  bool leading = true;
  for (size_t i = 1; i <= 5; ++i) {
    // Blanks may stand before the first digit but not after it; five blanks give a mantissa of 0.
    if (field[i] == ' ' && leading) continue;
    if (!IsDigit(field[i])) return std::nullopt;
    leading = false;
    mantissa = mantissa * 10 + (field[i] - '0');
  }
  const char exponent_sign = field[6];
  if ((exponent_sign != '-' && exponent_sign != '+' && exponent_sign != ' ') || !IsDigit(field[7]))
    return std::nullopt;
  const int exponent = (exponent_sign == '-' ? -1 : 1) * (field[7] - '0');
  // For " 12345-3" this is 12345 * 1e-5 * 1e-3 = 0.00012345. A blank exponent sign counts as plus.
  const double value = mantissa * 1e-5 * std::pow(10.0, exponent);
  return sign == '-' ? -value : value;
}

std::optional<double> DecodeImpliedFraction(const std::string& field) {
  double value = 0.0;
  double scale = 0.1;
  for (const char c : field) {
    if (!IsDigit(c)) return std::nullopt;
    value += (c - '0') * scale;
    scale *= 0.1;
  }
  return field.empty() ? std::nullopt : std::optional<double>(value);
}

std::string EncodeExponentField(double value) {
  // Zero has no logarithm, so it is written out directly.
  if (value == 0.0) return " 00000-0";
  const char sign = value < 0 ? '-' : ' ';
  double magnitude = std::fabs(value);
  // Picks the exponent that puts the mantissa between 0.1 and 1: 0.00012345 has a log10 of about
  // -3.9, floor -4, exponent -3, giving " 12345-3".
  int exponent = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  long mantissa = std::lround(magnitude / std::pow(10.0, exponent) * 1e5);
  // Rounding can reach six digits: 0.9999996 rounds to 100000, which becomes 10000 with the
  // exponent raised from 0 to 1.
  if (mantissa >= 100000) {
    mantissa /= 10;
    ++exponent;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%c%05ld%c%d", sign, mantissa, exponent < 0 ? '-' : '+',
                std::abs(exponent) % 10);
  return text;
}

}  // namespace tuka_tool
