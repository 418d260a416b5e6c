// The windows in which a scenario's two lines are traced, for each choice of
// window.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "earth_model.h"
#include "fix/window_choice.h"
#include "grid_value_bounds.h"
#include "longitude_grid.h"
#include "scan_window.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct ScenarioWindows {
  SearchBox lineA{};  // time difference, or epochs 0-1
  SearchBox lineB{};  // frequency difference, or epochs 0-2; the fix reports this one
};

// The satellite positions whose common view bounds an auto window: sat1 and
// sat2, or the one satellite at its three epochs.
std::vector<tuka::EcefPoint> ObservingPositions(const Scenario& scenario);

// The auto window of one set of satellite states, computed once for the
// many fixes of a run that share those satellites (the trials of a Monte
// Carlo run whose noise leaves the states alone, the sites of a coverage
// map), since finding it costs more than a fix in it.
// With the box, two satellites' lines can share their scans of it too
// (the grid, the parallels and bounds of the part of each residual that
// the measurements leave alone): a trace uses them when its satellites and
// carrier are the ones they were laid for, bit for bit, and gives the same
// samples either way.
struct SharedAutoWindow {
  std::vector<tuka::EcefPoint> positions;  // ObservingPositions of the scenario it was found for
  std::optional<SearchBox> box;            // VisibleRegionBox of them
  std::unique_ptr<const tuka::SharedWideScan> lineA;  // or nullptr
  std::unique_ptr<const tuka::SharedWideScan> lineB;
};

// `withScans`: lay the lines' shared scans too, worth their cost (a few
// fixes') when many fixes keep the satellites and carrier.
SharedAutoWindow ShareAutoWindow(const Scenario& scenario, bool withScans = false);

// Specified: the windows the exports lay, bit for bit (the sub-satellite
// points' means +-30, per line). HalfWidth: the same centres +-halfWidth,
// latitudes not clamped, as the exports do: a window past a pole scans
// points beyond it, which GeodeticToEcef places on the far meridian, so
// crossings there are real but reported doubled back (refinement brings
// them home). Auto: VisibleRegionBox of ObservingPositions, one window for
// both lines. Throws InputError when the satellites see no common region.
ScenarioWindows WindowsFor(const Scenario& scenario, const WindowChoice& choice);

// The windows the scenario's fix scans for `choice`, as the fix entries take
// them: the exports' own, their centres +-halfWidth, or the auto window
// (VisibleRegionBox of ObservingPositions, computed here once) given to both
// lines; with the specified and half-width choices, the boxes of
// WindowsFor. With `shared`, whose positions are the scenario's bit for bit,
// its box serves as the auto window, which is the same box; with other
// positions the window is found anew. Throws InputError when auto finds no
// common region, naming `file` unless it is empty.
tuka::FixScanWindows ScanWindowsFor(const Scenario& scenario, const WindowChoice& choice,
                                    const std::string& file = {},
                                    const SharedAutoWindow* shared = nullptr);

// Throws InputError naming `file` when `choice` is auto and the scenario's
// satellites see no common region, before any work is done.
void CheckWindowChoice(const std::string& file, const Scenario& scenario,
                       const WindowChoice& choice);

}  // namespace tuka_tool
