// A recording's file of samples, read in place by offset: recordings run to
// gigabytes, and only the span being measured is ever read. The file is not
// mapped: a mapping of a file that shrinks while it is read ends the process
// with SIGBUS, where a read only comes back short, which is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tuka_tool {

class DataFile {
 public:
  // Opens `path` without blocking; throws InputError naming the file when it
  // is missing or not a regular file (a FIFO, a device).
  explicit DataFile(const std::string& path);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Bytes when it was opened.
  std::uint64_t Size() const { return size_; }

  // Reads `count` bytes from `offset` into `out` (safe from several threads
  // at once). Throws InputError naming the file when they are no longer all
  // there (the file shrank while the run read it) or cannot be read.
  void Read(std::uint64_t offset, std::size_t count, unsigned char* out) const;

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace tuka_tool
