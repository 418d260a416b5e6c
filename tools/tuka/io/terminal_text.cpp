/*
 * Copies text one decoded character at a time, swapping control characters and malformed bytes for
 * printable escapes.
 */
#include "io/terminal_text.h"

#include "io/format_text.h"
#include "io/utf8_text.h"

namespace tuka_tool {

std::string TerminalText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character c = Utf8CharacterAt(text, i);
    if (!c.valid) {
      // Takes the raw byte, since code means nothing for an invalid character; a stray byte 0xFF
      // comes out as \xFF.
      out += Format("\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[i])));
    } else if ((c.code < 0x20 && c.code != '\n') || c.code == 0x7F) {
      out += Format("\\x%02X", static_cast<unsigned>(c.code));
    } else if (c.code >= 0x80 && c.code <= 0x9F) {
      out += Format("\\u%04X", static_cast<unsigned>(c.code));
    } else {
      out.append(text, i, c.bytes);
    }
    i += c.bytes;
  }
  return out;
}

}  // namespace tuka_tool
