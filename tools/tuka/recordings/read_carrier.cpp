#include "recordings/read_carrier.h"

#include <stdexcept>

#include "io/format_text.h"
#include "io/input_error.h"
#include "recordings/open_recording.h"

namespace tuka_tool {

IqSignal ReadCarrier(const std::string& path, const CarrierRequest& request, double& tuned_hz) {
  const Recording recording = OpenRecording(path, request.raw);
  if (!request.channel) {
    IqSignal signal = ReadRecordingSpan(recording, request.span);
    tuned_hz = signal.center_frequency_hz;
    return signal;
  }
  tuned_hz = LocateRecordingSpan(recording, request.span).signal.center_frequency_hz;
  const ChannelRequest& channel = *request.channel;
  try {
    // Decoded a chunk at a time: the wide recording is never held whole.
    return ExtractChannel(recording, request.span, channel, request.threads);
  } catch (const std::invalid_argument&) {
    throw InputError(
        Format("%s: --center/--bandwidth: the band %.9g +- %.9g Hz is not inside the "
               "recording's %.9g +- %.9g Hz",
               path.c_str(), channel.center_hz, channel.bandwidth_hz / 2, tuned_hz,
               recording.sample_rate_hz / 2));
  }
}

}  // namespace tuka_tool
