/*
 * Turns a window choice into the areas in which a scenario's two lines are scanned. The specified
 * and half-width choices centre a box on sub-satellite points, while auto takes the box of the
 * region every satellite sees. WindowsFor gives plain boxes and ScanWindowsFor gives what the fix
 * entries take; both get the auto box from AutoWindow, which throws when there is none.
 * ShareAutoWindow can be called once before a run of fixes, and its result is reused only while
 * the satellite positions stay identical.
 */
#include "fix/scenario_windows.h"

#include <cstring>

#include "fix/visible_region.h"
#include "geodetic_conversion.h"
#include "io/input_error.h"
#include "line_entries.h"
#include "line_scan_settings.h"
#include "line_window.h"
#include "scenario/scenario_satellites.h"

namespace tuka_tool {
namespace {

// Both scan settings share the exports' half-width.
static_assert(tuka::TIME_DIFFERENCE_SCAN.halfWidth == tuka::FREQUENCY_DIFFERENCE_SCAN.halfWidth,
              "one specified half-width");

const char* const NO_COMMON_VIEW =
    "--window auto: the satellites see no point of the Earth in common above the horizon; "
    "check their states, or scan the exports' window with --window specified";

SearchBox CentredWindow(const SatState& a, const SatState& b, double halfWidth_deg) {
  return tuka::LineWindow(tuka::SubSatellitePoint(a), tuka::SubSatellitePoint(b), halfWidth_deg);
}

// Both lines of two satellites share one window; each line of one satellite
// is centred on its own pair of epochs.
ScenarioWindows CentredWindows(const TwoSatelliteMeasurements& m, double halfWidth_deg) {
  const SearchBox box = CentredWindow(m.sat1, m.sat2, halfWidth_deg);
  return {box, box};
}

ScenarioWindows CentredWindows(const OneSatelliteMeasurements& m, double halfWidth) {
  return {CentredWindow(m.s0, m.s1, halfWidth), CentredWindow(m.s0, m.s2, halfWidth)};
}

// Compares bytes, not values, so 0.0 and -0.0 count as different; a mismatch only makes AutoWindow
// search again. The empty test keeps memcmp from being given the null pointer that data() may
// return for an empty vector.
bool SamePositions(const std::vector<tuka::EcefPoint>& a, const std::vector<tuka::EcefPoint>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(tuka::EcefPoint)) == 0);
}

// The auto window: the box of the region every satellite sees, `shared`'s
// when it was found for these very positions.
// With `scans`, the shared scans when the box is the shared one (each is
// used only where it fits its trace).
SearchBox AutoWindow(const Scenario& scenario, const std::string& file,
                     const SharedAutoWindow* shared = nullptr,
                     const SharedAutoWindow** scans = nullptr) {
  std::vector<tuka::EcefPoint> positions = ObservingPositions(scenario);
  const bool same = shared != nullptr && SamePositions(positions, shared->positions);
  // A shared result without a box is an answer too: it leads to the throw below with no second
  // search.
  const std::optional<SearchBox> region = same ? shared->box : VisibleRegionBox(positions);
  if (!region) {
    throw InputError(file.empty() ? NO_COMMON_VIEW : file + ": " + NO_COMMON_VIEW);
  }
  // Null on a mismatch, so that scans laid for other positions do not reach the caller.
  if (scans != nullptr) *scans = same ? shared : nullptr;
  return *region;
}

}  // namespace

std::vector<tuka::EcefPoint> ObservingPositions(const Scenario& scenario) {
  std::vector<tuka::EcefPoint> positions;
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) {
    positions.push_back(tuka::PositionOf(SatelliteState(scenario, k)));
  }
  return positions;
}

SharedAutoWindow ShareAutoWindow(const Scenario& scenario, bool withScans) {
  SharedAutoWindow shared;
  shared.positions = ObservingPositions(scenario);
  shared.box = VisibleRegionBox(shared.positions);
  const auto* m = std::get_if<TwoSatelliteMeasurements>(&scenario.setup);
  // A one-satellite set-up leaves m null and gets no shared scans. A missing box is not an error
  // here; AutoWindow reports it when the window is asked for.
  if (withScans && shared.box && m != nullptr) {
    shared.lineA = tuka::ShareTimeDifferenceScan(m->sat1, m->sat2, *shared.box);
    shared.lineB = tuka::ShareFrequencyDifferenceScan(m->sat1, m->sat2, m->freqTarget, *shared.box);
  }
  return shared;
}

void CheckWindowChoice(const std::string& file, const Scenario& scenario,
                       const WindowChoice& choice) {
  // The box is discarded: the call is made for its throw.
  if (choice.mode == WindowMode::Auto) AutoWindow(scenario, file);
}

tuka::FixScanWindows ScanWindowsFor(const Scenario& scenario, const WindowChoice& choice,
                                    const std::string& file, const SharedAutoWindow* shared) {
  switch (choice.mode) {
    case WindowMode::Specified:
      break;
    case WindowMode::HalfWidth: {
      const tuka::ScanWindow centred{tuka::ScanWindowKind::HalfWidth, choice.halfWidth, {}};
      return {centred, centred};
    }
    case WindowMode::Auto: {
      const SharedAutoWindow* scans = nullptr;
      const SearchBox box = AutoWindow(scenario, file, shared, &scans);
      tuka::ScanWindow lineA{tuka::ScanWindowKind::Given, 0.0, box};
      // Copied before a shared scan is attached, so each line gets only its own.
      tuka::ScanWindow lineB = lineA;
      if (scans != nullptr) {
        // Plain pointers: `shared` keeps ownership and must outlive the returned windows. They are
        // null when ShareAutoWindow laid no scans.
        lineA.shared = scans->lineA.get();
        lineB.shared = scans->lineB.get();
      }
      return {lineA, lineB};
    }
  }
  return tuka::SPECIFIED_FIX_WINDOWS;
}

ScenarioWindows WindowsFor(const Scenario& scenario, const WindowChoice& choice) {
  if (choice.mode == WindowMode::Auto) {
    const SearchBox region = AutoWindow(scenario, {});
    return {region, region};
  }
  // The specified window ignores choice.halfWidth. The time-difference constant serves both lines
  // because the static_assert above holds the two settings equal.
  const double halfWidth = choice.mode == WindowMode::Specified
                               ? tuka::TIME_DIFFERENCE_SCAN.halfWidth
                               : choice.halfWidth;
  return std::visit([halfWidth](const auto& m) { return CentredWindows(m, halfWidth); },
                    scenario.setup);
}

}  // namespace tuka_tool
