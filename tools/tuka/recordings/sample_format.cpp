/*
 * Maps datatype names to formats and sizes, and decodes raw bytes of each format to complex
 * floats. The name, size and decoding of a format must agree: callers use SampleBytes for file
 * offsets and buffer sizes, and DecodeSamples steps through the buffer with the same widths
 * written out as constants.
 */
#include "recordings/sample_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tuka_tool {

namespace {

// Little-endian loads that do not depend on the host's byte order.
float LoadF32Le(const unsigned char* p) {
  const std::uint32_t bits = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                             std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
  float value;
  // Copying the bits reinterprets them without breaking aliasing rules: bytes 00 00 80 3f form
  // 0x3f800000, which is 1.0.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The cast to a signed type restores the sign: bytes 00 80 form 0x8000, which becomes -32768.
std::int16_t LoadI16Le(const unsigned char* p) {
  return static_cast<std::int16_t>(std::uint16_t{p[0]} | std::uint16_t(p[1] << 8));
}

}  // namespace

std::optional<SampleFormat> ParseSampleFormat(const std::string& name) {
  if (name == "cf32_le") return SampleFormat::kCf32Le;
  if (name == "ci16_le") return SampleFormat::kCi16Le;
  if (name == "ci8") return SampleFormat::kCi8;
  if (name == "cu8") return SampleFormat::kCu8;
  return std::nullopt;
}

std::string SampleFormatName(SampleFormat format) {
  switch (format) {
    case SampleFormat::kCf32Le:
      return "cf32_le";
    case SampleFormat::kCi16Le:
      return "ci16_le";
    case SampleFormat::kCi8:
      return "ci8";
    case SampleFormat::kCu8:
      return "cu8";
  }
  return "";
}

std::size_t SampleBytes(SampleFormat format) {
  switch (format) {
    case SampleFormat::kCf32Le:
      return 8;
    case SampleFormat::kCi16Le:
      return 4;
    case SampleFormat::kCi8:
    case SampleFormat::kCu8:
      return 2;
  }
  // Reached only for a value outside the enumeration; callers divide by the result, so a new
  // format needs its own case.
  return 0;
}

std::size_t DecodeSamples(SampleFormat format, const unsigned char* bytes, std::size_t count,
                          std::complex<float>* out) {
  switch (format) {
    case SampleFormat::kCf32Le:
      for (std::size_t i = 0; i < count; ++i) {
        const float re = LoadF32Le(bytes + 8 * i);
        const float im = LoadF32Le(bytes + 8 * i + 4);
        // Only this format can hold NaN or infinity, so only it can stop early; samples before i
        // are already written, sample i is not.
        if (!std::isfinite(re) || !std::isfinite(im)) return i;
        out[i] = {re, im};
      }
      return count;
    case SampleFormat::kCi16Le:
      // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just below 1.
      for (std::size_t i = 0; i < count; ++i)
        out[i] = {LoadI16Le(bytes + 4 * i) / 32768.0f, LoadI16Le(bytes + 4 * i + 2) / 32768.0f};
      return count;
    case SampleFormat::kCi8:
      for (std::size_t i = 0; i < count; ++i)
        out[i] = {static_cast<signed char>(bytes[2 * i]) / 128.0f,
                  static_cast<signed char>(bytes[2 * i + 1]) / 128.0f};
      return count;
    // Codes 0 and 255 map to -0.99609375 and +0.99609375. No code gives exactly 0: 127 and 128 lie
    // half a step either side.
    case SampleFormat::kCu8:
      for (std::size_t i = 0; i < count; ++i)
        out[i] = {(bytes[2 * i] - 127.5f) / 128.0f, (bytes[2 * i + 1] - 127.5f) / 128.0f};
      return count;
  }
  return count;
}

}  // namespace tuka_tool
