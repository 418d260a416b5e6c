/*
 * Builds the two parts of a SigMF recording in memory, as text and as bytes, and leaves writing
 * them to the caller. The metadata declares cf32_le, so it describes the data correctly only
 * together with Cf32LeBytes.
 */
#include "recordings/sigmf_writer.h"

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace tuka_tool {

std::string SigmfMetaText(const SigmfDescription& d) {
  nlohmann::ordered_json capture = {{"core:sample_start", 0},
                                    {"core:frequency", d.center_frequency_hz}};
  // The field is left out when the time is unknown, and ParseSigmfMeta accepts its absence.
  if (d.first_sample_time) capture["core:datetime"] = FormatUtcInstant(*d.first_sample_time, 9);
  // ordered_json keeps the fields in the order given here. The explicit array() calls keep the
  // library from reading the braces as another kind of value.
  nlohmann::ordered_json meta = {{"global",
                                  {{"core:datatype", "cf32_le"},
                                   {"core:version", "1.2.0"},
                                   {"core:sample_rate", d.sample_rate_hz},
                                   {"core:num_channels", 1},
                                   {"core:description", d.description},
                                   {"core:recorder", "tuka simulate"}}},
                                 {"captures", nlohmann::ordered_json::array({capture})},
                                 {"annotations", nlohmann::ordered_json::array()}};
  return meta.dump(2) + "\n";
}

std::string Cf32LeBytes(const std::vector<std::complex<float>>& samples) {
  return Cf32LeBytes(samples.data(), samples.size());
}

std::string Cf32LeBytes(const std::complex<float>* samples, std::size_t count) {
  std::string bytes(count * 8, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    const float parts[2] = {samples[i].real(), samples[i].imag()};
    for (int c = 0; c < 2; ++c) {
      std::uint32_t bits;
      std::memcpy(&bits, &parts[c], 4);
      // Shifting takes the lowest byte first whatever the host's byte order: 1.0 is 0x3f800000 and
      // becomes 00 00 80 3f. The imaginary part of sample 2 starts at byte 8*2 + 4 = 20.
      for (int b = 0; b < 4; ++b)
        bytes[8 * i + 4 * c + b] = static_cast<char>((bits >> (8 * b)) & 0xff);
    }
  }
  return bytes;
}

}  // namespace tuka_tool
