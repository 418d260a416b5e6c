// A file's bytes mapped read-only into memory: recordings run to gigabytes,
// and only the span being measured is ever touched.
#pragma once

#include <cstddef>
#include <string>

namespace tuka_tool {

class MappedFile {
 public:
  // Maps the whole of `path`; throws InputError naming the file when it is
  // missing, not a regular file or cannot be mapped. An empty file maps to
  // no bytes.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tuka_tool
