// The sample formats of IQ recordings (SigMF's `core:datatype` names):
// complex samples, I then Q, interleaved.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <string>

namespace tuka_tool {

enum class SampleFormat { kCf32Le, kCi16Le, kCi8, kCu8 };

// The format of a datatype name ("cf32_le", "ci16_le", "ci8", "cu8"); none
// for any other name.
std::optional<SampleFormat> ParseSampleFormat(const std::string& name);

std::string SampleFormatName(SampleFormat format);

// Bytes per complex sample.
std::size_t SampleBytes(SampleFormat format);

// Decodes `count` samples from `bytes` into `out`. Integers are scaled to
// full scale 1 (cu8 about its mid value 127.5). Returns the index of the
// first sample that is not finite, or `count` when all are.
std::size_t DecodeSamples(SampleFormat format, const unsigned char* bytes, std::size_t count,
                          std::complex<float>* out);

}  // namespace tuka_tool
