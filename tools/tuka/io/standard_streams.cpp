/*
 * Keeps descriptors 0 to 2 occupied and turns failed writes to standard output into InputError,
 * whether the text went through std::cout or stdio.
 */
#include "io/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "io/input_error.h"

namespace tuka_tool {

void OccupyClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() returns the lowest free descriptor, which is `fd` itself.
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

namespace {

InputError CannotWriteStandardOutput(int error) {
  // Error 0 means that no call set errno; EIO stands in for it.
  return InputError(std::string("standard output: cannot write: ") +
                    std::strerror(error != 0 ? error : EIO));
}

}  // namespace

void WriteStandardOutput(const std::string& text) {
  // Puts text already buffered in std::cout ahead of this one.
  FlushStandardOutput();
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    throw CannotWriteStandardOutput(errno);
  }
  if (std::fflush(stdout) != 0) throw CannotWriteStandardOutput(errno);
}

void FlushStandardOutput() {
  errno = 0;
  std::cout.flush();
  // Stream error states persist, so an earlier failed write is reported here too.
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    throw CannotWriteStandardOutput(errno);
  }
}

}  // namespace tuka_tool
