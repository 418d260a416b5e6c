// Turns a fuzzer's bytes into the double arguments of an export.
//
// Random bit patterns almost never make two satellites whose lines cross the
// window, so the deep paths (crossings, bisection, intersection, refinement)
// would hardly run. The bytes therefore first choose a realistic scenario
// (geostationary or low orbits, an emitter in view, measurements that the
// emitter would produce), and then, argument by argument, a selector byte
// keeps the realistic value, perturbs it slightly, or replaces it with a
// special value (NaN, infinities, subnormals, -0, huge) or with raw bits
// (any NaN payload). Missing bytes read as 0, which keeps the realistic
// value, so short inputs are realistic scenarios.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }

  // A value in [0, 1] from two bytes.
  double Unit() {
    const unsigned high = Byte();
    const unsigned low = Byte();
    return static_cast<double>(high << 8 | low) / 65535.0;
  }

  // A value in [low, high] from two bytes.
  double InRange(double low, double high) { return low + (high - low) * Unit(); }

  std::uint64_t Bits64() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
      bits = bits << 8 | Byte();
    }
    return bits;
  }

  // The argument that reaches the export in place of `realistic`.
  double Argument(double realistic) {
    const std::uint8_t selector = Byte();
    if (selector < 160) {
      return realistic;
    }
    if (selector < 200) {
      // A relative change of up to about 1e-3, or an absolute one of up to
      // about 1e-3 around zero, so nearby lines and degenerate near-misses
      // occur.
      const double change = InRange(-1e-3, 1e-3);
      return selector < 180 ? realistic * (1.0 + change) : realistic + change;
    }
    if (selector < 230) {
      return Special(Byte());
    }
    double raw;
    const std::uint64_t bits = Bits64();
    std::memcpy(&raw, &bits, sizeof raw);
    return raw;
  }

 private:
  static double Special(std::uint8_t index) {
    using limits = std::numeric_limits<double>;
    static constexpr double kValues[] = {
        limits::quiet_NaN(),
        -limits::quiet_NaN(),
        limits::infinity(),
        -limits::infinity(),
        0.0,
        -0.0,
        limits::denorm_min(),
        -limits::denorm_min(),
        limits::min(),
        limits::max(),
        -limits::max(),
        1e300,
        -1e300,
        1e-300,
        -1.0,
        999.0,
        1.0,
        limits::epsilon(),
        4.2164e7,
        6378137.4,
    };
    return kValues[index % (sizeof kValues / sizeof kValues[0])];
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};
