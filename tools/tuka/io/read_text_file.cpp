/*
 * Reads a regular file in blocks of up to 64 KiB until its end, checking the size limit both
 * before and during the read.
 */
#include "io/read_text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/input_error.h"
#include "io/open_input.h"

namespace tuka_tool {

std::string ReadTextFile(const std::string& path) {
  struct stat status {};
  const int fd = OpenRegularInput(path, status);
  // Closes the descriptor as it builds the error, so it may be called only once, and only to throw
  // the result.
  const auto fail = [&path, fd](const std::string& reason) {
    ::close(fd);
    return InputError(path + ": " + reason);
  };
  const auto too_large = [&fail] {
    return fail("larger than " + std::to_string(MAX_INPUT_BYTES >> 20) +
                " MiB, too large for a scenario file");
  };
  if (static_cast<std::uint64_t>(status.st_size) > MAX_INPUT_BYTES) throw too_large();
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The errno text is made before `fail` runs, so closing cannot alter it.
    if (n < 0) throw fail(std::string("cannot read: ") + std::strerror(errno));
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // The file may grow while it is read.
    if (text.size() > MAX_INPUT_BYTES) throw too_large();
  }
  ::close(fd);
  return text;
}

}  // namespace tuka_tool
