// The members of a POSIX tar file (ustar headers, as SigMF archives are
// written), found in place: names, and where their bytes lie.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tuka_tool {

struct TarMember {
  std::string name;                  // with the ustar prefix, if any
  std::size_t offset = 0, size = 0;  // of its bytes within the archive
};

// The regular files of the archive, in order. Throws InputError naming
// `path` for a header that is not a tar header or a member that runs past
// the end.
std::vector<TarMember> ListTarMembers(const unsigned char* bytes, std::size_t size,
                                      const std::string& path);

}  // namespace tuka_tool
