/*
 * Checks every set's geometry before any solving and throws InputError at the first failure, so a
 * normal return means no check objected. Each check returns a reason only when it fails, and the
 * reason is joined to the path of the field at fault.
 */
#include "campaign/degenerate_sets.h"

#include <cmath>

#include "fix/degenerate_setup.h"
#include "io/input_error.h"

namespace tuka_tool {
namespace {

[[noreturn]] void Refuse(const std::string& file, const std::string& field,
                         const std::string& why) {
  throw InputError(file + ": field \"" + field + "\": " + why);
}

void CheckPair(const PairSet& p, const std::string& prefix, const std::string& file) {
  // The satellites are tested against each other before the station is tested against either, so a
  // bad pair is reported under sat2 even when the station is hidden too.
  if (const auto why = CoincidentSatellites(p.sat1, p.sat2)) Refuse(file, prefix + "sat2", *why);
  if (const auto why = NoCommonView(p.sat1, p.sat2)) Refuse(file, prefix + "sat2", *why);
  if (const auto why = StationHidden(p.refStation, p.sat1, "sat1")) {
    Refuse(file, prefix + "refStation", *why);
  }
  if (const auto why = StationHidden(p.refStation, p.sat2, "sat2")) {
    Refuse(file, prefix + "refStation", *why);
  }
}

void CheckEpochs(const EpochSet& set, const std::string& prefix, const std::string& file) {
  // Compares each two epochs once and blames the later: epochs 0 and 2 of set 1 give
  // "sets[1].epochs[2].state", with epochs[0] named in the reason.
  for (std::size_t j = 1; j < set.epochs.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      // The noisier epoch of the two sets the deviation they are judged by.
      const double sigma = std::fmax(set.epochs[i].sigma, set.epochs[j].sigma);
      if (const auto why =
              EpochsTooClose(set.epochs[i].state, set.epochs[j].state, set.freq, sigma)) {
        Refuse(file, prefix + "epochs[" + std::to_string(j) + "].state",
               *why + " (epochs[" + std::to_string(i) + "])");
      }
    }
  }
}

}  // namespace

void RefuseDegenerateSets(const Campaign& campaign, const std::string& file) {
  for (std::size_t k = 0; k < campaign.sets.size(); ++k) {
    const MeasurementSet& set = campaign.sets[k];
    const std::string prefix = "sets[" + std::to_string(k) + "].";
    if (set.kind == SetKind::Pair) {
      CheckPair(set.pair, prefix, file);
    } else {
      CheckEpochs(set.epochs, prefix, file);
    }
  }
}

}  // namespace tuka_tool
