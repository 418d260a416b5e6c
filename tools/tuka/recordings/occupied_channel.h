// The band that the signal of two long recordings occupies, from their
// power spectra averaged over the spans (read a chunk at a time): a pair too
// long to be measured whole at its rate is first cut to that band, so that
// memory and time follow the signal's width, not the recordings' rate.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "recordings/channelizer.h"
#include "recordings/parallel_blocks.h"
#include "recordings/recording.h"
#include "recordings/recording_span.h"

namespace tuka_tool {

struct OccupiedChannelRequest {
  double max_doppler_hz = 0.0;  // kept beyond the band on each side, for the search
  Workers threads = 0;          // 0: all cores
  // Called with (chunks read, chunks) as the spectra are averaged; may be empty.
  std::function<void(std::size_t, std::size_t)> progress{};
};

// The spectra are averaged over frames of 4096 Hann-windowed samples; a bin
// is occupied when it stands more than 8 of its noise's standard deviations
// above the floor (the 20th percentile of the bins; the mean of many frames
// spreads as 1/sqrt(frames)), and more than the mean of few frames rises by
// chance once in e^40 (a signal that fills the band, whose floor is its own,
// is otherwise cut to a lone bin that rose). The channel spans every occupied bin of
// either recording, on their frequency scale (their tunings, or both 0 Hz
// when neither is known), widened by a quarter of its width plus the
// Doppler range on each side, and at least 6.4 times the Doppler range wide
// (so that the cut rate, an eighth of which is the default range, keeps it). None when no bin
// stands out, when the rates differ, when only one tuning is known, when the channel would not fit
// inside both bands, or when it would not decimate by at least 2 (a signal
// that fills the band).
std::optional<ChannelRequest> OccupiedChannel(const Recording& first, const SpanRequest& first_span,
                                              const Recording& second,
                                              const SpanRequest& second_span,
                                              const OccupiedChannelRequest& request);

}  // namespace tuka_tool
