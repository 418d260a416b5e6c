// A line of position as the tool reports and draws it: what it is, the
// window it was traced in and its samples.
#pragma once

#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct TracedLine {
  std::string label;       // what the line is, for tables and legends
  std::string exportName;  // the line export that traces it
  double latitudeStep;     // degrees between scanned latitudes
  SearchBox box{};
  std::vector<LinePoint> samples;  // ascending latitude, as returned
};

// Line `index` (0 or 1) of the set-up: label, export and latitude step, with
// no window or samples yet. Two satellites: the time-difference line
// (TwoStar_SCX), then the frequency-difference line (TwoStar_PCX). One
// satellite: the lines of epochs 0-1 and 0-2 (SingleStar_PCX).
TracedLine DescribedLine(const TwoSatelliteMeasurements& setup, int index);
TracedLine DescribedLine(const OneSatelliteMeasurements& setup, int index);

}  // namespace tuka_tool
