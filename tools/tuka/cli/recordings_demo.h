// The demo's last part: the truth's recordings written, measured, fixed and
// drawn, the whole job from IQ to map.
#pragma once

#include <string>
#include <vector>

#include "io/atomic_file.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// For an embedded scenario with truth: writes BASE-recordings/ (the SigMF
// recordings of simulate --iq), measures them as tuka measure does, and
// adds BASE_from_recordings.json, .svg and .html (the measured scenario,
// noise from the measured sigmas, and its maps) to `files`, for the run's
// all-or-none set. Returns the table to print.
std::string RecordingsDemo(const Scenario& scenario, const std::string& base, unsigned threads,
                           std::vector<OutputFile>& files);

}  // namespace tuka_tool
