// The seed of one Monte Carlo trial's generator, from the scenario's seed and
// the trial's index: each trial draws the same numbers however the trials
// are spread over threads.
#pragma once

#include <cstdint>

namespace tuka_tool {

// SplitMix64's finaliser over seed and index, so that neighbouring indices
// and seeds give unrelated streams.
std::uint64_t TrialSeed(std::uint64_t seed, std::uint64_t trial);

}  // namespace tuka_tool
