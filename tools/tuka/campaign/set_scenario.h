// A measurement set in the form the exports take: the scenario whose fix and
// lines give the set's own candidates and its lines on the map.
#pragma once

#include <vector>

#include "campaign/campaign.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Whether the exports can fix the set alone: a pair set with both a time and
// a frequency difference, or a set of epochs.
bool FixesAlone(const MeasurementSet& set);

// A pair set as a two-satellite scenario (a difference it lacks reads 0); a
// set of epochs as a one-satellite scenario of its first, middle and last
// epochs, fdoa01 and fdoa02 the differences of their Doppler values. No
// truth, no noise.
Scenario SetScenario(const MeasurementSet& set);

// The scenarios whose traced lines are the set's lines of position, with the
// index of the line to keep: a pair set's time line (0) and frequency line
// (1), those it has; a set of epochs, the line of epochs 0 and k for every
// k >= 1 (line 0 of a scenario of epochs 0, k, k).
struct LineSource {
  Scenario scenario;
  int line = 0;
  std::string label;
};
std::vector<LineSource> SetLineSources(const MeasurementSet& set);

}  // namespace tuka_tool
