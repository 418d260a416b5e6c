// Monte Carlo trials of a fix: exact measurements simulated from the
// scenario's truth, perturbed with seeded Gaussian noise, and fixed with the
// shipped export, on several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "DLL_TUKA.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct TrialOutcome {
  bool hasCandidate = false;  // the export gave at least one finite candidate
  GeoPoint nearest{};         // the candidate nearest the truth
  double east = 0.0;          // m, its offset from the truth in the east-north plane there
  double north = 0.0;         // m
};

// Called on the calling thread now and then with the number of trials done.
using TrialProgress = std::function<void(std::uint64_t done)>;

// `exact` holds the noise-free measurements (Simulate of the scenario
// without its noise) and its truth. Trial i perturbs a copy with
// PerturbScenario (the station's measurements included), its generator
// seeded with TrialSeed(noise.seed, i), and fixes it. `threads` workers (at
// least 1) each take the next undone trial; the outcomes are gathered by
// index, so they do not depend on `threads`. An exception of a worker is
// rethrown here once all have stopped.
std::vector<TrialOutcome> RunTrials(const Scenario& exact, const NoiseSettings& noise,
                                    std::uint64_t trials, unsigned threads,
                                    const TrialProgress& progress = nullptr);

}  // namespace tuka_tool
