// Whole-file reading for the scenario files.
#pragma once

#include <string>

namespace tuka_tool {

// The file's bytes; throws InputError naming the file when it cannot be read.
std::string ReadTextFile(const std::string& path);

}  // namespace tuka_tool
