// SigMF recordings written: the metadata's JSON text and the data file's
// bytes (cf32_le), for the caller to write atomically.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "io/utc_instant.h"

namespace tuka_tool {

struct SigmfDescription {
  double sample_rate_hz = 0.0;
  double center_frequency_hz = 0.0;
  std::optional<UtcInstant> first_sample_time;
  std::string description;
};

// The .sigmf-meta text: core:version 1.2.0, cf32_le, one capture at sample 0
// with its frequency and datetime.
std::string SigmfMetaText(const SigmfDescription& description);

// The .sigmf-data bytes: I then Q, float32 little-endian.
std::string Cf32LeBytes(const std::vector<std::complex<float>>& samples);

// The same for samples[0, count): a run of a data file.
std::string Cf32LeBytes(const std::complex<float>* samples, std::size_t count);

}  // namespace tuka_tool
