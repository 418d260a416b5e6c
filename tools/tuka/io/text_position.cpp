#include "io/text_position.h"

#include <algorithm>

namespace tuka_tool {

TextPosition PositionOfOffset(const std::string& text, std::size_t offset) {
  TextPosition position;
  const std::size_t end = std::min(offset, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else {
      ++position.column;
    }
  }
  return position;
}

}  // namespace tuka_tool
