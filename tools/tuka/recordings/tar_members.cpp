#include "recordings/tar_members.h"

#include <optional>

#include "io/input_error.h"

namespace tuka_tool {

namespace {

constexpr std::uint64_t kBlock = 512;
// Longer names than any file system takes are a damaged header.
constexpr std::uint64_t kMaxLongName = 65536;
// No size given by a PAX header.
constexpr std::uint64_t kNoSize = ~std::uint64_t{0};

std::string Field(const unsigned char* header, std::size_t at, std::size_t length) {
  std::size_t n = 0;
  while (n < length && header[at + n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(header + at), n);
}

// Octal digits, padded with spaces or NULs; GNU's base-256 form (the first
// byte's high bit set) for sizes beyond 8 GiB.
std::optional<std::uint64_t> Number(const unsigned char* header, std::size_t at,
                                    std::size_t length) {
  std::uint64_t value = 0;
  if (header[at] & 0x80) {
    if (header[at] != 0x80) return std::nullopt;  // negative, or beyond 64 bits
    for (std::size_t i = 1; i < length; ++i) {
      if (value >> 56) return std::nullopt;
      value = value << 8 | header[at + i];
    }
    return value;
  }
  bool digits = false, ended = false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(header[at + i]);
    if (c == ' ' || c == '\0') {
      ended = digits;
      continue;
    }
    if (ended || c < '0' || c > '7' || value >> 60) return std::nullopt;
    value = value * 8 + static_cast<std::uint64_t>(c - '0');
    digits = true;
  }
  if (!digits) return std::nullopt;
  return value;
}

bool AllZero(const unsigned char* block) {
  for (std::size_t i = 0; i < kBlock; ++i)
    if (block[i] != 0) return false;
  return true;
}

// The header's checksum: its bytes summed with the checksum field taken as
// spaces, unsigned as POSIX says, or signed as some old writers did.
bool ChecksumMatches(const unsigned char* header, std::uint64_t stored) {
  std::uint64_t unsigned_sum = 0;
  std::int64_t signed_sum = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const bool field = i >= 148 && i < 156;
    unsigned_sum += field ? ' ' : header[i];
    signed_sum += field ? ' ' : static_cast<signed char>(header[i]);
  }
  return stored == unsigned_sum || static_cast<std::int64_t>(stored) == signed_sum;
}

// The records of a PAX extended header ("LEN key=value\n" each) that name
// the next member's path and size (set only when given); false when the
// records are malformed.
bool ReadPaxRecords(const std::string& records, std::optional<std::string>& path,
                    std::uint64_t& size) {
  std::size_t at = 0;
  while (at < records.size()) {
    const std::size_t space = records.find(' ', at);
    if (space == std::string::npos) return false;
    std::size_t length = 0;
    for (std::size_t i = at; i < space; ++i) {
      if (records[i] < '0' || records[i] > '9' || length > records.size()) return false;
      length = length * 10 + static_cast<std::size_t>(records[i] - '0');
    }
    if (length <= space - at + 1 || at + length > records.size() ||
        records[at + length - 1] != '\n')
      return false;
    const std::string record = records.substr(space + 1, at + length - space - 2);
    if (record.compare(0, 5, "path=") == 0) path = record.substr(5);
    if (record.compare(0, 5, "size=") == 0) {
      const std::string digits = record.substr(5);
      if (digits.empty() || digits.size() > 19 ||
          digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
      size = std::stoull(digits);
    }
    at += length;
  }
  return true;
}

}  // namespace

std::vector<TarMember> ListTarMembers(const DataFile& archive, const std::string& path) {
  std::vector<TarMember> members;
  const std::uint64_t size = archive.Size();
  std::optional<std::string> long_name;  // from a GNU 'L' or PAX 'x' header, for the next member
  std::uint64_t long_size = kNoSize;     // from a PAX 'x' header, for the next member
  std::uint64_t at = 0;
  unsigned char header[kBlock];
  const auto fail = [&path, &at](const std::string& what) {
    return InputError(path + ": not a tar archive: the header at byte " + std::to_string(at) + " " +
                      what);
  };
  for (; at + kBlock <= size;) {
    archive.Read(at, kBlock, header);
    if (AllZero(header)) break;
    if (Field(header, 257, 5) != "ustar") throw fail("has no ustar magic");
    const std::optional<std::uint64_t> checksum = Number(header, 148, 8);
    if (!checksum || !ChecksumMatches(header, *checksum))
      throw fail("has a checksum that does not match it (a damaged archive)");
    const std::optional<std::uint64_t> member_size = Number(header, 124, 12);
    if (!member_size) throw fail("has a size that is no number");
    TarMember member;
    const char type = static_cast<char>(header[156]);
    const bool extension = type == 'L' || type == 'x';
    member.size = extension || long_size == kNoSize ? *member_size : long_size;
    member.offset = at + kBlock;
    const std::string prefix = Field(header, 345, 155);
    member.name = Field(header, 0, 100);
    if (!prefix.empty()) member.name = prefix + "/" + member.name;
    if (!extension && long_name) member.name = *long_name;
    if (member.size > size - member.offset)
      throw InputError(path + ": truncated archive: member " + member.name + " runs past the end");
    if (extension) {
      if (member.size > kMaxLongName) throw fail("holds a long name of over 64 KiB");
      std::string text(static_cast<std::size_t>(member.size), '\0');
      archive.Read(member.offset, text.size(), reinterpret_cast<unsigned char*>(&text[0]));
      if (type == 'L') {
        long_name = text.substr(0, text.find('\0'));
      } else if (!ReadPaxRecords(text, long_name, long_size)) {
        throw fail("holds PAX records that cannot be read");
      }
    } else {
      long_name.reset();
      long_size = kNoSize;
      if (type == '0' || type == '\0' || type == '7') members.push_back(member);
    }
    at = member.offset + (member.size + kBlock - 1) / kBlock * kBlock;
  }
  return members;
}

}  // namespace tuka_tool
