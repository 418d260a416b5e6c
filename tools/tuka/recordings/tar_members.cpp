#include "recordings/tar_members.h"

#include "io/input_error.h"

namespace tuka_tool {

namespace {

constexpr std::size_t kBlock = 512;

std::string Field(const unsigned char* header, std::size_t at, std::size_t length) {
  std::size_t n = 0;
  while (n < length && header[at + n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(header + at), n);
}

bool Octal(const std::string& text, std::size_t& value) {
  value = 0;
  bool digits = false;
  for (char c : text) {
    if (c == ' ' && !digits) continue;
    if (c == ' ') break;
    if (c < '0' || c > '7') return false;
    value = value * 8 + static_cast<std::size_t>(c - '0');
    digits = true;
  }
  return digits;
}

bool AllZero(const unsigned char* block) {
  for (std::size_t i = 0; i < kBlock; ++i)
    if (block[i] != 0) return false;
  return true;
}

}  // namespace

std::vector<TarMember> ListTarMembers(const unsigned char* bytes, std::size_t size,
                                      const std::string& path) {
  std::vector<TarMember> members;
  std::size_t at = 0;
  while (at + kBlock <= size && !AllZero(bytes + at)) {
    const unsigned char* header = bytes + at;
    TarMember member;
    if (!Octal(Field(header, 124, 12), member.size))
      throw InputError(path + ": not a tar archive (bad header at byte " + std::to_string(at) +
                       ")");
    const std::string prefix = Field(header, 345, 155);
    member.name = Field(header, 0, 100);
    if (Field(header, 257, 5) == "ustar" && !prefix.empty())
      member.name = prefix + "/" + member.name;
    member.offset = at + kBlock;
    if (member.offset + member.size > size)
      throw InputError(path + ": truncated archive: member " + member.name + " runs past the end");
    const char type = static_cast<char>(header[156]);
    if (type == '0' || type == '\0') members.push_back(member);
    at = member.offset + (member.size + kBlock - 1) / kBlock * kBlock;
  }
  return members;
}

}  // namespace tuka_tool
