// Temporary files that cannot outlive the process: while one exists, SIGINT,
// SIGTERM and SIGHUP remove it before the process ends as the signal asks.
#pragma once

#include <string>

namespace tuka_tool {

// Creates `path`, which must not exist, for writing with mode 0666 less the
// umask, and registers it for removal on those signals. Returns the file
// descriptor, or -1 with errno set (EEXIST when the name is taken). The
// first call installs the signal handlers, except for a signal that the
// process was told to ignore.
int CreateTemporaryFile(const std::string& path);

// Renames the temporary `path` to `target` and forgets it; false with errno
// set when the rename fails (the temporary stays registered).
bool PutTemporaryFileInPlace(const std::string& path, const std::string& target);

// Removes the temporary `path` and forgets it.
void RemoveTemporaryFile(const std::string& path);

}  // namespace tuka_tool
