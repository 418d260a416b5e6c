/*
 * Decodes one UTF-8 character by the class of its lead byte, and encodes a code point back, with
 * no state between calls.
 */
#include "io/utf8_text.h"

namespace tuka_tool {

Utf8Character Utf8CharacterAt(const std::string& text, std::size_t offset) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
  const unsigned char lead = byte(0);
  Utf8Character c;
  if (lead < 0x80) {
    c.code = lead;
    c.valid = true;
    return c;
  }
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, so they end up invalid, like a stray
  // continuation byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    smallest = 0x10000;
  } else {
    return c;
  }
  // A sequence cut off by the end of the text must be caught before byte(i) reads past it.
  if (offset + length > text.size()) return c;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return c;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and ED A0 80
  // to 0xD800, a surrogate.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return c;
  c.code = code;
  c.bytes = length;
  c.valid = true;
  return c;
}

std::string Utf8Bytes(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace tuka_tool
