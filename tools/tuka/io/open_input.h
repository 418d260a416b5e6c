// Opening a file the run reads, without waiting on it: a FIFO or a device
// would block the open or never end, so only regular files are read.
#pragma once

#include <sys/stat.h>

#include <string>

namespace tuka_tool {

// Opens `path` for reading without blocking (a FIFO with no writer would
// hang a plain open) and returns the descriptor, its status in `status`.
// Throws InputError naming the file when it cannot be opened or is not a
// regular file ("not a regular file (a FIFO)").
int OpenRegularInput(const std::string& path, struct stat& status);

}  // namespace tuka_tool
