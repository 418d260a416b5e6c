#include "recordings/read_carrier.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>
#include <vector>

#include "io/format_text.h"
#include "io/input_error.h"
#include "io/memory_budget.h"
#include "recordings/open_recording.h"

namespace tuka_tool {

namespace {

constexpr double kMinChannelSamples = 64;

}  // namespace

IqSignal ReadCarrier(const std::string& path, const CarrierRequest& request, double& tuned_hz) {
  const Recording recording = OpenRecording(path, request.raw);
  // The span is held in memory (8 bytes a sample), and cut to the band from
  // there: weighed before it is read.
  const double rate = recording.sample_rate_hz;
  const double from = std::max(0.0, std::round(request.span.start_s * rate));
  const double samples = request.span.duration_s
                             ? std::round(*request.span.duration_s * rate)
                             : static_cast<double>(recording.sample_count) - from;
  if (8.0 * samples > MEMORY_BUDGET_BYTES)
    throw InputError(
        Format("%s: --duration: a span of %.6g s (%.3g samples) would need %s of "
               "memory, more than the %s a run may take: measure a shorter span",
               path.c_str(), samples / rate, samples, MemoryText(8.0 * samples).c_str(),
               MemoryText(MEMORY_BUDGET_BYTES).c_str()));
  IqSignal signal = ReadRecordingSpan(recording, request.span);
  tuned_hz = signal.center_frequency_hz;
  // Silence or a constant holds no signal, yet lines up with itself at
  // every delay and would pass for a sharp peak.
  const std::vector<std::complex<float>>& span = signal.samples;
  if (std::all_of(span.begin(), span.end(),
                  [&span](const std::complex<float>& x) { return x == span.front(); }))
    throw InputError(path + (span.front() == std::complex<float>{}
                                 ? ": no signal: every sample of the span is zero: no measurement"
                                 : ": no signal: every sample of the span is the same (a "
                                   "constant): no measurement"));
  if (!request.channel) return signal;
  const ChannelRequest& channel = *request.channel;
  if (!signal.center_frequency_known)
    throw InputError(path +
                     ": --center: the recording gives no tuning, so no band can be cut from it: "
                     "give it (core:frequency in the capture; --center-frequency for a raw file, "
                     "0 at baseband)");
  // A band so narrow that the span keeps almost none of its samples needs a
  // filter longer than the span (and a run without end): refused first.
  const double kept =
      static_cast<double>(signal.samples.size()) /
      std::max(1.0, std::floor(signal.sample_rate_hz / (1.25 * channel.bandwidth_hz)));
  if (!(kept >= kMinChannelSamples))
    throw InputError(Format(
        "%s: --bandwidth: %.6g Hz keeps %.0f samples of the %.6g s span, "
        "fewer than the %.0f a measurement needs: a wider band or a longer "
        "span",
        path.c_str(), channel.bandwidth_hz, std::floor(kept),
        static_cast<double>(signal.samples.size()) / signal.sample_rate_hz, kMinChannelSamples));
  try {
    return ExtractChannel(signal, channel, request.threads);
  } catch (const std::invalid_argument&) {
    throw InputError(
        Format("%s: --center/--bandwidth: the band %.9g +- %.9g Hz is not inside the "
               "recording's %.9g +- %.9g Hz",
               path.c_str(), channel.center_hz, channel.bandwidth_hz / 2,
               signal.center_frequency_hz, signal.sample_rate_hz / 2));
  }
}

}  // namespace tuka_tool
