#include "campaign/fusion_rows.h"

#include <algorithm>
#include <string>

#include "geodetic_conversion.h"
#include "measurement_models.h"

namespace tuka_tool {
namespace {

bool SameState(const SatState& a, const SatState& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.vx == b.vx && a.vy == b.vy && a.vz == b.vz;
}

ErrorSource SatelliteSource(const SatState& state, const SetDeviations& d) {
  return {false, state, d.position, d.velocity};
}

void AddPairRows(const Campaign& c, int index, FusionProblem& problem) {
  const MeasurementSet& set = c.sets[index];
  const PairSet& p = set.pair;
  const std::vector<ErrorSource> own = SetSources(set);
  FusionRow row;
  row.set = index;
  row.sat1 = SourceIndex(problem.sources, own[0]);
  row.sat2 = SourceIndex(problem.sources, own[1]);
  row.station = SourceIndex(problem.sources, own[2]);
  row.freqTarget = p.freqTarget;
  row.freqRef = p.freqRef;
  if (p.tdoa) {
    const double c2 = tuka::LIGHT_SPEED * tuka::LIGHT_SPEED;
    row.kind = RowKind::TimeDifference;
    row.measured = (p.tdoa->target - p.tdoa->ref) * tuka::LIGHT_SPEED;
    row.variance = c2 * (p.tdoa->sigma * p.tdoa->sigma + p.tdoa->sigmaRef * p.tdoa->sigmaRef);
    problem.rows.push_back(row);
  }
  if (p.fdoa) {
    row.kind = RowKind::FrequencyDifference;
    row.measured = p.fdoa->target - p.fdoa->ref;
    row.variance = p.fdoa->sigma * p.fdoa->sigma + p.fdoa->sigmaRef * p.fdoa->sigmaRef;
    problem.rows.push_back(row);
  }
}

void AddEpochRows(const Campaign& c, int index, FusionProblem& problem) {
  const MeasurementSet& set = c.sets[index];
  const std::vector<ErrorSource> own = SetSources(set);
  const int bias = problem.biasCount++;
  for (std::size_t k = 0; k < set.epochs.epochs.size(); ++k) {
    const Epoch& epoch = set.epochs.epochs[k];
    FusionRow row;
    row.kind = RowKind::EpochDoppler;
    row.set = index;
    row.epoch = static_cast<int>(k);
    row.sat1 = SourceIndex(problem.sources, own[k]);
    row.freqTarget = set.epochs.freq;
    row.measured = epoch.doppler;
    row.variance = epoch.sigma * epoch.sigma;
    row.bias = bias;
    problem.rows.push_back(row);
  }
}

}  // namespace

int SourceIndex(std::vector<ErrorSource>& sources, const ErrorSource& source) {
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (sources[i].station == source.station && SameState(sources[i].state, source.state)) {
      return static_cast<int>(i);
    }
  }
  sources.push_back(source);
  return static_cast<int>(sources.size()) - 1;
}

std::vector<ErrorSource> SetSources(const MeasurementSet& set) {
  const SetDeviations& d = set.deviations;
  if (set.kind == SetKind::Epochs) {
    std::vector<ErrorSource> out;
    for (const Epoch& epoch : set.epochs.epochs) out.push_back(SatelliteSource(epoch.state, d));
    return out;
  }
  const tuka::EcefPoint r = tuka::GeodeticToEcef(set.pair.refStation);
  return {SatelliteSource(set.pair.sat1, d), SatelliteSource(set.pair.sat2, d),
          ErrorSource{true, SatState{r.x, r.y, r.z, 0.0, 0.0, 0.0}, d.station, 0.0}};
}

FusionProblem BuildFusionProblem(const Campaign& campaign) {
  FusionProblem problem;
  problem.height = campaign.height;
  for (std::size_t i = 0; i < campaign.sets.size(); ++i) {
    if (campaign.sets[i].kind == SetKind::Pair) {
      AddPairRows(campaign, static_cast<int>(i), problem);
    } else {
      AddEpochRows(campaign, static_cast<int>(i), problem);
    }
  }
  return problem;
}

double RowModel(const FusionRow& row, const std::vector<ErrorSource>& sources,
                const tuka::EcefPoint& p) {
  const SatState& a = sources[row.sat1].state;
  if (row.kind == RowKind::EpochDoppler) {
    // A motionless point at the Earth's centre has no range rate: the
    // difference to it is the epoch's own Doppler term.
    const SatState still{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    return tuka::DopplerDifference(p, still, a, row.freqTarget);
  }
  const SatState& b = sources[row.sat2].state;
  const SatState& s = sources[row.station].state;
  const tuka::EcefPoint r{s.x, s.y, s.z};
  if (row.kind == RowKind::TimeDifference) {
    const tuka::EcefPoint pa = tuka::PositionOf(a);
    const tuka::EcefPoint pb = tuka::PositionOf(b);
    return tuka::RangeDifference(p, pa, pb) - tuka::RangeDifference(r, pa, pb);
  }
  return tuka::DopplerDifference(p, a, b, row.freqTarget) -
         tuka::DopplerDifference(r, a, b, row.freqRef);
}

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
    if (!std::binary_search(drop.begin(), drop.end(), static_cast<int>(i))) {
      out.rows.push_back(problem.rows[i]);
    }
  }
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

}  // namespace tuka_tool
