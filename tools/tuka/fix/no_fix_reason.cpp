/*
 * Walks from the broadest cause of a missing fix to the narrowest and returns the first that
 * holds, with advice to match. ExplainNoFix works on what the fix left behind: its lines with
 * their windows and samples, and the checks of its candidates. The order carries meaning, since
 * later reasons assume the earlier ones are ruled out; "do not cross" is reached only when both
 * lines run through visible ground and no candidate was rejected.
 */
#include "fix/no_fix_reason.h"

#include <cmath>
#include <vector>

#include "fix/run_fix.h"
#include "fix/scenario_windows.h"
#include "fix/visible_region.h"
#include "fix/window_contains.h"
#include "io/format_text.h"

namespace tuka_tool {
namespace {

const char* const kCheckMeasurements =
    "check the measurements' signs and units (docs/conventions.md) and the satellites' states";

std::string BoxText(const SearchBox& box) {
  return Format("lat %.2f to %.2f, lon %.2f to %.2f", box.latMin, box.latMax, box.lonMin,
                box.lonMax);
}

// Samples of `line` at which every satellite is above the horizon.
std::size_t VisibleSamples(const TracedLine& line, const std::vector<tuka::EcefPoint>& satellites) {
  // A sample has one latitude and up to two longitudes, with -1.0 in lon2 standing for no second
  // one. The two points are tested apart, so a sample can add 0, 1 or 2 to the count. Heights are
  // taken as 0, on the ellipsoid.
  std::size_t visible = 0;
  for (const LinePoint& s : line.samples) {
    if (SeenByAll(satellites, GeoPoint{s.lon1, s.lat, 0.0})) ++visible;
    if (s.lon2 != -1.0 && SeenByAll(satellites, GeoPoint{s.lon2, s.lat, 0.0})) ++visible;
  }
  return visible;
}

// Under the auto window the whole visible region was already scanned, so widening cannot help and
// the advice turns to the measurements.
std::string WiderWindow(const WindowChoice& window) {
  return window.mode == WindowMode::Auto
             ? kCheckMeasurements
             : "--window auto scans the whole region the satellites see above the horizon";
}

}  // namespace

std::optional<NoFixReason> ExplainNoFix(const Scenario& scenario, const FixOutcome& fix) {
  // Candidates that failed their checks were overwritten by CheckCandidates, so this also lets
  // through a fix whose crossings were all rejected.
  if (IsCandidate(fix.result.fix1) || IsCandidate(fix.result.fix2)) return std::nullopt;
  const std::vector<tuka::EcefPoint> satellites = ObservingPositions(scenario);
  if (!VisibleRegionBox(satellites)) {
    return NoFixReason{"the satellites see no point of the Earth in common above the horizon",
                       "check the satellites' states (Earth-fixed, metres and metres per second)"};
  }
  const std::vector<TracedLine>& lines = fix.lines;  // the lines the fix traced
  if (scenario.truth && !SeenByAll(satellites, *scenario.truth)) {
    return NoFixReason{Format("the emitter (truth at lat %.2f, lon %.2f) lies where a satellite is "
                              "below the horizon",
                              scenario.truth->lat, scenario.truth->lon),
                       "check the truth and the satellites' states"};
  }
  // The auto window is left out because it covers the region the satellites see, and the test
  // above has shown that the truth lies in it.
  if (scenario.truth && fix.window.mode != WindowMode::Auto) {
    for (const TracedLine& line : lines) {
      // Each line has its own window; the truth has to lie in both for the lines to be traced
      // through it.
      if (!WindowContains(line.box, *scenario.truth)) {
        return NoFixReason{
            Format("the emitter (truth at lat %.2f, lon %.2f) lies outside the scanned window, ",
                   scenario.truth->lat, scenario.truth->lon) +
                BoxText(line.box),
            WiderWindow(fix.window)};
      }
    }
  }
  // This needs an outcome whose lines carry samples. One from the short route of
  // RunFixForCandidates has empty lines and would be reported here as missing the window.
  for (const TracedLine& line : lines) {
    if (line.samples.empty()) {
      return NoFixReason{"the " + line.label + " line does not pass through the scanned window, " +
                             BoxText(line.box),
                         WiderWindow(fix.window)};
    }
  }
  for (const TracedLine& line : lines) {
    if (VisibleSamples(line, satellites) == 0) {
      return NoFixReason{
          "the " + line.label + " line runs only where a satellite is below the horizon",
          kCheckMeasurements};
    }
  }
  const std::vector<CandidateCheck> rejected = RejectedCandidates(fix);
  if (!rejected.empty()) {
    std::string why = "every candidate failed its checks:";
    for (const CandidateCheck& check : rejected) {
      // The address comparison finds the first entry, so the loop has to run by reference; a copy
      // would never match and would start the list with a semicolon.
      why += (&check == &rejected.front() ? " " : "; ") + check.name + " " + check.reason;
    }
    bool grazing = true;
    for (const CandidateCheck& check : rejected) {
      // Matches the opening words of the reason text, so rewording that reason in the candidate
      // check silently turns this advice off. One rejection of another kind is enough to fall
      // through to the general advice, since a different window or input might then help.
      grazing = grazing && check.reason.rfind("the lines graze", 0) == 0;
    }
    if (grazing) {
      return NoFixReason{why,
                         "the two lines run almost together there, so no fix can place the "
                         "emitter along them: measure through another pair of satellites, or "
                         "fuse several sets in a campaign"};
    }
    return NoFixReason{
        why, WiderWindow(fix.window) + "; `tuka lines FILE --svg lines.svg` draws the two lines"};
  }
  return NoFixReason{
      "the two lines do not cross in the scanned window, " + BoxText(fix.box),
      WiderWindow(fix.window) + "; `tuka lines FILE --svg lines.svg` draws the two lines"};
}

}  // namespace tuka_tool
