/*
 * Derives a trial's seed by steps that are one-to-one on 64 bits, so under one scenario seed
 * different trials get different values.
 */
#include "runs/trial_seed.h"

namespace tuka_tool {
namespace {

std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

}  // namespace

std::uint64_t TrialSeed(std::uint64_t seed, std::uint64_t trial) {
  return Mix(Mix(seed + 0x9e3779b97f4a7c15u) ^ (trial * 0x9e3779b97f4a7c15u + 1u));
}

}  // namespace tuka_tool
