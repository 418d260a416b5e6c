#include "recordings/read_carrier.h"

#include <stdexcept>

#include "io/format_text.h"
#include "io/input_error.h"
#include "recordings/open_recording.h"

namespace tuka_tool {

IqSignal ReadCarrier(const std::string& path, const CarrierRequest& request, double& tuned_hz) {
  const Recording recording = OpenRecording(path, request.raw);
  IqSignal signal = ReadRecordingSpan(recording, request.span);
  tuned_hz = signal.center_frequency_hz;
  if (!request.channel) return signal;
  const ChannelRequest& channel = *request.channel;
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
