// The SigMF metadata file: the JSON object of `global`, `captures` and
// `annotations` that describes a data file of samples.
#pragma once

#include <string>

#include "recordings/recording.h"

namespace tuka_tool {

// Fills format, sample rate and captures of a recording from the metadata's
// text; `meta_path` names the file in errors (InputError, with the field).
// The data file is not touched.
Recording ParseSigmfMeta(const std::string& meta_path, const std::string& text);

}  // namespace tuka_tool
