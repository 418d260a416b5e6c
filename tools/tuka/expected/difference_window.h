// The tdoa and fdoa a measurement should find, from the scenario's
// geometry: for the emitter, the station's measurement carries the
// downlinks' and the equipment's part, which the emitter's signal shares
// through the same satellites and receivers, so that the emitter's value
// is the station's, less the station's modelled uplink value, plus the
// emitter's modelled uplink value somewhere in the satellites' common view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expected/common_view_ranges.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Sigmas of the station's measurement and of the ephemerides by which a
// range is widened: a Gaussian error passes 5 sigmas on one side with
// probability 2.9e-7, so that even at the range's extreme the window cuts
// off the true value less often than the measurement's own 5-sigma tests
// would notice it.
inline constexpr double WINDOW_SIGMAS = 5.0;

struct DifferenceWindow {
  ValueRange tdoa_s, fdoa_hz;  // in the output's conventions
  std::string source;          // one line: what set the window
  // The station's measured tdoa lies farther from its model than any
  // downlink can take it (said, not refused: equipment may explain it).
  std::vector<std::string> warnings;
};

// Two satellites with the station's measurements (tdoaRef, fdoaRef; their
// sigmas noise.tdoaRef, noise.fdoaRef): the emitter's window. The fdoa's
// is widened by the part of the downlinks' Doppler that differs between
// the two carriers, |freqTarget - freqRef| / c times the greatest
// range-rate difference over the common view (the receiver sees both
// satellites). Nothing for another set-up, or without a common view.
std::optional<DifferenceWindow> TargetWindow(const Scenario& scenario,
                                             const HeightSpan& heights = {});

// One satellite: the fdoa01 and fdoa02 that an emitter anywhere in view at
// the three epochs gives, widened by WINDOW_SIGMAS of the measurement
// (sigma_hz each) and of the ephemerides. Nothing for another set-up.
std::optional<std::vector<ValueRange>> EpochWindows(const Scenario& scenario, double sigma_hz,
                                                    const HeightSpan& heights = {});

}  // namespace tuka_tool
