// One recording named on the command line, its span read and, when asked,
// one carrier cut out of it: what every measurement starts from.
#pragma once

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
};

// The samples; `tuned_hz` receives the recording's own centre frequency.
// Throws InputError naming the file, also for a band outside the recording.
IqSignal ReadCarrier(const std::string& path, const CarrierRequest& request, double& tuned_hz);

}  // namespace tuka_tool
