/*
 * Makes text and numbers fit for XML: each character is decoded, replaced if XML cannot hold it,
 * and otherwise copied or turned into an entity.
 */
#include "io/xml_text.h"

#include <cstdio>

#include "io/utf8_text.h"

namespace tuka_tool {

namespace {

// The characters an XML 1.0 document may hold.
bool XmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string XmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character character = Utf8CharacterAt(text, i);
    if (!character.valid || !XmlCharacter(character.code)) {
      out += Utf8Bytes(REPLACEMENT_CHARACTER);
      // An invalid byte counts as one, so two bad bytes in a row give two replacement characters.
      i += character.bytes;
      continue;
    }
    if (character.bytes > 1) {
      out.append(text, i, character.bytes);
      i += character.bytes;
      continue;
    }
    // Only one-byte characters, which are ASCII, get this far, so comparing a single char is
    // enough.
    const char c = text[i++];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Fixed(double value, int decimals) {
  char buffer[64];
  // The precision is taken from the argument, so 2.5 with 3 decimals gives 2.500.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace tuka_tool
