#include "recordings/read_carrier.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>
#include <vector>

#include "io/format_text.h"
#include "io/input_error.h"
#include "io/memory_budget.h"
#include "recordings/difference_measurement.h"
#include "recordings/occupied_channel.h"
#include "recordings/open_recording.h"

namespace tuka_tool {

namespace {

constexpr double kMinChannelSamples = 64;

// Silence or a constant holds no signal, yet lines up with itself at every
// delay and would pass for a sharp peak.
void RefuseNoSignal(const std::string& path, const std::vector<std::complex<float>>& span) {
  if (span.empty() || !std::all_of(span.begin(), span.end(), [&span](const std::complex<float>& x) {
        return x == span.front();
      }))
    return;
  throw InputError(path + (span.front() == std::complex<float>{}
                               ? ": no signal: every sample of the span is zero: no measurement"
                               : ": no signal: every sample of the span is the same (a "
                                 "constant): no measurement"));
}

// The carrier from an opened recording; `found` when the channel came from
// the data (on the recording's own scale, so a tuning is not needed).
IqSignal ReadOpened(const Recording& recording, const std::string& path,
                    const CarrierRequest& request, bool found, double& tuned_hz) {
  if (!request.channel) {
    // The span is held in memory (8 bytes a sample): weighed before it is read.
    const double rate = recording.sample_rate_hz;
    const double from = std::max(0.0, std::round(request.span.start_s * rate));
    const double samples = request.span.duration_s
                               ? std::round(*request.span.duration_s * rate)
                               : static_cast<double>(recording.sample_count) - from;
    if (8.0 * samples > MEMORY_BUDGET_BYTES)
      throw InputError(
          Format("%s: --duration: a span of %.6g s (%.3g samples) would need %s of "
                 "memory, more than the %s a run may take: measure a shorter span, or cut a "
                 "band with --center and --bandwidth (read a piece at a time)",
                 path.c_str(), samples / rate, samples, MemoryText(8.0 * samples).c_str(),
                 MemoryText(MEMORY_BUDGET_BYTES).c_str()));
    IqSignal signal = ReadRecordingSpan(recording, request.span);
    tuned_hz = signal.center_frequency_hz;
    RefuseNoSignal(path, signal.samples);
    return signal;
  }
  const RecordingSpan located = LocateRecordingSpan(recording, request.span);
  const IqSignal& signal = located.signal;
  tuned_hz = signal.center_frequency_hz;
  const ChannelRequest& channel = *request.channel;
  if (!signal.center_frequency_known && !found)
    throw InputError(path +
                     ": --center: the recording gives no tuning, so no band can be cut from it: "
                     "give it (core:frequency in the capture; --center-frequency for a raw file, "
                     "0 at baseband)");
  // A band so narrow that the span keeps almost none of its samples needs a
  // filter longer than the span (and a run without end): refused first.
  const double span_samples = static_cast<double>(located.end - located.first);
  const double kept =
      span_samples /
      std::max(1.0, std::floor(signal.sample_rate_hz / (1.25 * channel.bandwidth_hz)));
  if (!(kept >= kMinChannelSamples))
    throw InputError(
        Format("%s: --bandwidth: %.6g Hz keeps %.0f samples of the %.6g s span, "
               "fewer than the %.0f a measurement needs: a wider band or a longer "
               "span",
               path.c_str(), channel.bandwidth_hz, std::floor(kept),
               span_samples / signal.sample_rate_hz, kMinChannelSamples));
  try {
    // Decoded a chunk at a time: the wide recording is never held whole.
    IqSignal band = ExtractChannel(recording, request.span, channel, request.threads,
                                   std::size_t{1} << 22, request.progress);
    RefuseNoSignal(path, band.samples);
    return band;
  } catch (const std::invalid_argument&) {
    throw InputError(
        Format("%s: --center/--bandwidth: the band %.9g +- %.9g Hz is not inside the "
               "recording's %.9g +- %.9g Hz",
               path.c_str(), channel.center_hz, channel.bandwidth_hz / 2, tuned_hz,
               recording.sample_rate_hz / 2));
  }
}

std::size_t SpanSamples(const Recording& recording, const SpanRequest& span) {
  const RecordingSpan located = LocateRecordingSpan(recording, span);
  return static_cast<std::size_t>(located.end - located.first);
}

}  // namespace

IqSignal ReadCarrier(const std::string& path, const CarrierRequest& request, double& tuned_hz) {
  return ReadOpened(OpenRecording(path, request.raw), path, request, false, tuned_hz);
}

CarrierPair ReadCarrierPair(const std::string& first, const std::string& second,
                            const CarrierPairRequest& request) {
  const Recording a = OpenRecording(first, request.first.raw);
  const Recording b = OpenRecording(second, request.second.raw);
  CarrierPair pair;
  CarrierRequest one = request.first, two = request.second;
  // A band asked for is cut as asked, whatever the budget.
  const bool asked = one.channel || two.channel;
  const double whole =
      asked ? 0.0 : MeasurementHeldBytes(SpanSamples(a, one.span), SpanSamples(b, two.span));
  if (!asked && whole > request.budget_bytes) {
    pair.found_channel = OccupiedChannel(a, one.span, b, two.span,
                                         {request.max_doppler_hz, one.threads, request.progress});
    one.channel = two.channel = pair.found_channel;
    if (!pair.found_channel) {
      // The longest leading piece t of both within the budget:
      // MeasurementHeldBytes(t r1, t r2) = budget.
      const double r1 = a.sample_rate_hz, r2 = b.sample_rate_hz;
      const double per_second =
          (MeasurementHeldBytes(1000000, 0) * r1 + MeasurementHeldBytes(0, 1000000) * r2) / 1e6;
      const double span_s = std::min(static_cast<double>(SpanSamples(a, one.span)) / r1,
                                     static_cast<double>(SpanSamples(b, two.span)) / r2);
      const double used_s = std::floor(request.budget_bytes / per_second * r1) / r1;
      if (!(used_s * r1 >= kMinChannelSamples))
        throw InputError(Format(
            "%s and %s: the memory planned (%s) holds too few samples of the pair to measure "
            "a piece of it, and no band of their signal narrow enough to cut them to was "
            "found: give more --max-memory, or --center and --bandwidth",
            first.c_str(), second.c_str(),
            MemoryText(std::max(0.0, request.budget_bytes)).c_str()));
      pair.leading_piece = CarrierPair::Piece{used_s, span_s};
      one.span.duration_s = two.span.duration_s = used_s;
    }
  }
  const bool found = pair.found_channel.has_value();
  pair.first = ReadOpened(a, first, one, found, pair.tuned1_hz);
  pair.second = ReadOpened(b, second, two, found, pair.tuned2_hz);
  return pair;
}

}  // namespace tuka_tool
