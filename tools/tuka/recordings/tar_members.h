// The members of a POSIX tar file (ustar headers, as SigMF archives are
// written, with the GNU and PAX forms of long names), found in place: names,
// and where their bytes lie.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recordings/data_file.h"

namespace tuka_tool {

struct TarMember {
  std::string name;                    // with the ustar prefix, or the long name
  std::uint64_t offset = 0, size = 0;  // of its bytes within the archive
};

// The regular files of the archive, in order. Throws InputError naming
// `path` and the byte of the header for a header that is not a tar header
// (no ustar magic, a checksum that does not match, a size that is no
// number), a member that runs past the end, or a long name that cannot be
// read.
std::vector<TarMember> ListTarMembers(const DataFile& archive, const std::string& path);

}  // namespace tuka_tool
