/*
 * Maps a regular file whole and read-only when constructed and unmaps it when destroyed. The
 * descriptor is closed before the constructor returns, since a mapping stays valid without it.
 */
#include "recordings/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/input_error.h"

namespace tuka_tool {

MappedFile::MappedFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw InputError(path + ": cannot open: " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw InputError(path + ": not a regular file");
  }
  size_ = static_cast<std::size_t>(info.st_size);
  // mmap refuses a length of zero, so an empty file keeps the null data_ that the destructor
  // tests.
  if (size_ > 0) {
    void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      // Saved first because close may overwrite errno.
      const int error = errno;
      ::close(fd);
      throw InputError(path + ": cannot map: " + std::strerror(error));
    }
    data_ = static_cast<const unsigned char*>(map);
  }
  ::close(fd);
}

MappedFile::~MappedFile() {
  if (data_ != nullptr) ::munmap(const_cast<unsigned char*>(data_), size_);
}

}  // namespace tuka_tool
