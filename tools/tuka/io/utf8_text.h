// Reading UTF-8 text one character at a time, for the writers that must
// vet every character (XML, the terminal).
#pragma once

#include <cstddef>
#include <string>

namespace tuka_tool {

struct Utf8Character {
  char32_t code = 0;      // the code point; meaningless when !valid
  std::size_t bytes = 1;  // how many bytes it takes (1 for an invalid byte)
  bool valid = false;     // false: the byte at the offset starts no well-formed character
};

// The character that starts at byte `offset` of `text` (offset < size).
// Overlong forms, surrogates and code points beyond U+10FFFF are invalid.
Utf8Character Utf8CharacterAt(const std::string& text, std::size_t offset);

// The UTF-8 bytes of `code` (a valid code point).
std::string Utf8Bytes(char32_t code);

}  // namespace tuka_tool
