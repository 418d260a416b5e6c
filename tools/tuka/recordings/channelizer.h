// One carrier out of a wide recording: mixed to 0 Hz, low-pass filtered and
// decimated, so that one pair of recordings yields the emitter's and the
// reference station's differences.
#pragma once

#include <cstddef>
#include <functional>

#include "recordings/iq_signal.h"
#include "recordings/parallel_blocks.h"
#include "recordings/recording.h"
#include "recordings/recording_span.h"

namespace tuka_tool {

struct ChannelRequest {
  double center_hz = 0.0;     // the carrier, on the recording's frequency scale
  double bandwidth_hz = 0.0;  // kept around it, two-sided
};

// The carrier at `center_hz` moved to 0 Hz, filtered to +-bandwidth/2 by a
// linear-phase Kaiser-window FIR (60 dB stop band) and decimated by the
// largest whole factor that keeps the output rate >= 1.25 bandwidth (so
// that nothing folds into the kept band). Output sample k is input sample
// k*factor (no delay), so the first-sample instant is unchanged; the centre
// frequency becomes center_hz. Throws std::invalid_argument when the band
// does not fit inside the recording's.
IqSignal ExtractChannel(const IqSignal& wide, const ChannelRequest& channel, Workers threads);

// The same from a span of a recording, decoded a few million samples at a
// time (about chunk_inputs) and released as it goes: memory is the carrier's, not the wide
// recording's. The same output; the errors of ReadRecordingSpan. `progress`
// (may be empty) is called with (chunks done, chunks).
IqSignal ExtractChannel(const Recording& recording, const SpanRequest& span,
                        const ChannelRequest& channel, Workers threads,
                        std::size_t chunk_inputs = std::size_t{1} << 22,
                        const std::function<void(std::size_t, std::size_t)>& progress = {});

}  // namespace tuka_tool
