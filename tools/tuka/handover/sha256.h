// SHA-256 (FIPS 180-4) of a file's bytes, so that a report names exactly the
// inputs it was made from.
#pragma once

#include <cstdint>
#include <string>

namespace tuka_tool {

// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::string& bytes);

// The digest of the file at `path`, read in pieces (recordings run to
// gigabytes), and its size in bytes. Throws InputError naming the file when
// it cannot be read.
std::string Sha256OfFile(const std::string& path, std::uintmax_t& bytes);

}  // namespace tuka_tool
