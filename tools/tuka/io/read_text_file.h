// Whole-file reading for the scenario files.
#pragma once

#include <cstddef>
#include <string>

namespace tuka_tool {

// Scenario files are a few kilobytes: anything beyond this is not one.
inline constexpr std::size_t MAX_INPUT_BYTES = std::size_t{64} << 20;

// The file's bytes; throws InputError naming the file when it cannot be read,
// is not a regular file (a FIFO would block, a device might never end; see
// OpenRegularInput) or holds more than MAX_INPUT_BYTES.
std::string ReadTextFile(const std::string& path);

}  // namespace tuka_tool
