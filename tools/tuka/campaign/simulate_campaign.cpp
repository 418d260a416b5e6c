/*
 * Turns a campaign into simulated measurements. SimulateCampaign copies its input, overwrites the
 * measured values with exact model values and returns there if it has no seed. With a seed, one
 * generator runs first through the measurement noise of the sets and then through the errors of
 * the sources, so a change in the order or number of draws changes the later values for the same
 * seed. Two maps carry draws from set to set, which is how sets of one channel group, or sets
 * naming one reference, come to share an error. Source errors are found from the unchanged input
 * and written only into the copy.
 */
#include "campaign/simulate_campaign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "campaign/error_loads.h"
#include "campaign/fusion_rows.h"
#include "geodetic_conversion.h"
#include "measurement_models.h"
#include "random/gaussian_noise.h"

namespace tuka_tool {
namespace {

// Exact values, the station's at its own model value.
void FillExact(const tuka::EcefPoint& x, MeasurementSet& set) {
  if (set.kind == SetKind::Epochs) {
    // A state at rest adds no Doppler of its own, so the difference below leaves only the part of
    // the epoch's satellite.
    const SatState still{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (Epoch& e : set.epochs.epochs) {
      e.doppler = tuka::DopplerDifference(x, still, e.state, set.epochs.freq);
      e.measured = true;
    }
    return;
  }
  PairSet& p = set.pair;
  const tuka::EcefPoint r = tuka::GeodeticToEcef(p.refStation);
  const tuka::EcefPoint p1 = tuka::PositionOf(p.sat1);
  const tuka::EcefPoint p2 = tuka::PositionOf(p.sat2);
  if (p.tdoa) {
    // Range differences in metres over the speed of light give seconds: 299.792458 m is 1
    // microsecond. Station and emitter use the same order of satellites, so their signs agree.
    p.tdoa->ref = tuka::RangeDifference(r, p1, p2) / tuka::LIGHT_SPEED;
    p.tdoa->target = tuka::RangeDifference(x, p1, p2) / tuka::LIGHT_SPEED;
    p.tdoa->measured = true;
  }
  if (p.fdoa) {
    p.fdoa->ref = tuka::DopplerDifference(r, p.sat1, p.sat2, p.freqRef);
    p.fdoa->target = tuka::DopplerDifference(x, p.sat1, p.sat2, p.freqTarget);
    p.fdoa->measured = true;
  }
}

// The common channel's errors of a group of pairs, drawn once for the group:
// tdoa target and ref, fdoa target and ref.
using ChannelDraw = std::array<double, 4>;

void AddMeasurementNoise(MeasurementSet& set, std::map<int, ChannelDraw>& channels,
                         std::map<std::string, double>& references, GaussianNoise& draws) {
  if (set.kind == SetKind::Epochs) {
    for (Epoch& e : set.epochs.epochs) e.doppler += NextGaussian(draws, e.sigma);
    return;
  }
  const CommonChannel& k = set.pair.common;
  ChannelDraw common{};
  // A negative group means none: `common` then stays zero and nothing is stored in the map.
  if (set.pair.channelGroup >= 0) {
    const auto [at, added] = channels.emplace(set.pair.channelGroup, ChannelDraw{});
    // Only the first set of a group draws, with its own deviations; later sets of the group reuse
    // those four values. A braced list is evaluated left to right, which fixes the order of the
    // draws.
    if (added) {
      at->second = {NextGaussian(draws, k.tdoaSigma), NextGaussian(draws, k.tdoaSigmaRef),
                    NextGaussian(draws, k.fdoaSigma), NextGaussian(draws, k.fdoaSigmaRef)};
    }
    common = at->second;
  }
  const double shared[2][2] = {{k.tdoaSigma, k.tdoaSigmaRef}, {k.fdoaSigma, k.fdoaSigmaRef}};
  std::optional<CalibratedDifference>* both[2] = {&set.pair.tdoa, &set.pair.fdoa};
  // Kind 0 is TDOA and 1 is FDOA, so 2 * kind is the target's place in ChannelDraw and 2 * kind +
  // 1 the reference's.
  for (int kind = 0; kind < 2; ++kind) {
    std::optional<CalibratedDifference>& d = *both[kind];
    if (!d) continue;
    // The pair's own part: what its deviation holds beside the common channel's.
    auto own = [](double sigma, double part) { return std::sqrt(sigma * sigma - part * part); };
    // Variances add, so the two parts together have the full deviation: with sigma 5 and a common
    // part of 3, the own part is sqrt(25 - 9) = 4. The common part must not exceed sigma, or the
    // root is NaN.
    d->target += common[2 * kind] + NextGaussian(draws, own(d->sigma, shared[kind][0]));
    if (d->refId.empty()) {
      d->ref += common[2 * kind + 1] + NextGaussian(draws, own(d->sigmaRef, shared[kind][1]));
      continue;
    }
    // One reference measurement for every set that names it.
    const auto [at, added] = references.emplace(d->refId, 0.0);
    // The first set naming the reference sets its error, with that set's sigmaRef; later ones add
    // the same value and take no draw.
    if (added) at->second = NextGaussian(draws, d->sigmaRef);
    d->ref += at->second;
  }
}

// The error of every distinct source, drawn once from its loads: its own
// error, then the draws its ephemeris shares, one chain per ephemeris in the
// order of its instants (u_j = rho u_{j-1} + sqrt(1 - rho^2) w_j).
std::vector<SatState> SourceErrors(const std::vector<ErrorSource>& sources, GaussianNoise& draws) {
  std::vector<Load> total(sources.size(), Load{});
  for (std::size_t s = 0; s < sources.size(); ++s) {
    for (const Load& l : OwnLoads(sources[s])) {
      // One draw scales all six components of a load, which keeps them correlated; separate loads
      // get independent draws.
      const double z = NextGaussian(draws, 1.0);
      for (int c = 0; c < 6; ++c) total[s][c] += z * l[c];
    }
  }
  std::map<std::string, std::vector<int>> byName;
  for (std::size_t s = 0; s < sources.size(); ++s) {
    if (SharesItsError(sources[s])) byName[sources[s].error.source].push_back(static_cast<int>(s));
  }
  for (auto& [name, members] : byName) {
    // The correlation depends on the time since the previous member, so members must be in time
    // order. The stable sort keeps equal instants in source order, and with them the order of
    // draws.
    std::stable_sort(members.begin(), members.end(),
                     [&](int a, int b) { return sources[a].instant_s < sources[b].instant_s; });
    std::array<double, 6> u{};
    for (std::size_t k = 0; k < members.size(); ++k) {
      const ErrorSource& source = sources[members[k]];
      const double rho =
          k == 0
              ? 0.0
              : DrawCorrelation(source.error, source.instant_s - sources[members[k - 1]].instant_s);
      // The first member has rho 0 and so starts with deviation 1. With rho 0.6 the fresh part is
      // 0.8, and 0.36 + 0.64 keeps the variance at 1. With rho 1 the previous draws are reused as
      // they are and the generator does not advance.
      if (k == 0 || rho < 1.0) {
        const double fresh = std::sqrt(std::max(0.0, 1.0 - rho * rho));
        for (double& v : u) v = rho * v + NextGaussian(draws, fresh);
      }
      const std::array<Load, 6> loads = SharedLoads(source);
      for (int j = 0; j < 6; ++j) {
        for (int c = 0; c < 6; ++c) total[members[k]][c] += u[j] * loads[j][c];
      }
    }
  }
  std::vector<SatState> errors;
  for (const Load& t : total) errors.push_back({t[0], t[1], t[2], t[3], t[4], t[5]});
  return errors;
}

SatState Offset(const SatState& s, const SatState& e) {
  return {s.x + e.x, s.y + e.y, s.z + e.z, s.vx + e.vx, s.vy + e.vy, s.vz + e.vz};
}

// `setSources` gives, for each set, indices into the source list: one per epoch in epoch order, or
// first satellite, second satellite and station for a pair. Sets that hold the same index get the
// same error.
void AddSourceNoise(const Campaign& truth, Campaign& out, GaussianNoise& draws) {
  const FusionProblem problem = BuildFusionProblem(truth);
  const std::vector<SatState> errors = SourceErrors(problem.sources, draws);
  for (std::size_t i = 0; i < truth.sets.size(); ++i) {
    std::vector<const SatState*> errorOf;
    for (int s : problem.setSources[i]) errorOf.push_back(&errors[s]);
    MeasurementSet& set = out.sets[i];
    if (set.kind == SetKind::Epochs) {
      for (std::size_t k = 0; k < set.epochs.epochs.size(); ++k) {
        set.epochs.epochs[k].state = Offset(set.epochs.epochs[k].state, *errorOf[k]);
      }
      continue;
    }
    set.pair.sat1 = Offset(set.pair.sat1, *errorOf[0]);
    set.pair.sat2 = Offset(set.pair.sat2, *errorOf[1]);
    const tuka::EcefPoint r = tuka::GeodeticToEcef(set.pair.refStation);
    const SatState& e = *errorOf[2];
    // A station without an error is left as given, since a round trip through Earth-fixed
    // coordinates could alter its last digits.
    if (e.x != 0.0 || e.y != 0.0 || e.z != 0.0) {
      set.pair.refStation = tuka::EcefToGeodetic({r.x + e.x, r.y + e.y, r.z + e.z});
    }
  }
}

}  // namespace

Campaign SimulateCampaign(const Campaign& campaign, std::optional<std::uint64_t> seed) {
  Campaign out = campaign;
  const tuka::EcefPoint x = tuka::GeodeticToEcef(*campaign.truth);
  // This must come before AddSourceNoise: the values follow from the true states, which that step
  // then shifts in the copy. A set with a reference index is simulated from that reference's known
  // position instead of the campaign's truth.
  for (MeasurementSet& set : out.sets) {
    FillExact(
        set.reference < 0 ? x : tuka::GeodeticToEcef(campaign.references[set.reference].position),
        set);
  }
  const std::optional<std::uint64_t> noiseSeed = seed ? seed : campaign.noiseSeed;
  if (!noiseSeed) return out;
  GaussianNoise draws = MakeGaussianNoise(*noiseSeed);
  std::map<int, ChannelDraw> channels;
  std::map<std::string, double> references;
  for (MeasurementSet& set : out.sets) AddMeasurementNoise(set, channels, references, draws);
  AddSourceNoise(campaign, out, draws);
  return out;
}

}  // namespace tuka_tool
