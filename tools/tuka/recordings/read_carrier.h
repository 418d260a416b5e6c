// One recording named on the command line, its span read and, when asked,
// one carrier cut out of it: what every measurement starts from.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "recordings/channelizer.h"
#include "recordings/iq_signal.h"
#include "recordings/recording.h"
#include "recordings/recording_span.h"

namespace tuka_tool {

struct CarrierRequest {
  std::optional<RawRecordingOptions> raw;  // for a raw file
  SpanRequest span;
  std::optional<ChannelRequest> channel;  // none: the whole band
  Workers threads = 1;
  // Called with (chunks done, chunks) while a channel is cut; may be empty.
  std::function<void(std::size_t, std::size_t)> progress{};
};

// The samples; `tuned_hz` receives the recording's own centre frequency.
// Throws InputError naming the file, also for a band outside the recording.
IqSignal ReadCarrier(const std::string& path, const CarrierRequest& request, double& tuned_hz);

// Two recordings to be measured against each other, each read as
// ReadCarrier reads it. When neither asks for a channel and the pair held
// whole at its rate would take more than `budget_bytes` (what the
// measurement holds besides the search), both are first cut to the band
// their signal occupies (OccupiedChannel: two more passes over the files,
// never held whole), when it is narrow enough to be cut to; a signal that
// fills the band is measured on the longest leading piece of both that fits
// (a wideband signal's large time-bandwidth product detects it on a short
// piece; its sigmas are those of the piece).
struct CarrierPairRequest {
  CarrierRequest first, second;
  double budget_bytes = 0.0;
  double max_doppler_hz = 0.0;  // the Doppler range the search will cover
  // Called with (chunks done, chunks) while the spectra are averaged.
  std::function<void(std::size_t, std::size_t)> progress{};
};

struct CarrierPair {
  IqSignal first, second;
  double tuned1_hz = 0.0, tuned2_hz = 0.0;      // the recordings' own centre frequencies
  std::optional<ChannelRequest> found_channel;  // the band both were cut to, when found
  // When only a leading piece of both spans is read: its length and the
  // shorter span's (s).
  struct Piece {
    double used_s = 0.0, span_s = 0.0;
  };
  std::optional<Piece> leading_piece;
};

CarrierPair ReadCarrierPair(const std::string& first, const std::string& second,
                            const CarrierPairRequest& request);

}  // namespace tuka_tool
