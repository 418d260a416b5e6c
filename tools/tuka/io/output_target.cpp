#include "io/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "io/input_error.h"

namespace tuka_tool {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

std::string Link(const fs::path& link) {
  std::error_code error;
  const fs::path to = fs::read_symlink(link, error);
  if (error) throw InputError(link.string() + ": cannot read the link: " + error.message());
  return (to.is_absolute() ? to : link.parent_path() / to).string();
}

// The path that a comparison of not-yet-existing files can rely on: folder
// links resolved, "." and ".." gone.
std::string Canonical(const std::string& path) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(fs::absolute(path), error);
  return error ? fs::absolute(path).lexically_normal().string() : canonical.string();
}

// Whether a write may follow the link `link` (its lstat in `status`). In a
// folder that everyone may write and that is sticky (/tmp), a link owned by
// neither this user nor the folder's owner may have been planted by another
// user to send the write elsewhere: the system's own rule for protected
// links refuses to follow it, and so does the tool, which follows links
// itself to replace their targets.
bool MayFollow(const std::string& link, const struct stat& status) {
  struct stat folder;
  const std::string parent = fs::path(link).parent_path().string();
  if (stat(parent.empty() ? "." : parent.c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || status.st_uid == geteuid() || status.st_uid == folder.st_uid;
}

// Follows the links that `path` itself is, as the system would, and returns
// where they end (a path that may not exist).
template <class Fail>
std::string FollowLinks(const std::string& path, const Fail& fail) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat status;
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    if (links == kMaxLinks) throw fail(std::strerror(ELOOP));
    if (!MayFollow(current, status)) {
      throw fail("the link " + current +
                 " lies in a folder shared by all users and belongs to another user; not "
                 "followed");
    }
    current = Link(current);
  }
}

}  // namespace

OutputTarget ResolveOutputTarget(const std::string& path) {
  const auto fail = [&path](const std::string& reason) {
    return InputError(path + ": cannot write: " + reason);
  };
  if (path.empty() || fs::path(path).filename().empty()) throw fail("not a file name");
  OutputTarget target;
  target.path = path;
  const std::string end = FollowLinks(path, fail);
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw fail("it is a directory");
    if (S_ISREG(status.st_mode) && status.st_nlink > 1) {
      throw fail("it has " + std::to_string(status.st_nlink) +
                 " hard links, and replacing it would split them (write to another name)");
    }
    target.kind = S_ISREG(status.st_mode) ? TargetKind::Regular : TargetKind::Stream;
    // A stream is opened by the name given (/dev/stdout leads to a pipe that
    // has no name); a regular file is replaced where its links end.
    std::error_code error;
    const fs::path real = fs::canonical(end, error);
    if (target.kind == TargetKind::Regular && error) throw fail(error.message());
    target.resolved = target.kind == TargetKind::Regular ? real.string() : path;
    target.device = status.st_dev;
    target.inode = status.st_ino;
    target.mode = status.st_mode;
    target.owner = status.st_uid;
    target.group = status.st_gid;
    return target;
  }
  if (errno != ENOENT) throw fail(std::strerror(errno));
  // Nothing there yet: a dangling link leads to where the file will be.
  target.resolved = Canonical(end);
  target.kind = TargetKind::Missing;
  // The file will be made in this folder: it must be there and open to this
  // user, or the run would fail only once its work is done.
  const std::string folder = fs::path(target.resolved).parent_path().string();
  if (access(folder.c_str(), W_OK | X_OK) != 0) throw fail(std::strerror(errno));
  return target;
}

bool SameTarget(const OutputTarget& a, const OutputTarget& b) {
  const bool aExists = a.kind != TargetKind::Missing;
  const bool bExists = b.kind != TargetKind::Missing;
  if (aExists != bExists) return false;
  if (aExists) return a.device == b.device && a.inode == b.inode;
  return a.resolved == b.resolved;
}

void CheckOutputPaths(const std::vector<std::string>& inputs,
                      const std::vector<std::string>& outputs) {
  std::vector<OutputTarget> targets;
  for (const std::string& output : outputs) {
    if (!output.empty()) targets.push_back(ResolveOutputTarget(output));
  }
  for (const std::string& input : inputs) {
    struct stat status;
    if (stat(input.c_str(), &status) != 0) continue;  // reading it will say why
    for (const OutputTarget& target : targets) {
      if (target.kind != TargetKind::Missing && target.device == status.st_dev &&
          target.inode == status.st_ino && !S_ISCHR(status.st_mode)) {
        const std::string also = input == target.path ? "" : " " + input;
        throw InputError(target.path + ": is the input file" + also +
                         "; writing it would destroy it");
      }
    }
  }
  // Replacing the file that standard output writes into would lose what it
  // takes after the replacement.
  struct stat out;
  if (fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode)) {
    for (const OutputTarget& target : targets) {
      if (target.kind == TargetKind::Regular && target.device == out.st_dev &&
          target.inode == out.st_ino) {
        throw InputError(target.path + ": is the standard output of this run; name another file");
      }
    }
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // A character device such as /dev/null takes any number of outputs.
      const bool device = targets[i].kind == TargetKind::Stream && S_ISCHR(targets[i].mode);
      if (!device && SameTarget(targets[i], targets[j])) {
        const std::string also =
            targets[j].path == targets[i].path ? "" : " (also as " + targets[j].path + ")";
        throw InputError(targets[i].path + ": named for two outputs" + also);
      }
    }
  }
}

}  // namespace tuka_tool
