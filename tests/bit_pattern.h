// The bit pattern of a double, for comparisons that must tell -0 from +0
// and see every bit of a result.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
