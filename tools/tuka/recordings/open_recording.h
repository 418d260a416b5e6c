// A recording named on the command line: a SigMF archive (NAME.sigmf);
// SigMF when NAME.sigmf-meta exists
// (NAME given bare or with either SigMF extension), else a raw file, which
// needs its sample rate and type from the command line.
#pragma once

#include <optional>
#include <string>

#include "recordings/recording.h"

namespace tuka_tool {

// Throws InputError naming the file: no metadata and no --rate, and every
// error of OpenSigmfRecording / OpenRawRecording.
Recording OpenRecording(const std::string& path, const std::optional<RawRecordingOptions>& raw);

}  // namespace tuka_tool
