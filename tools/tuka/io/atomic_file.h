// Output files that appear complete or not at all.
#pragma once

#include <string>

namespace tuka_tool {

// Writes `content` to a new temporary file beside `path` and renames it to
// `path`, replacing any file there. On failure the temporary file is removed,
// `path` is left as it was, and InputError names `path` and the reason.
void WriteFileAtomically(const std::string& path, const std::string& content);

}  // namespace tuka_tool
