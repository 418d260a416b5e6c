// Temporary files that cannot outlive the process: while one exists, SIGINT,
// SIGTERM and SIGHUP remove it before the process ends as the signal asks.
#pragma once

#include <signal.h>

#include <string>

namespace tuka_tool {

// Creates `path`, which must not exist, for writing with mode 0666 less the
// umask, and registers it for removal on those signals. Returns the file
// descriptor, or -1 with errno set (EEXIST when the name is taken). The
// first call installs the signal handlers, except for a signal that the
// process was told to ignore.
int CreateTemporaryFile(const std::string& path);

// Forgets the temporary `path`, which was renamed into place: the name is
// no longer the tool's to remove.
void ForgetTemporaryFile(const std::string& path);

// Removes the temporary `path` and forgets it.
void RemoveTemporaryFile(const std::string& path);

// Holds SIGINT, SIGTERM and SIGHUP back on this thread for the life of the
// object, so that steps which must complete together (a set of renames, or
// their undoing) are not cut short; a signal that arrives meanwhile takes
// effect afterwards.
class TemporaryFileSignalsHeld {
 public:
  TemporaryFileSignalsHeld();
  ~TemporaryFileSignalsHeld();
  TemporaryFileSignalsHeld(const TemporaryFileSignalsHeld&) = delete;
  TemporaryFileSignalsHeld& operator=(const TemporaryFileSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace tuka_tool
