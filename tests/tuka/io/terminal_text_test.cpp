// Names from files reach the terminal shown, never obeyed.
#include "io/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tuka_tool {
namespace {

TEST(TerminalText, ControlCharactersAreWrittenOutAndTheRestKept) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"\x1B[2J\x1B]0;owned\x07", "\\x1B[2J\\x1B]0;owned\\x07"},
      {std::string("a\0b\r\t\x7F", 6), "a\\x00b\\x0D\\x09\\x7F"},
      {"\xC2\x9B"
       "31m",
       "\\u009B31m"},  // C1 CSI
      {"\x9B"
       "31m\xFF",
       "\\x9B31m\\xFF"},  // bytes that are no UTF-8
      {"two\nlines", "two\nlines"},
      {"Ume\xC3\xA5 \xE2\x82\xAC", "Ume\xC3\xA5 \xE2\x82\xAC"},
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalText(c.text), c.shown);
}

}  // namespace
}  // namespace tuka_tool
