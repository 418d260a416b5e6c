// Line and column of a byte offset in a text, for messages about malformed
// input.
#pragma once

#include <cstddef>
#include <string>

namespace tuka_tool {

struct TextPosition {
  std::size_t line = 1;    // from 1
  std::size_t column = 1;  // from 1, in bytes
};

// The position of the byte at `offset` (0-based); an offset at or past the end
// gives the position just after the last byte.
TextPosition PositionOfOffset(const std::string& text, std::size_t offset);

}  // namespace tuka_tool
