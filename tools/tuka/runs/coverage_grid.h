// Coverage of a scenario's geometry: over a grid of emitter positions that
// every satellite sees, fix each emitter from its exact simulated
// measurements in the specified window and in the auto window, and say
// whether the fix finds it.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "DLL_TUKA.h"
#include "fix/run_fix.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// A candidate this close to the emitter has recovered it.
inline constexpr double RECOVERED_WITHIN_M = 1000.0;
// A recovered emitter is ambiguous when the fix's other candidate is a
// different point (beyond RECOVERED_WITHIN_M) that solves the measurements
// as well (FitsMeasurements) and lies within this distance of the emitter:
// about the footprint of a spot beam, so that where the uplink must come
// from does not rule it out. A second solution farther away is reported,
// but an operator can usually tell it from the emitter by where it lies.
inline constexpr double AMBIGUOUS_WITHIN_M = 1000.0e3;

enum class Recovery { NotRecovered, Recovered, Ambiguous };

// How `fix` fares for an emitter at `emitter`; `solves(candidate)` says
// whether a candidate solves the measurements.
Recovery ClassifyFix(const FixOutcome& fix, const GeoPoint& emitter,
                     const std::function<bool(const GeoPoint&)>& solves);

struct CoverageSite {
  GeoPoint emitter{};
  Recovery specified = Recovery::NotRecovered;
  Recovery automatic = Recovery::NotRecovered;
  // m: the predicted CEP95 of the fix at the emitter, where the scenario
  // gives noise and the auto window recovers it; NaN elsewhere.
  double cep95 = std::nan("");
};

// The grid of emitters at height 0 every `step_deg` degrees, at latitudes
// -90 + step_deg / 2, ... and longitudes -180 + step_deg / 2, ..., that every
// satellite of the scenario sees above the horizon. In ascending latitude,
// then longitude.
std::vector<GeoPoint> CoverageEmitters(const Scenario& scenario, double step_deg);

// Called on the calling thread with the number of emitters done and the
// total, now and then while the fixes run.
using CoverageProgress = std::function<void(std::size_t done, std::size_t total)>;

// Fixes every emitter of CoverageEmitters(scenario, step_deg), with
// measurements simulated without noise (the station's own measurements as
// given, or modelled), in the specified window (through the exports) and in
// the scenario's auto window, on `threads` threads; with the scenario's
// noise, the predicted CEP95 of each emitter the auto window recovers. Each site's result
// depends on its emitter alone, so the sites, in CoverageEmitters' order,
// are the same for any thread count. Throws InputError when the satellites
// see no common region.
std::vector<CoverageSite> RunCoverage(const Scenario& scenario, double step_deg, unsigned threads,
                                      const CoverageProgress& progress = {});

}  // namespace tuka_tool
