#include "io/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "io/input_error.h"

namespace tuka_tool {
namespace {

// A name beside `path` that is not in use: ".<name>.tmp-<random>".
std::string TemporaryNameBeside(const std::string& path, std::mt19937_64& random) {
  const std::filesystem::path target(path);
  const std::string suffix = ".tmp-" + std::to_string(random() % 1000000000u);
  return (target.parent_path() / ("." + target.filename().string() + suffix)).string();
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::string& content) {
  const auto fail = [&path](const std::string& reason) {
    return InputError(path + ": cannot write: " + reason);
  };
  if (path.empty() || std::filesystem::path(path).filename().empty()) {
    throw fail("not a file name");
  }
  std::random_device seed;
  std::mt19937_64 random(seed());
  std::string temporary;
  std::FILE* file = nullptr;
  for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
    temporary = TemporaryNameBeside(path, random);
    errno = 0;
    file = std::fopen(temporary.c_str(), "wbx");  // x: fails if the name exists
    if (file == nullptr && errno != EEXIST) throw fail(std::strerror(errno));
  }
  if (file == nullptr) throw fail("no free temporary name");

  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    const int error = !written ? writeError : errno;
    std::remove(temporary.c_str());
    throw fail(std::strerror(error != 0 ? error : EIO));
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, path, renamed);
  if (renamed) {
    std::remove(temporary.c_str());
    throw fail(renamed.message());
  }
}

}  // namespace tuka_tool
