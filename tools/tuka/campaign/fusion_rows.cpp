/*
 * Turns a campaign's sets into the rows of one fit and evaluates each row's model.
 * BuildFusionProblem walks the sets once: Indices maps a set's states to entries of
 * problem.sources, and AddPairRows or AddEpochRows then appends rows that refer to those entries
 * by index. RowModel looks the indexed states up and hands them to RowModelOf, which RowSlopes
 * also calls with shifted copies of the states. Because rows hold indices, the sources must keep
 * their order once rows exist; WithoutRows therefore copies them whole and renumbers only the
 * carrier offsets.
 */
#include "campaign/fusion_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "geodetic_conversion.h"
#include "io/utc_instant.h"
#include "measurement_models.h"

namespace tuka_tool {
namespace {

// Every state of a set takes the set's deviations; only `error` differs from state to state.
ErrorSource SatelliteSource(const SatState& state, const SetDeviations& d, const StateError& error,
                            double instant_s) {
  return {false, state, d.position, d.velocity, error, instant_s};
}

// Sources by state and kind, found in one pass.
class SourceTable {
 public:
  // The vector must outlive the table and grow only through Index, because each index handed out
  // is the size the vector had when its source was added.
  explicit SourceTable(std::vector<ErrorSource>& sources) : sources_(sources) {}
  int Index(const ErrorSource& source) {
    std::array<std::uint64_t, 7> key{};
    const double values[] = {source.state.x,  source.state.y,  source.state.z,
                             source.state.vx, source.state.vy, source.state.vz};
    for (int c = 0; c < 6; ++c) {
      const double v = values[c] + 0.0;  // -0 and 0 are one value
      // Bit patterns give the hash whole integers to mix and make equality exact, so two states
      // that differ in the last bit stay two sources.
      std::memcpy(&key[c], &v, sizeof v);
    }
    // Keeps a station apart from a satellite state with the same position and zero velocity.
    key[6] = source.station ? 1 : 0;
    // The size is read before the push below, so it is the index the new source will get. For a
    // key already present, emplace changes nothing and the old index is returned.
    const auto [at, added] = index_.emplace(key, static_cast<int>(sources_.size()));
    if (added) sources_.push_back(source);
    return at->second;
  }

