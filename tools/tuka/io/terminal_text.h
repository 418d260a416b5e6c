// Text from files on the terminal: shown, never obeyed.
#pragma once

#include <string>

namespace tuka_tool {

// `text` with every control character (C0 but the line feed, DEL, C1)
// written out as \xNN or \uNNNN, and every byte that starts no well-formed
// UTF-8 character as \xNN, so that a name holding an escape sequence cannot
// move the cursor, recolour or retitle the terminal.
std::string TerminalText(const std::string& text);

}  // namespace tuka_tool
