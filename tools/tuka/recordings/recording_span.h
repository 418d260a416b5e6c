// A span of a recording, chosen in seconds from its first sample, decoded
// into memory.
#pragma once

#include <optional>

#include "recordings/iq_signal.h"
#include "recordings/recording.h"

namespace tuka_tool {

struct SpanRequest {
  double start_s = 0.0;              // from the recording's first sample
  std::optional<double> duration_s;  // to the end when absent
};

// The samples of [start, start + duration), with the centre frequency and
// instant of the capture the span starts in. Throws InputError naming the
// recording: a span outside it or empty, a span across a retuning (captures
// of different frequencies), a sample that is NaN or infinite (with its
// index).
IqSignal ReadRecordingSpan(const Recording& recording, const SpanRequest& span);

// The same span located, not decoded: samples [first, end) of the
// recording, and the signal's rate, tuning and instant without samples.
// The same errors but the non-finite sample's.
struct RecordingSpan {
  std::uint64_t first = 0, end = 0;
  IqSignal signal;  // no samples
};
RecordingSpan LocateRecordingSpan(const Recording& recording, const SpanRequest& span);

// Decodes `count` samples of the recording from sample `from` into `out`,
// scaled as ReadSamples scales them (pieces of one span share `scale`);
// throws InputError naming a sample that is NaN or infinite.
void DecodeRecordingSamples(const Recording& recording, std::uint64_t from, std::size_t count,
                            std::complex<float>* out, float* scale = nullptr);

}  // namespace tuka_tool
