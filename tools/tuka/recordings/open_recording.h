// A recording named on the command line: a SigMF archive (NAME.sigmf);
// SigMF when NAME.sigmf-meta exists
// (NAME given bare or with either SigMF extension), else a raw file, which
// needs its sample rate and type from the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "recordings/recording.h"

namespace tuka_tool {

// Throws InputError naming the file: no metadata and no --rate, and every
// error of OpenSigmfRecording / OpenRawRecording.
Recording OpenRecording(const std::string& path, const std::optional<RawRecordingOptions>& raw);

// The files OpenRecording reads for `path`, by the same rules: the archive,
// both files of a SigMF pair (NAME.sigmf-meta and NAME.sigmf-data, whichever
// was named), or the raw file. Inputs that no output of a run may replace.
std::vector<std::string> RecordingFiles(const std::string& path);

}  // namespace tuka_tool
