// Where an output path leads, decided before anything is written: the tool
// replaces regular files, streams into devices and FIFOs, and refuses what
// it could only damage.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tuka_tool {

enum class TargetKind {
  Missing,  // nothing there yet: a new regular file
  Regular,  // a regular file with no other hard link: replaced whole
  Stream,   // a device, FIFO or socket: written in place, never replaced
};

struct OutputTarget {
  std::string path;      // as given, for messages
  std::string resolved;  // symbolic links followed: the file that changes
  TargetKind kind = TargetKind::Missing;
  dev_t device = 0;  // of an existing target
  ino_t inode = 0;
  mode_t mode = 0;  // type and permissions; the permissions stay when a file is replaced
  uid_t owner = 0;
  gid_t group = 0;
};

// The target of `path`. Throws InputError naming `path` for an empty path, a
// directory, a regular file with other hard links (replacing it would split
// them), a loop of symbolic links, or a folder that cannot be searched.
OutputTarget ResolveOutputTarget(const std::string& path);

// Whether two targets are one file: the same inode when both exist, the
// same resolved path when neither does.
bool SameTarget(const OutputTarget& a, const OutputTarget& b);

// Throws InputError naming the path before any work starts when an output
// is one of the `inputs`, is the regular file that standard output writes
// into, or is the same file as another output (a character device such as
// /dev/null excepted). Empty paths are not outputs and are skipped.
void CheckOutputPaths(const std::vector<std::string>& inputs,
                      const std::vector<std::string>& outputs);

}  // namespace tuka_tool
