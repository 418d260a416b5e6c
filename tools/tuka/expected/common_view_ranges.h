// What the geometry alone allows a difference to be: the least and greatest
// range and range-rate differences between satellite states over every
// point of the Earth that all of them see, and the largest deviation of the
// fix's rows that the measurement and ephemeris errors cause there.
#pragma once

#include <optional>
#include <vector>

#include "scenario/scenario.h"

namespace tuka_tool {

struct ValueRange {
  double low = 0.0, high = 0.0;
};

// Heights above the ellipsoid an emitter (or a receiver) may stand at:
// from below the Dead Sea's shore (and the geoid's lowest, -106 m) to above
// the highest summit (8,849 m above a geoid 29 m below the ellipsoid there).
struct HeightSpan {
  double low_m = -500.0, high_m = 9000.0;
};

struct CommonViewRanges {
  // For each state k >= 1 of the scenario's list (sat2; or s1, s2), over
  // the points X at heights within the span that every state sees above
  // the horizon: |p_k - X| - |p_0 - X| (m) and the rate of that difference,
  // r_k' - r_0' (m/s, the rate at which each path grows). Each range holds
  // every such point: the grid's extremes widened by the most the function
  // can change between a point and its nearest grid node.
  std::vector<ValueRange> range_difference_m, rate_difference_m_s;
  // The largest standard deviation of the fix's rows 1 and 2 (two
  // satellites: m and Hz; one satellite: Hz and Hz) over those points, from
  // MeasurementCovariance with the given noise settings.
  double row_sigma[2] = {0.0, 0.0};
};

// Nothing when the states see no point of the Earth in common.
std::optional<CommonViewRanges> RangesOverCommonView(const Scenario& scenario,
                                                     const NoiseSettings& noise,
                                                     const HeightSpan& heights = {});

}  // namespace tuka_tool
