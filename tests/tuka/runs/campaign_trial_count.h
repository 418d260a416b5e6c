// The trials of the campaign Monte Carlo checks: all of them in optimised
// builds, a quarter under sanitizers and in Debug builds
// (TUKA_TEST_TRIAL_DIVISOR, set by the build).
#pragma once

#include <cmath>
#include <cstdint>

namespace tuka_tool {

// `full` trials divided down for this build.
constexpr std::uint64_t CampaignTestTrials(std::uint64_t full) {
  return full / TUKA_TEST_TRIAL_DIVISOR;
}

// A band on the share inside the 95 % ellipse, derived for `full` trials,
// widened for this build's count: the binomial standard error grows as one
// over the square root of the trials, so the band stays as many of them wide.
inline double CampaignTestBand(double fullBand) {
  return fullBand * std::sqrt(static_cast<double>(TUKA_TEST_TRIAL_DIVISOR));
}

}  // namespace tuka_tool
