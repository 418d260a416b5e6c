/*
 * Holds one descriptor from construction to destruction and serves reads by offset; pread moves no
 * shared file position, so concurrent reads don't disturb each other.
 */
#include "recordings/data_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/input_error.h"
#include "io/open_input.h"

namespace tuka_tool {

DataFile::DataFile(const std::string& path) : path_(path) {
  struct stat status {};
  fd_ = OpenRegularInput(path, status);
  size_ = static_cast<std::uint64_t>(status.st_size);
}

DataFile::~DataFile() {
  if (fd_ >= 0) ::close(fd_);
}

void DataFile::Read(std::uint64_t offset, std::size_t count, unsigned char* out) const {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw InputError(path_ + ": cannot read: " + std::strerror(errno));
    // End of file with bytes still owed; a size of -1 in the message means fstat failed too.
    if (n == 0) {
      struct stat now {};
      const long long size = ::fstat(fd_, &now) == 0 ? static_cast<long long>(now.st_size) : -1;
      throw InputError(path_ + ": the file shrank while it was read (" + std::to_string(size_) +
                       " bytes when opened, " + std::to_string(size) +
                       " now): copy the recording where nothing writes it, and measure the copy");
    }
    // A read may come back short: with 100 bytes wanted and 60 read, the next pass asks for 40 at
    // offset + 60.
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace tuka_tool
