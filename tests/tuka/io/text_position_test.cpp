// Where an offset of a text lies, for messages that point into a file.
#include "io/text_position.h"

#include <gtest/gtest.h>

#include <string>

namespace tuka_tool {
namespace {

TEST(TextPosition, CountsLinesAndColumnsFromOne) {
  const std::string text = "ab\ncd\n\nef";
  EXPECT_EQ(PositionOfOffset(text, 0).line, 1u);
  EXPECT_EQ(PositionOfOffset(text, 1).column, 2u);
  EXPECT_EQ(PositionOfOffset(text, 4).line, 2u);
  EXPECT_EQ(PositionOfOffset(text, 4).column, 2u);
  EXPECT_EQ(PositionOfOffset(text, 7).line, 4u);
  EXPECT_EQ(PositionOfOffset(text, 7).column, 1u);
  EXPECT_EQ(PositionOfOffset(text, 99).column, 3u);  // past the end
}

}  // namespace
}  // namespace tuka_tool
