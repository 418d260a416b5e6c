// A first pass over a JSON text that finds what a plain parse reports badly
// or not at all, and says where.
#pragma once

#include <string>

namespace tuka_tool {

// Throws InputError for a NUL byte anywhere ("source:line:column: ..."), for
// malformed JSON ("source:line:column: malformed JSON:
// reason"), for a number too large for a double (naming its field, which
// would otherwise become an infinity) and for a field given twice in one
// object (a plain parse keeps the last one silently).
void CheckJsonText(const std::string& text, const std::string& source);

}  // namespace tuka_tool
