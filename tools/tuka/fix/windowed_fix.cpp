/*
 * Runs a fix in two given boxes. Each set-up wraps its two line traces and its refinement as
 * callables, and tuka::RunFixFrame fills the result through them. RunFixFor turns a window choice
 * into boxes first, except for the specified window, which goes to RunFix.
 */
#include "fix/windowed_fix.h"

#include <cstdint>

#include "fix/windowed_trace.h"
#include "fix_frame.h"
#include "hand_over_line.h"
#include "refine_fix.h"

namespace tuka_tool {
namespace {

FixResult FixInWindows(const TwoSatelliteMeasurements& m, const ScenarioWindows& windows) {
  const auto traceTime = [&](LinePoint** points, std::int32_t* count) {
    tuka::HandOverLine(TraceTimeDifferenceIn(m, windows.lineA), points, count);
  };
  const auto traceFrequency = [&](LinePoint** points, std::int32_t* count) {
    tuka::HandOverLine(TraceFrequencyDifferenceIn(m, windows.lineB), points, count);
  };
  // Refinement works on the candidate in place from the measurements alone; it is given no window,
  // so the boxes bound the traces and not the refined point.
  const auto refine = [&](GeoPoint& candidate) {
    tuka::RefineTwoStarFix(m.sat1, m.sat2, m.refStation, m.tdoaTarget, m.fdoaTarget, m.tdoaRef,
                           m.fdoaRef, m.freqTarget, m.freqRef, candidate);
  };
  FixResult result;
  tuka::RunFixFrame(traceTime, traceFrequency, refine, result);
  return result;
}

// Both lines start from epoch 0: s0 pairs with s1 in line A's box and with s2 in line B's, each
// with its own frequency difference. The refinement then takes all three epochs together.
FixResult FixInWindows(const OneSatelliteMeasurements& m, const ScenarioWindows& windows) {
  const auto traceEpochs01 = [&](LinePoint** points, std::int32_t* count) {
    tuka::HandOverLine(TraceSingleSatelliteIn(m.s0, m.s1, m.fdoa01, m.freq, windows.lineA), points,
                       count);
  };
  const auto traceEpochs02 = [&](LinePoint** points, std::int32_t* count) {
    tuka::HandOverLine(TraceSingleSatelliteIn(m.s0, m.s2, m.fdoa02, m.freq, windows.lineB), points,
                       count);
  };
  const auto refine = [&](GeoPoint& candidate) {
    tuka::RefineSingleStarFix(m.s0, m.s1, m.s2, m.fdoa01, m.fdoa02, m.freq, candidate);
  };
  FixResult result;
  tuka::RunFixFrame(traceEpochs01, traceEpochs02, refine, result);
  return result;
}

}  // namespace

FixOutcome RunFixInWindows(const Scenario& scenario, const ScenarioWindows& windows) {
  FixOutcome outcome;
  outcome.box = windows.lineB;
  // The visit picks the FixInWindows overload from the set-up the scenario holds.
  outcome.result =
      std::visit([&windows](const auto& m) { return FixInWindows(m, windows); }, scenario.setup);
  return outcome;
}

FixOutcome RunFixFor(const Scenario& scenario, const WindowChoice& choice) {
  FixOutcome outcome = choice.mode == WindowMode::Specified
                           ? RunFix(scenario)
                           : RunFixInWindows(scenario, WindowsFor(scenario, choice));
  // Set last because RunFixInWindows leaves `window` at its default, which would report an auto or
  // half-width fix as specified.
  outcome.window = choice;
  return outcome;
}

}  // namespace tuka_tool
