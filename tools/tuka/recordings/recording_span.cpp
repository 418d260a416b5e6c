/*
 * Turns a request in seconds into a range of sample indexes and decodes it. LocateRecordingSpan
 * does the checks that need no sample data and fills in rate, tuning and time; ReadRecordingSpan
 * adds the samples in one piece, while a caller with its own buffer can locate first and then
 * decode piece by piece.
 */
#include "recordings/recording_span.h"

#include <cmath>
#include <utility>

#include "io/input_error.h"

namespace tuka_tool {

namespace {

// Finds the last capture that starts at or before `sample`. With captures at 0, 1000 and 5000,
// samples 1000 and 4999 both give the second. This relies on the captures being sorted, not empty,
// and starting at 0.
const RecordingCapture& CaptureAt(const Recording& recording, std::uint64_t sample) {
  std::size_t at = 0;
  while (at + 1 < recording.captures.size() && recording.captures[at + 1].sample_start <= sample)
    ++at;
  return recording.captures[at];
}

// Only captures starting strictly inside the span matter: one at `first` is the starting tuning
// itself, one at `end` lies outside. An absent frequency equals another absent one but differs
// from a known one, so a span from an implied capture into a tuned one is refused.
void CheckOneTuning(const Recording& recording, std::uint64_t first, std::uint64_t end) {
  const RecordingCapture& start = CaptureAt(recording, first);
  for (const RecordingCapture& capture : recording.captures)
    if (capture.sample_start > first && capture.sample_start < end &&
        capture.frequency_hz != start.frequency_hz)
      throw InputError(recording.name + ": captures: the receiver is retuned at sample " +
                       std::to_string(capture.sample_start) +
                       ", inside the span; choose --start/--duration within one capture");
}

}  // namespace

RecordingSpan LocateRecordingSpan(const Recording& recording, const SpanRequest& span) {
  const double rate = recording.sample_rate_hz;
  const double total_s = static_cast<double>(recording.sample_count) / rate;
  // The negated comparison also refuses NaN.
  if (!(span.start_s >= 0) || span.start_s >= total_s)
    throw InputError(recording.name + ": --start: " + std::to_string(span.start_s) +
                     " s is outside the recording (" + std::to_string(total_s) + " s long)");
  // Rounded, not truncated: 0.29 s at 100 S/s computes to just under 29 and must still give sample
  // 29.
  const auto first = static_cast<std::uint64_t>(std::llround(span.start_s * rate));
  std::uint64_t end = recording.sample_count;
  if (span.duration_s) {
    if (!(*span.duration_s > 0))
      throw InputError(recording.name + ": --duration: not a positive number of seconds");
    const auto wanted = static_cast<std::uint64_t>(std::llround(*span.duration_s * rate));
    if (first + wanted > recording.sample_count)
      throw InputError(recording.name + ": --duration: the span runs past the recording's end (" +
                       std::to_string(total_s) + " s long)");
    end = first + wanted;
  }
  // Rounding can empty a span that passed the checks above: 0.001 s at 100 S/s rounds to 0
  // samples.
  if (end <= first) throw InputError(recording.name + ": the span holds no samples");
  CheckOneTuning(recording, first, end);

  RecordingSpan located{first, end, {}};
  IqSignal& signal = located.signal;
  signal.sample_rate_hz = rate;
  const RecordingCapture& capture = CaptureAt(recording, first);
  // The flag tells an unknown tuning from a real one at 0 Hz, as both store 0.0.
  signal.center_frequency_known = capture.frequency_hz.has_value();
  signal.center_frequency_hz = capture.frequency_hz.value_or(0.0);
  // The capture's instant is moved on to the span's start: 2500 samples into the capture at 1000
  // S/s adds 2.5 s.
  if (capture.datetime)
    signal.first_sample_time =
        AddSeconds(*capture.datetime, static_cast<double>(first - capture.sample_start) / rate);
  return located;
}

void DecodeRecordingSamples(const Recording& recording, std::uint64_t from, std::size_t count,
                            std::complex<float>* out, float* scale) {
  const std::size_t good = ReadSamples(recording, from, count, out, scale);
  // `good` counts from this piece's start; adding `from` gives the index within the whole
  // recording.
  if (good != count)
    throw InputError(recording.data_path + ": sample " + std::to_string(from + good) +
                     " is not a finite number (NaN or infinite)");
}

IqSignal ReadRecordingSpan(const Recording& recording, const SpanRequest& span) {
  RecordingSpan located = LocateRecordingSpan(recording, span);
  IqSignal signal = std::move(located.signal);
  signal.samples.resize(located.end - located.first);
  DecodeRecordingSamples(recording, located.first, signal.samples.size(), signal.samples.data());
  return signal;
}

}  // namespace tuka_tool
