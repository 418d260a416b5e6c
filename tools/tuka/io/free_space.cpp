/*
 * Multiplies available blocks by their size, both as double so that the product cannot wrap
 * around.
 */
#include "io/free_space.h"

#include <sys/statvfs.h>

namespace tuka_tool {

std::optional<double> FreeBytes(const std::string& dir) {
  struct statvfs room;
  if (statvfs(dir.c_str(), &room) != 0) return std::nullopt;
  return static_cast<double>(room.f_bavail) * static_cast<double>(room.f_frsize);
}

}  // namespace tuka_tool
