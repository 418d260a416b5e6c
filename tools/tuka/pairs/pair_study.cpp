/*
 * Scores the other satellites of a catalogue as partners for the target and sorts them. RankPairs
 * checks the input, lays a grid over the region and computes the target's state once; each
 * candidate then gets its own state, the stations that see both satellites, and error figures over
 * the grid for each usable station, of which the best is kept. Missing figures are carried as
 * infinity throughout, so they sort last among comparable pairs and never reach the comparison as
 * NaN.
 */
#include "pairs/pair_study.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "earth_model.h"
#include "error/predicted_error.h"
#include "fix/visible_region.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "orbits/satellite_ephemeris.h"
#include "orbits/tle_file.h"

namespace tuka_tool {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kDegree = 3.14159265358979323846 / 180.0;

tuka::EcefPoint PositionOf(const SatState& s) { return {s.x, s.y, s.z}; }

// Replaces `warning` with the one for this state. An InputError is left to RankPairs, which ends
// the study if it concerns the target and skips the satellite if it concerns a candidate.
SatState StateAt(const ElementSet& elements, const PairStudy& study, std::string& warning) {
  const SatelliteEphemeris ephemeris = MakeSatelliteEphemeris(elements);
  const EphemerisPoint point = EarthFixedStateAt(ephemeris, study.at, study.orientation);
  warning = point.warning;
  const EarthFixedState& s = point.state;
  return {s.r_m[0], s.r_m[1], s.r_m[2], s.v_m_s[0], s.v_m_s[1], s.v_m_s[2]};
}

// The state is Earth-fixed, so the angle in the equatorial plane is the longitude, from -180 to
// 180.
double SubSatelliteLon(const SatState& s) { return std::atan2(s.y, s.x) / kDegree; }

// Sine and cosine carry the same factor, the product of the two distances, so the vectors need no
// normalising. The two-argument arctangent also stays accurate near 0 and 180 degrees, where an
// arccosine loses digits.
double SeparationDeg(const SatState& a, const SatState& b) {
  const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
  const double cross_x = a.y * b.z - a.z * b.y, cross_y = a.z * b.x - a.x * b.z,
               cross_z = a.x * b.y - a.y * b.x;
  return std::atan2(std::sqrt(cross_x * cross_x + cross_y * cross_y + cross_z * cross_z), dot) /
         kDegree;
}

// NaN (a singular geometry) counts as no figure: infinite.
double Median(std::vector<double> values) {
  if (values.empty()) return kInfinity;
  // NaN has to go before the sort, because it breaks the ordering std::sort requires. The vector
  // is a copy, so the caller still sees the original values.
  for (double& v : values) {
    if (std::isnan(v)) v = kInfinity;
  }
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // For 1, 2, 4 and infinity the median is 3; for 1 and infinity it is infinite.
  return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

struct RegionFigures {
  std::size_t seen = 0;
  double median = kInfinity, min = kInfinity, max = kInfinity;
};

RegionFigures FiguresOver(const Scenario& scenario, const NoiseSettings& noise,
                          const std::vector<GeoPoint>& grid,
                          const std::vector<tuka::EcefPoint>& satellites) {
  std::vector<double> cep95;
  for (const GeoPoint& p : grid) {
    // Points that the two satellites do not both see are left out of the figures, not counted as
    // bad; they lower only the coverage.
    if (!SeenByAll(satellites, p)) continue;
    cep95.push_back(PredictError(scenario, noise, p).cep95);
  }
  RegionFigures out;
  out.seen = cep95.size();
  if (cep95.empty()) return out;
  out.median = Median(cep95);
  out.min = kInfinity;
  // Starts at 0 because the member's default, infinity, could never come down through std::max. An
  // empty list has already returned with all figures infinite.
  out.max = 0.0;
  for (double v : cep95) {
    // std::min and std::max would silently pass over a NaN in this position, hiding a singular
    // point from the maximum.
    const double figure = std::isnan(v) ? kInfinity : v;
    out.min = std::min(out.min, figure);
    out.max = std::max(out.max, figure);
  }
  return out;
}

// Coverage plays no part in the order. Two infinite medians compare equal and fall through to the
// catalogue number.
bool RankedBefore(const PairCandidate& a, const PairCandidate& b) {
  if (a.calibrated != b.calibrated) return a.calibrated;
  if (a.cep95Median != b.cep95Median) return a.cep95Median < b.cep95Median;
  return a.catalogueNumber < b.catalogueNumber;
}

}  // namespace

std::vector<GeoPoint> RegionGrid(const SearchBox& region, double stepDeg,
                                 const std::string& source) {
  const SearchBox& r = region;
  // Written as a negated condition so that a NaN limit is refused too.
  if (!(r.latMin >= -90.0 && r.latMax <= 90.0 && r.latMin <= r.latMax)) {
    throw InputError(source + ": region: latitudes from south to north within +-90 degrees");
  }
  // Longitudes are not tied to +-180, so a box across the date line can be given as 170 to 190.
  if (!(r.lonMin <= r.lonMax && r.lonMax - r.lonMin <= 360.0 && std::isfinite(r.lonMin))) {
    throw InputError(source + ": region: longitudes from west to east, at most 360 degrees");
  }
  if (!(stepDeg > 0.0) || !std::isfinite(stepDeg)) {
    throw InputError(source + ": step: a positive number of degrees");
  }
  // The small allowance keeps the last row when the division falls just short: 0.3 / 0.1 comes out
  // slightly below 3 in binary, and the row at 0.3 would be lost.
  const double rows = std::floor((r.latMax - r.latMin) / stepDeg + 1e-9) + 1.0;
  const double columns = std::floor((r.lonMax - r.lonMin) / stepDeg + 1e-9) + 1.0;
  // Compared as doubles, before the conversion to long, so a tiny step cannot overflow the count.
  if (rows * columns > static_cast<double>(MAX_PAIR_STUDY_POINTS)) {
    throw InputError(
        Format("%s: region: %.0f points at a %g-degree step, more than %zu; "
               "choose a longer step",
               source.c_str(), rows * columns, stepDeg, MAX_PAIR_STUDY_POINTS));
  }
  std::vector<GeoPoint> grid;
  for (long i = 0; i < static_cast<long>(rows); ++i) {
    for (long j = 0; j < static_cast<long>(columns); ++j) {
      // Computed from the index, so rounding does not build up along the grid. Points lie at
      // height 0, and a box 360 degrees wide can hold its first meridian twice.
      grid.push_back({r.lonMin + j * stepDeg, r.latMin + i * stepDeg, 0.0});
    }
  }
  return grid;
}

PairRanking RankPairs(const PairStudy& study) {
  const std::string& source = study.source;
  if (study.stations.empty()) {
    throw InputError(source + ": give at least one reference station (--station LON,LAT[,H])");
  }
  if (!(study.freqTarget > 0.0) || !(study.freqRef > 0.0)) {
    throw InputError(source + ": the carriers must be positive (Hz)");
  }
  const std::vector<GeoPoint> grid = RegionGrid(study.region, study.stepDeg, source);
  const ElementSet& target = SelectElementSet(study.catalogue, study.target, source);
  PairRanking out;
  out.targetName = target.name;
  out.targetCatalogueNumber = target.catalogue_number;
  try {
    out.targetState = StateAt(target, study, out.targetWarning);
  } catch (const InputError& e) {
    throw InputError(source + ": target " + e.what());
  }
  out.targetSubSatelliteLon = SubSatelliteLon(out.targetState);
  out.points = grid.size();

  for (const ElementSet& elements : study.catalogue) {
    // Compared by address, which works because `target` refers to an element of this same
    // catalogue. Another set with the target's number would remain a candidate.
    if (&elements == &target) continue;
    PairCandidate c;
    c.name = elements.name;
    c.catalogueNumber = elements.catalogue_number;
    try {
      c.state = StateAt(elements, study, c.warning);
    } catch (const InputError& e) {
      // One set that fails is recorded with its reason, and the study goes on.
      out.skipped.push_back({c.name, c.catalogueNumber, e.what()});
      continue;
    }
    c.subSatelliteLon = SubSatelliteLon(c.state);
    c.separationDeg = SeparationDeg(out.targetState, c.state);
    const std::vector<tuka::EcefPoint> both = {PositionOf(out.targetState), PositionOf(c.state)};
    for (std::size_t k = 0; k < study.stations.size(); ++k) {
      if (SeenByAll(both, study.stations[k])) c.stationsSeeingBoth.push_back(static_cast<int>(k));
    }
    c.calibrated = !c.stationsSeeingBoth.empty();
    // Without a station that sees both, the figures are the first station's,
    // for comparison only: such a pair cannot be calibrated.
    const std::vector<int> stations = c.calibrated ? c.stationsSeeingBoth : std::vector<int>{0};
    RegionFigures best;
    for (int k : stations) {
      Scenario scenario;
      TwoSatelliteMeasurements m;
      m.sat1 = out.targetState;
      m.sat2 = c.state;
      m.refStation = study.stations[k];
      m.freqTarget = study.freqTarget;
      m.freqRef = study.freqRef;
      scenario.setup = m;
      const RegionFigures figures = FiguresOver(scenario, study.noise, grid, both);
      // The first station is taken unconditionally, so that the figures and the index are set even
      // when every median is infinite. The strict comparison leaves ties with the earlier station.
      if (k == stations.front() || figures.median < best.median) {
        best = figures;
        c.station = k;
      }
    }
    c.pointsSeen = best.seen;
    // The grid has at least one point, since RegionGrid makes at least one row and one column. The
    // number seen depends on the satellites alone, so it is the same whichever station won.
    c.coverage = static_cast<double>(best.seen) / static_cast<double>(grid.size());
    c.cep95Median = best.median;
    c.cep95Min = best.min;
    c.cep95Max = best.max;
    out.ranked.push_back(c);
  }
  // Stable, so entries equal in all three criteria keep their catalogue order.
  std::stable_sort(out.ranked.begin(), out.ranked.end(), RankedBefore);
  return out;
}

}  // namespace tuka_tool