 private:
  struct KeyHash {
    std::size_t operator()(const std::array<std::uint64_t, 7>& k) const {
      std::uint64_t h = 1469598103934665603ULL;
      // Multiplication carries bits only upward, and round doubles have their set bits at the top;
      // adding v >> 29 brings those down into the low bits of the hash.
      for (std::uint64_t v : k) h = (h ^ v) * 1099511628211ULL + (v >> 29);
      return static_cast<std::size_t>(h);
    }
  };
  std::vector<ErrorSource>& sources_;
  std::unordered_map<std::array<std::uint64_t, 7>, int, KeyHash> index_;
};

// Text that does not parse gives 0, the same value as the J2000 instant itself. Sets read by
// ParseCampaign have had their instant checked already.
double SecondsOfInstant(const std::string& instant) {
  static const UtcInstant j2000 = MakeUtcInstant(2451545.0, 0.0);
  const std::optional<UtcInstant> t = ParseUtcInstant(instant);
  return t ? SecondsBetween(j2000, *t) : 0.0;
}

// Keeps the order of SetSources and its length: a state that occurs twice in a set gives the same
// index twice, so own[k] still belongs to epoch k.
std::vector<int> Indices(const MeasurementSet& set, SourceTable& table) {
  std::vector<int> out;
  for (const ErrorSource& s : SetSources(set)) out.push_back(table.Index(s));
  return out;
}

void MarkReference(const Campaign& c, const MeasurementSet& set, FusionRow& row) {
  // A negative index means the unknown emitter, and the row keeps its defaults.
  if (set.reference < 0) return;
  row.atReference = true;
  row.reference = tuka::GeodeticToEcef(c.references[set.reference].position);
}

int SharedReferenceIndex(const CalibratedDifference& d, std::map<std::string, int>& names,
                         FusionProblem& problem) {
  if (d.refId.empty()) return -1;
  // Numbers names in order of first use: "A" gets 0, "B" gets 1, and a later "A" gets 0 again
  // while the count stays 2. The count is read before it is raised, so it is both the next index
  // and the total.
  const auto [at, added] = names.emplace(d.refId, problem.sharedReferences);
  if (added) ++problem.sharedReferences;
  return at->second;
}

void AddPairRows(const Campaign& c, int index, const std::vector<int>& own,
                 std::map<std::string, int>& references, FusionProblem& problem) {
  const MeasurementSet& set = c.sets[index];
  const PairSet& p = set.pair;
  // One row object serves both differences. The frequency block overwrites each field the time
  // block set, so a field added to one block must be set in the other too, or the time value leaks
  // into the frequency row.
  FusionRow row;
  row.set = index;
  // These positions rely on the order in which SetSources returns a pair's sources.
  row.sat1 = own[0];
  row.sat2 = own[1];
  row.station = own[2];
  row.freqTarget = p.freqTarget;
  row.freqRef = p.freqRef;
  row.channelGroup = p.channelGroup;
  MarkReference(c, set, row);
  const CommonChannel& k = p.common;
  if (p.tdoa) {
    // Times are in seconds and the row is in metres, so deviations scale with c and variances with
    // its square: a sigma of 10 ns alone becomes about 3.0 m, a variance of about 9.0 m^2.
    const double c2 = tuka::LIGHT_SPEED * tuka::LIGHT_SPEED;
    row.kind = RowKind::TimeDifference;
    row.measured = (p.tdoa->target - p.tdoa->ref) * tuka::LIGHT_SPEED;
    row.variance = c2 * (p.tdoa->sigma * p.tdoa->sigma + p.tdoa->sigmaRef * p.tdoa->sigmaRef);
    row.commonVariance = c2 * (k.tdoaSigma * k.tdoaSigma + k.tdoaSigmaRef * k.tdoaSigmaRef);
    row.sharedReference = SharedReferenceIndex(*p.tdoa, references, problem);
    row.referenceVariance = c2 * p.tdoa->sigmaRef * p.tdoa->sigmaRef;
    problem.rows.push_back(row);
  }
  if (p.fdoa) {
    row.kind = RowKind::FrequencyDifference;
    row.measured = p.fdoa->target - p.fdoa->ref;
    // The variances of target and reference add, which takes their errors as independent:
    // deviations of 3 Hz and 4 Hz give 25 Hz^2.
    row.variance = p.fdoa->sigma * p.fdoa->sigma + p.fdoa->sigmaRef * p.fdoa->sigmaRef;
    row.commonVariance = k.fdoaSigma * k.fdoaSigma + k.fdoaSigmaRef * k.fdoaSigmaRef;
    row.sharedReference = SharedReferenceIndex(*p.fdoa, references, problem);
    row.referenceVariance = p.fdoa->sigmaRef * p.fdoa->sigmaRef;
    problem.rows.push_back(row);
  }
}

void AddEpochRows(const Campaign& c, int index, const std::vector<int>& own,
                  FusionProblem& problem) {
  const MeasurementSet& set = c.sets[index];
  // One number for the whole set, taken before the loop, so that all its epochs share a single
  // carrier offset.
  const int bias = problem.biasCount++;
  for (std::size_t k = 0; k < set.epochs.epochs.size(); ++k) {
    const Epoch& epoch = set.epochs.epochs[k];
    FusionRow row;
    row.kind = RowKind::EpochDoppler;
    row.set = index;
    row.epoch = static_cast<int>(k);
    row.sat1 = own[k];
    row.freqTarget = set.epochs.freq;
    row.measured = epoch.doppler;
    row.variance = epoch.sigma * epoch.sigma;
    row.bias = bias;
    MarkReference(c, set, row);
    problem.rows.push_back(row);
  }
}

}  // namespace

// AddPairRows and AddEpochRows pick sources by position in this list, so its order cannot change
// without them.
std::vector<ErrorSource> SetSources(const MeasurementSet& set) {
  const SetDeviations& d = set.deviations;
  const double t = SecondsOfInstant(set.instant);
  if (set.kind == SetKind::Epochs) {
    std::vector<ErrorSource> out;
    for (const Epoch& epoch : set.epochs.epochs) {
      out.push_back(SatelliteSource(epoch.state, d, epoch.stateError, t));
    }
    return out;
  }
  const tuka::EcefPoint r = tuka::GeodeticToEcef(set.pair.refStation);
  return {SatelliteSource(set.pair.sat1, d, set.pair.sat1Error, t),
          SatelliteSource(set.pair.sat2, d, set.pair.sat2Error, t),
          ErrorSource{true, SatState{r.x, r.y, r.z, 0.0, 0.0, 0.0}, d.station, 0.0, {}, t}};
}

FusionProblem BuildFusionProblem(const Campaign& campaign) {
  FusionProblem problem;
  problem.height = campaign.height;
  SourceTable table(problem.sources);
  std::map<std::string, int> references;
  for (std::size_t i = 0; i < campaign.sets.size(); ++i) {
    problem.setSources.push_back(Indices(campaign.sets[i], table));
    if (campaign.sets[i].kind == SetKind::Pair) {
      // The reference to setSources.back() stays valid during the call because neither row
      // function appends to setSources.
      AddPairRows(campaign, static_cast<int>(i), problem.setSources.back(), references, problem);
    } else {
      AddEpochRows(campaign, static_cast<int>(i), problem.setSources.back(), problem);
    }
  }
  return problem;
}

double RowModel(const FusionRow& row, const std::vector<ErrorSource>& sources,
                const tuka::EcefPoint& p) {
  const SatState& a = sources[row.sat1].state;
  // An epoch's row has -1 for sat2 and station, so it must return before those are used as
  // indices; `a` merely fills the unused places.
  if (row.kind == RowKind::EpochDoppler) return RowModelOf(row, a, a, a, p);
  return RowModelOf(row, a, sources[row.sat2].state, sources[row.station].state, p);
}

double RowModelOf(const FusionRow& row, const SatState& a, const SatState& b, const SatState& s,
                  const tuka::EcefPoint& emitter) {
  // A reference emitter's row ignores `emitter`, so its value does not change as the unknown
  // position moves.
  const tuka::EcefPoint& p = row.atReference ? row.reference : emitter;
  if (row.kind == RowKind::EpochDoppler) {
    // A motionless point at the Earth's centre has no range rate: the
    // difference to it is the epoch's own Doppler term.
    const SatState still{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    return tuka::DopplerDifference(p, still, a, row.freqTarget);
  }
  const tuka::EcefPoint r{s.x, s.y, s.z};
  if (row.kind == RowKind::TimeDifference) {
    const tuka::EcefPoint pa = tuka::PositionOf(a);
    const tuka::EcefPoint pb = tuka::PositionOf(b);
    // The station's range difference is subtracted just as the measured value subtracts `ref` from
    // `target`, so model and measurement are calibrated alike.
    return tuka::RangeDifference(p, pa, pb) - tuka::RangeDifference(r, pa, pb);
  }
  // A Doppler shift scales with its carrier, so each term uses its own: the target's at the
  // emitter, the reference's at the station.
  return tuka::DopplerDifference(p, a, b, row.freqTarget) -
         tuka::DopplerDifference(r, a, b, row.freqRef);
}

// Works from the sources and not the rows, so a problem thinned by WithoutRows still gives every
// satellite of the full one.
std::vector<tuka::EcefPoint> SatellitePositions(const FusionProblem& problem) {
  std::vector<tuka::EcefPoint> out;
  for (const ErrorSource& s : problem.sources) {
    if (!s.station) out.push_back(tuka::PositionOf(s.state));
  }
  return out;
}

FusionProblem WithoutRows(const FusionProblem& problem, const std::vector<int>& drop) {
  FusionProblem out = problem;
  out.rows.clear();
  for (std::size_t i = 0; i < problem.rows.size(); ++i) {
    // The binary search needs `drop` in ascending order; otherwise rows meant to go could stay.
    if (!std::binary_search(drop.begin(), drop.end(), static_cast<int>(i))) {
      out.rows.push_back(problem.rows[i]);
    }
  }
  // Closes the gaps that dropped sets leave, since an offset without rows would be an unknown
  // nothing determines. With three offsets and all rows of offset 1 dropped, 0 stays 0, 2 becomes
  // 1 and the count becomes 2.
  std::vector<int> renumbered(problem.biasCount, -1);
  out.biasCount = 0;
  for (FusionRow& row : out.rows) {
    if (row.bias < 0) continue;
    if (renumbered[row.bias] < 0) renumbered[row.bias] = out.biasCount++;
    row.bias = renumbered[row.bias];
  }
  return out;
}

std::string RowLabel(const Campaign& campaign, const FusionRow& row) {
  // The row must come from a problem built on this same campaign, because row.set indexes its
  // sets.
  const std::string set = campaign.sets[row.set].name;
  switch (row.kind) {
    case RowKind::TimeDifference:
      return set + " tdoa";
    case RowKind::FrequencyDifference:
      return set + " fdoa";
    case RowKind::EpochDoppler:
      return set + " epoch " + std::to_string(row.epoch);
  }
  return set;
}

std::array<double, 6> RowSlopes(const FusionRow& row, const std::vector<ErrorSource>& sources,
                                int s, const std::array<bool, 6>& needed,
                                const tuka::EcefPoint& p) {
  // Steps of the central differences: the models are smooth on far larger
  // scales, and far above their rounding.
  constexpr double POSITION_STEP_M = 1.0;
  constexpr double VELOCITY_STEP_MPS = 1.0e-3;
  const auto component = [](SatState& state, int c) -> double& {
    // The component order x, y, z, vx, vy, vz is that of `needed` and of the returned slopes.
    double* fields[] = {&state.x, &state.y, &state.z, &state.vx, &state.vy, &state.vz};
    return *fields[c];
  };
  const SatState& a0 = sources[row.sat1].state;
  const bool epoch = row.kind == RowKind::EpochDoppler;
  // For an epoch's row sat2 and station are -1 and must not be looked up, so the epoch's own state
  // stands in.
  const SatState& b0 = epoch ? a0 : sources[row.sat2].state;
  const SatState& r0 = epoch ? a0 : sources[row.station].state;
  std::array<double, 6> slope{};
  for (int c = 0; c < 6; ++c) {
    if (!needed[c]) continue;
    const double step = c < 3 ? POSITION_STEP_M : VELOCITY_STEP_MPS;
    double value[2];
    for (int side = 0; side < 2; ++side) {
      // Fresh copies for each side keep the two steps from adding up.
      SatState a = a0, b = b0, r = r0;
      const double d = side == 0 ? step : -step;
      // The source is shifted in each role it plays in the row; if it plays none, both sides are
      // equal and the slope is 0.
      if (row.sat1 == s) component(a, c) += d;
      if (!epoch && row.sat2 == s) component(b, c) += d;
      if (!epoch && row.station == s) component(r, c) += d;
      value[side] = RowModelOf(row, a, b, r, p);
    }
    // The two sides lie 2 * step apart: values of 105 and 103 with a step of 1 give a slope of 1.
    // Taking both sides cancels the curvature term that a one-sided difference would keep.
    slope[c] = (value[0] - value[1]) / (2.0 * step);
  }
  return slope;
}

}  // namespace tuka_tool
