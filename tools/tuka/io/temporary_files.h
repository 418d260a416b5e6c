// Temporary files and folders that cannot outlive the process: while one
// exists, SIGINT, SIGTERM and SIGHUP remove it before the process ends as
// the signal asks.
#pragma once

#include <signal.h>
#include <sys/types.h>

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

// Makes a new folder from `pattern`, whose name ends in XXXXXX as mkdtemp
// wants, and registers it, with all that comes to be in it, for removal on
// those signals (on Linux, whose directory reading is safe in a signal
// handler). Returns its path, or an empty string with errno set.
std::string CreateTemporaryFolder(std::string pattern);

// Removes the temporary folder `path` with all it holds, and forgets it.
void RemoveTemporaryFolder(const std::string& path);

// The process group `group` of a child that writes into a temporary
// folder: on those signals it is killed and its leader reaped before the
// folders are removed, so that it writes there no more. 0 forgets it.
void SetTemporaryFolderWriter(pid_t group);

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
