#include "io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "io/input_error.h"
#include "io/output_target.h"
#include "io/standard_streams.h"
#include "io/temporary_files.h"

namespace tuka_tool {
namespace {

InputError CannotWrite(const std::string& path, const std::string& reason) {
  return InputError(path + ": cannot write: " + reason);
}

InputError CannotWrite(const std::string& path, int error) {
  return CannotWrite(path, std::strerror(error != 0 ? error : EIO));
}

// Writes all of `content` to `fd`; 0, or the errno of the failure.
int WriteAll(int fd, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Writes the output's content to `fd`, or its stream as made; 0, or the
// errno of the failure. Exceptions of the stream pass through.
int WriteContent(int fd, const OutputFile& file) {
  if (!file.stream) return WriteAll(fd, file.content);
  int error = 0;
  file.stream([&](const std::string& bytes) {
    error = WriteAll(fd, bytes);
    if (error != 0) throw CannotWrite(file.path, error);
  });
  return error;
}

// A file being written beside its target, removed unless put in place.
struct Staged {
  OutputTarget target;
  std::string temporary;
};

// A free name beside the target: ".<name>.tmp-<random>". Returns the open
// descriptor and sets `name`.
int CreateBeside(const OutputTarget& target, std::string& name) {
  const std::filesystem::path resolved(target.resolved);
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = (resolved.parent_path() /
            ("." + resolved.filename().string() + ".tmp-" + std::to_string(random() % 1000000000u)))
               .string();
    const int fd = CreateTemporaryFile(name);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes the temporary file of `staged` with `content`; the old file's
// permissions and owner carry over. Throws InputError.
void WriteTemporary(Staged& staged, const OutputFile& file) {
  const int fd = CreateBeside(staged.target, staged.temporary);
  if (fd < 0) {
    const int error = errno;
    staged.temporary.clear();
    throw CannotWrite(staged.target.path, error);
  }
  int error = 0;
  if (staged.target.kind == TargetKind::Regular) {
    // Root may hand the file back to its owner; anyone else keeps it.
    if (fchown(fd, staged.target.owner, staged.target.group) != 0) {
      // Not allowed: the new file is this user's.
    }
    if (fchmod(fd, staged.target.mode & 0777) != 0) error = errno;
  }
  try {
    if (error == 0) error = WriteContent(fd, file);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) throw CannotWrite(staged.target.path, error);
}

void WriteStream(const OutputTarget& target, const OutputFile& file) {
  const int fd = open(target.resolved.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw CannotWrite(target.path, errno);
  int error = 0;
  try {
    error = WriteContent(fd, file);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) throw CannotWrite(target.path, error);
}

void RemoveTemporaries(const std::vector<Staged>& staged) {
  for (const Staged& s : staged) {
    if (!s.temporary.empty()) RemoveTemporaryFile(s.temporary);
  }
}

// How a staged file went into place, for undoing it.
enum class Placement {
  Exchanged,  // swapped with the old file, which now has the temporary name
  Created,    // nothing stood there
  Replaced,   // renamed over the old file, which is gone: cannot be undone
};

struct Placed {
  Staged* staged;
  Placement how;
};

// The file system, or the kernel, offers neither exchange nor no-replace.
bool CannotExchange(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

Placement PutInPlace(const Staged& s) {
  const char* from = s.temporary.c_str();
  const char* to = s.target.resolved.c_str();
  if (s.target.kind == TargetKind::Regular) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
      struct stat old;
      // The same regular file as when the run began (an inode number alone
      // can be reused by whatever took the file's place).
      if (lstat(from, &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink == 1 &&
          old.st_dev == s.target.device && old.st_ino == s.target.inode) {
        return Placement::Exchanged;
      }
      // Something else stood there by now: it goes back, untouched.
      renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
      throw CannotWrite(s.target.path, "it was replaced while the run was writing");
    }
  } else if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
    return Placement::Created;
  }
  if (errno == EEXIST) throw CannotWrite(s.target.path, "it appeared while the run was writing");
  if (!CannotExchange(errno)) throw CannotWrite(s.target.path, errno);
  if (rename(from, to) != 0) throw CannotWrite(s.target.path, errno);
  return Placement::Replaced;
}

void Undo(const Placed& placed) {
  const char* temporary = placed.staged->temporary.c_str();
  const char* target = placed.staged->target.resolved.c_str();
  if (placed.how == Placement::Exchanged) {
    renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE);
  } else if (placed.how == Placement::Created) {
    rename(target, temporary);
  }
}

// Renames every temporary file into place, or, when one fails, undoes those
// already in place (where the file system allows) and throws; the caller
// then removes the temporary files.
void PutAllInPlace(std::vector<Staged>& staged) {
  const TemporaryFileSignalsHeld held;
  std::vector<Placed> placed;
  try {
    for (Staged& s : staged) placed.push_back({&s, PutInPlace(s)});
  } catch (...) {
    for (auto p = placed.rbegin(); p != placed.rend(); ++p) Undo(*p);
    throw;
  }
  for (const Placed& p : placed) {
    if (p.how == Placement::Exchanged) {
      RemoveTemporaryFile(p.staged->temporary);  // the old file
    } else {
      ForgetTemporaryFile(p.staged->temporary);
    }
    p.staged->temporary.clear();
  }
}

}  // namespace

namespace {

// WriteFilesTogether, and then standard output with the streams when
// `standard_output` is given.
void WriteTogether(const std::vector<OutputFile>& files, const std::string* standard_output) {
  std::vector<std::string> paths;
  for (const OutputFile& file : files) {
    if (file.path.empty()) throw InputError("an output file name is empty");
    paths.push_back(file.path);
  }
  CheckOutputPaths({}, paths);
  std::vector<Staged> staged;
  std::vector<std::size_t> streams;
  staged.reserve(files.size());
  try {
    for (std::size_t i = 0; i < files.size(); ++i) {
      const OutputTarget target = ResolveOutputTarget(files[i].path);
      if (target.kind == TargetKind::Stream) {
        streams.push_back(i);
        continue;
      }
      staged.push_back({target, ""});
      WriteTemporary(staged.back(), files[i]);
    }
    for (const std::size_t i : streams) {
      WriteStream(ResolveOutputTarget(files[i].path), files[i]);
    }
    if (standard_output) WriteStandardOutput(*standard_output);
    PutAllInPlace(staged);
  } catch (...) {
    RemoveTemporaries(staged);
    throw;
  }
}

}  // namespace

void WriteFilesTogether(const std::vector<OutputFile>& files) { WriteTogether(files, nullptr); }

void WriteRunOutputs(const std::vector<OutputFile>& files, const std::string& standard_output) {
  WriteTogether(files, &standard_output);
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
  WriteFilesTogether({{path, content}});
}

}  // namespace tuka_tool
