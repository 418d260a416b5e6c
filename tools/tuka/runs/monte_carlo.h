// Monte Carlo trials of a fix: exact measurements simulated from the
// scenario's truth, perturbed with seeded Gaussian noise, and fixed with the
// shipped export, on several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "DLL_TUKA.h"
#include "fix/window_choice.h"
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

// Trials run and handed over together: enough to keep every worker busy,
// few enough that a run of any length holds little in memory.
inline constexpr std::uint64_t TRIAL_BLOCK = 65536;

// Receives the outcomes of trials first .. first + block.size() - 1.
using TrialBlockConsumer =
    std::function<void(std::uint64_t first, const std::vector<TrialOutcome>& block)>;

// `exact` holds the noise-free measurements (Simulate of the scenario
// without its noise) and its truth. Trial i perturbs a copy with
// PerturbScenario (the station's measurements included), its generator
// seeded with TrialSeed(noise.seed, i), and fixes it in `window`
// (RunFixFor). The trials run TRIAL_BLOCK at a time; `threads` workers (at
// least 1) each take the next undone trial of the block, and `consume` gets
// each block on the calling thread, in trial order, so nothing depends on
// `threads`. An exception of a worker is rethrown here once all have stopped.
void RunTrialsInBlocks(const Scenario& exact, const NoiseSettings& noise,
                       const WindowChoice& window, std::uint64_t trials, unsigned threads,
                       const TrialBlockConsumer& consume, const TrialProgress& progress = nullptr);

// Every outcome of RunTrialsInBlocks, by index, for runs small enough to
// hold.
std::vector<TrialOutcome> RunTrials(const Scenario& exact, const NoiseSettings& noise,
                                    const WindowChoice& window, std::uint64_t trials,
                                    unsigned threads, const TrialProgress& progress = nullptr);

}  // namespace tuka_tool
