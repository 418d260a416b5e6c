// The two lines of position of a scenario, traced with the line exports that
// its fix uses, with the same records and measurements.
#pragma once

#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct TracedLine {
  std::string label;       // what the line is, for tables and legends
  std::string exportName;  // the line export that traced it
  double latitudeStep;     // degrees between scanned latitudes
  SearchBox box{};
  std::vector<LinePoint> samples;  // ascending latitude, as returned
};

// Line `index` (0 or 1) of the set-up, as TraceScenarioLines describes it:
// label, export and latitude step, with no window or samples yet.
TracedLine DescribedLine(const TwoSatelliteMeasurements& setup, int index);
TracedLine DescribedLine(const OneSatelliteMeasurements& setup, int index);

// Two satellites: the time-difference line (TwoStar_SCX) and the
// frequency-difference line (TwoStar_PCX). One satellite: the lines of epochs
// 0-1 and 0-2 (SingleStar_PCX).
std::vector<TracedLine> TraceScenarioLines(const Scenario& scenario);

}  // namespace tuka_tool
