/*
 * Opens the file first and inspects the open descriptor afterwards, so the status checked belongs
 * to the very file that will be read, even if the path is replaced meanwhile.
 */
#include "io/open_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/input_error.h"

namespace tuka_tool {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO or pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

}  // namespace

// The caller owns the returned descriptor; when the checks fail it is closed before the throw.
int OpenRegularInput(const std::string& path, struct stat& status) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw InputError(path + ": cannot read: " + std::strerror(errno));
  if (::fstat(fd, &status) != 0) {
    // Saved because close may change errno.
    const int error = errno;
    ::close(fd);
    throw InputError(path + ": cannot read: " + std::strerror(error));
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    throw InputError(path + ": cannot read: not a regular file (" + KindOf(status.st_mode) +
                     "); save its content to a file and name that");
  }
  return fd;
}

}  // namespace tuka_tool
