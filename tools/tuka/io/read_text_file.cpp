#include "io/read_text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "io/input_error.h"

namespace tuka_tool {

std::string ReadTextFile(const std::string& path) {
  const auto fail = [&path](int error) {
    return InputError(path + ": cannot read: " + std::strerror(error));
  };
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw fail(errno);
  std::string text;
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    text.append(buffer, n);
    if (text.size() > MAX_INPUT_BYTES) {
      throw InputError(path + ": larger than " + std::to_string(MAX_INPUT_BYTES >> 20) +
                       " MiB, too large for a scenario file");
    }
    if (n < sizeof buffer) break;
  }
  // A directory opens on some systems and fails on the first read.
  if (std::ferror(file.get())) throw fail(errno != 0 ? errno : EIO);
  return text;
}

}  // namespace tuka_tool
