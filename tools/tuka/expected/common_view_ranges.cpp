#include "expected/common_view_ranges.h"

#include <algorithm>
#include <cmath>

#include "error/measurement_covariance.h"
#include "fix/visible_region.h"
#include "geodetic_conversion.h"
#include "model/fix_jacobian.h"
#include "scenario/scenario_satellites.h"
#include "vector3.h"

namespace tuka_tool {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Grid intervals along each side of the region's box: fine enough that
// the widening below stays a small part of any range (3.4 km of range
// difference for a geostationary pair), coarse enough to take a tenth of
// a second.
constexpr int kIntervals = 400;
// Nodes this many apart (in both directions) also give the rows' deviation,
// which changes slowly across the region.
constexpr int kSigmaStride = 10;
// Nodes seen by every state, and those within this many nodes of one:
// the region's border runs between nodes, and the function is defined
// beyond it, so that taking in more nodes only widens the ranges.
constexpr int kDilation = 2;

struct Grid {
  SearchBox box;
  double lat_step = 0, lon_step = 0;  // degrees
  double Lat(int i) const { return box.latMin + lat_step * i; }
  double Lon(int j) const { return box.lonMin + lon_step * j; }
};

// The box of what the states see from the ellipsoid, widened by the
// horizon's reach from the greatest height (3.0 degrees from 9 km) and a
// degree, so that it holds what they see from every height of the span.
std::optional<Grid> GridOver(const std::vector<tuka::EcefPoint>& positions, double high_m) {
  std::optional<SearchBox> box = VisibleRegionBox(positions);
  if (!box) return std::nullopt;
  const double reach =
      std::acos(tuka::EARTH_A / (tuka::EARTH_A + std::max(0.0, high_m))) / kDegree + 1.0;
  Grid g;
  g.box = *box;
  g.box.latMin = std::max(-90.0, g.box.latMin - reach);
  g.box.latMax = std::min(90.0, g.box.latMax + reach);
  const double middle = 0.5 * (g.box.lonMin + g.box.lonMax);
  const double half = std::min(180.0, 0.5 * (g.box.lonMax - g.box.lonMin) + reach);
  g.box.lonMin = middle - half;
  g.box.lonMax = middle + half;
  g.lat_step = (g.box.latMax - g.box.latMin) / kIntervals;
  g.lon_step = (g.box.lonMax - g.box.lonMin) / kIntervals;
  return g;
}

void Widen(ValueRange& r, double value) {
  r.low = std::min(r.low, value);
  r.high = std::max(r.high, value);
}

}  // namespace

std::optional<CommonViewRanges> RangesOverCommonView(const Scenario& scenario,
                                                     const NoiseSettings& noise,
                                                     const HeightSpan& heights) {
  const int n = SatelliteCount(scenario.setup);
  std::vector<tuka::EcefPoint> p, v;
  for (int k = 0; k < n; ++k) {
    p.push_back(tuka::PositionOf(SatelliteState(scenario, k)));
    v.push_back(tuka::VelocityOf(SatelliteState(scenario, k)));
  }
  const std::optional<Grid> grid = GridOver(p, heights.high_m);
  // Every point within the heights lies within a + high of the centre, so
  // at least this far from every state.
  double nearest = HUGE_VAL;
  for (const tuka::EcefPoint& s : p)
    nearest = std::min(nearest, tuka::Norm(s) - (tuka::EARTH_A + std::max(0.0, heights.high_m)));
  if (!grid || !(nearest > 0.0)) return std::nullopt;
  const Grid& g = *grid;
  const double h[2] = {heights.low_m, heights.high_m};
  const int side = kIntervals + 1;
  std::vector<char> seen(static_cast<std::size_t>(side) * side, 0);
  auto at = [side](int i, int j) { return static_cast<std::size_t>(i) * side + j; };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      for (double height : h)
        if (SeenByAll(p, {g.Lon(j), g.Lat(i), height})) seen[at(i, j)] = 1;

  CommonViewRanges r;
  r.range_difference_m.assign(n - 1, {HUGE_VAL, -HUGE_VAL});
  r.rate_difference_m_s.assign(n - 1, {HUGE_VAL, -HUGE_VAL});
  bool any = false;
  std::vector<double> range(n), rate(n);
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      bool near = false;
      for (int di = -kDilation; di <= kDilation && !near; ++di)
        for (int dj = -kDilation; dj <= kDilation && !near; ++dj) {
          const int ii = i + di, jj = j + dj;
          near = ii >= 0 && jj >= 0 && ii < side && jj < side && seen[at(ii, jj)];
        }
      if (!near) continue;
      any = true;
      for (double height : h) {
        const tuka::EcefPoint x = tuka::GeodeticToEcef({g.Lon(j), g.Lat(i), height});
        for (int k = 0; k < n; ++k) {
          const tuka::EcefPoint d = tuka::Difference(p[k], x);
          range[k] = tuka::Norm(d);
          rate[k] = tuka::Dot(v[k], d) / range[k];
        }
        for (int k = 1; k < n; ++k) {
          Widen(r.range_difference_m[k - 1], range[k] - range[0]);
          Widen(r.rate_difference_m_s[k - 1], rate[k] - rate[0]);
        }
      }
    }
  }
  if (!any) return std::nullopt;

  // A point of the region lies within half a grid cell's diagonal of a node
  // taken in (a metre of latitude or longitude is at most a / sqrt(1 - e^2)
  // + height per radian; a straight line is no longer than the arc).
  const double rho = tuka::EARTH_A / std::sqrt(tuka::ONE_MINUS_E2) + std::max(0.0, heights.high_m);
  const double dlat = rho * g.lat_step * kDegree, dlon = rho * g.lon_step * kDegree;
  const double dh = heights.high_m - heights.low_m;
  const double reach = 0.5 * std::sqrt(dlat * dlat + dlon * dlon + dh * dh);
  for (int k = 1; k < n; ++k) {
    // |grad(|p_k - X| - |p_0 - X|)| = |e_0 - e_k| <= 2 |p_k - p_0| / (least
    // distance), and at most 2; |grad r_k'| <= |v_k| / |p_k - X|.
    const double slope_range =
        std::min(2.0, 2.0 * tuka::Norm(tuka::Difference(p[k], p[0])) / nearest);
    const double slope_rate = (tuka::Norm(v[k]) + tuka::Norm(v[0])) / nearest;
    ValueRange& a = r.range_difference_m[k - 1];
    ValueRange& b = r.rate_difference_m_s[k - 1];
    a = {a.low - slope_range * reach, a.high + slope_range * reach};
    b = {b.low - slope_rate * reach, b.high + slope_rate * reach};
  }

  // The rows' deviation where the region is seen, on a coarser lattice (or
  // on every node, for a region smaller than its step).
  for (int stride : {kSigmaStride, 1}) {
    bool found = false;
    for (int i = 0; i < side; i += stride) {
      for (int j = 0; j < side; j += stride) {
        if (!seen[at(i, j)]) continue;
        for (double height : h) {
          const tuka::EcefPoint x = tuka::GeodeticToEcef({g.Lon(j), g.Lat(i), height});
          const Matrix3 c =
              MeasurementCovariance(scenario, noise, EphemerisSensitivity(scenario, x));
          r.row_sigma[0] = std::max(r.row_sigma[0], std::sqrt(std::max(0.0, c[0])));
          r.row_sigma[1] = std::max(r.row_sigma[1], std::sqrt(std::max(0.0, c[4])));
          found = true;
        }
      }
    }
    if (found) break;
  }
  return r;
}

}  // namespace tuka_tool
