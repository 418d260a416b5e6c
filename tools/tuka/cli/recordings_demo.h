// The demo's last part: the truth's recordings written, measured, fixed and
// drawn, the whole job from IQ to map.
#pragma once

#include <string>

#include "scenario/scenario.h"

namespace tuka_tool {

// For an embedded scenario with truth: writes BASE-recordings/ (the SigMF
// recordings of simulate --iq), measures them as tuka measure does, and
// writes BASE_from_recordings.json and .svg (the measured scenario, noise
// from the measured sigmas, and its map). Returns the table to print.
std::string RecordingsDemo(const Scenario& scenario, const std::string& base, unsigned threads);

}  // namespace tuka_tool
