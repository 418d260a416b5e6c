// The accuracy study drawn: rms errors and bounds over SNR, log scale.
#pragma once

#include <string>
#include <vector>

#include "accuracy_study.h"

namespace tuka_tool {

// Writes the plot to `path`; false when it cannot be written.
bool WriteStudyPlot(const std::string& path, const std::vector<StudyPoint>& points);

}  // namespace tuka_tool
