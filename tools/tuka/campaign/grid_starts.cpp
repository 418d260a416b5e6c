/*
 * Searches a latitude and longitude grid for places where the campaign's rows fit well, to start
 * the full fit from. GridStarts thins the rows, evaluates CoarseChiSquare at every grid point of
 * the box the satellites share, and keeps the deepest minima that lie far enough apart.
 * NewGridStarts refines each of these with FitFrom on the same thinned rows and drops places
 * already known. The thinning leaves the satellites untouched, so the box and the horizon test
 * still take account of all of them.
 */
#include "campaign/grid_starts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "campaign/agreed_candidates.h"
#include "campaign/fused_fit.h"
#include "fix/visible_region.h"
#include "geodetic_conversion.h"
#include "model/geodesic_distance.h"

namespace tuka_tool {
namespace {

// Chi-square with diagonal weights; each carrier offset at its weighted
// best, which is the weighted mean misfit of its epochs.
double CoarseChiSquare(const FusionProblem& problem, const tuka::EcefPoint& p,
                       std::vector<double>& misfit) {
  // `misfit` is the caller's buffer and must already hold one entry per row; the first pass fills
  // it and the second reads it, which spares an allocation at each grid point.
  std::vector<double> sum(problem.biasCount, 0.0), weight(problem.biasCount, 0.0);
  for (std::size_t i = 0; i < problem.rows.size(); ++i) {
    const FusionRow& row = problem.rows[i];
    misfit[i] = RowModel(row, problem.sources, p) - row.measured;
    if (row.bias >= 0) {
      sum[row.bias] += misfit[i] / row.variance;
      weight[row.bias] += 1.0 / row.variance;
    }
  }
  double chi = 0.0;
  for (std::size_t i = 0; i < problem.rows.size(); ++i) {
    const FusionRow& row = problem.rows[i];
    // Two epochs of variance 1 with misfits 10 and 14 have the mean 12, leaving -2 and 2 and
    // adding 8 to chi. The weight cannot be zero here, since this row itself added to it.
    const double r = row.bias >= 0 ? misfit[i] - sum[row.bias] / weight[row.bias] : misfit[i];
    chi += r * r / row.variance;
  }
  // A NaN would make every comparison false and upset the search for minima; infinity compares as
  // worse than any finite neighbour.
  return std::isfinite(chi) ? chi : std::numeric_limits<double>::infinity();
}

struct Minimum {
  double chi;
  GeoPoint at;
};

// At most GRID_MAX_ROWS rows of `all`, evenly spread.
FusionProblem FewRows(const FusionProblem& all) {
  std::vector<int> drop;
  std::size_t kept = 0;
  for (const FusionRow& row : all.rows) kept += !row.atReference;  // the unknown's rows only
  // Rounded up so that the limit holds: 32 rows give stride 1 and keep all, 33 give stride 2 and
  // keep 17, 100 give stride 4 and keep 25.
  const std::size_t stride = std::max<std::size_t>(1, (kept + GRID_MAX_ROWS - 1) / GRID_MAX_ROWS);
  std::size_t k = 0;
  for (std::size_t i = 0; i < all.rows.size(); ++i) {
    // Because || stops early, k counts only the unknown emitter's rows, as `kept` does. The
    // indices come out ascending, as WithoutRows requires.
    if (all.rows[i].atReference || k++ % stride != 0) drop.push_back(static_cast<int>(i));
  }
  return WithoutRows(all, drop);
}

// One satellite for each 10 km cell it lies in: the horizon of a satellite
// 10 km from another is theirs within far less than the box's margin, and
// fewer satellites only widen the region they all see. A campaign of
// thousands of sets has thousands of states of a few satellites.
std::vector<tuka::EcefPoint> Representatives(const std::vector<tuka::EcefPoint>& satellites) {
  constexpr double CELL_M = 10.0e3;
  std::set<std::array<long long, 3>> seen;
  std::vector<tuka::EcefPoint> out;
  for (const tuka::EcefPoint& s : satellites) {
    const std::array<long long, 3> cell{std::llround(s.x / CELL_M), std::llround(s.y / CELL_M),
                                        std::llround(s.z / CELL_M)};
    // A position that is not finite has no meaningful cell, so it is passed on without thinning.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z) ||
        seen.insert(cell).second) {
      out.push_back(s);
    }
  }
  return out;
}

}  // namespace

std::vector<GeoPoint> GridStarts(const FusionProblem& all) {
  const FusionProblem problem = FewRows(all);
  const std::optional<SearchBox> box =
      VisibleRegionBox(Representatives(SatellitePositions(problem)));
  if (!box || problem.rows.empty()) return {};
  // The division is cut to whole steps and the first point added: a span of 9.7 degrees gives 10
  // points, the last 9 degrees from the start, so none lies outside the box.
  const int rows = static_cast<int>((box->latMax - box->latMin) / GRID_STEP_DEG) + 1;
  const int cols = static_cast<int>((box->lonMax - box->lonMin) / GRID_STEP_DEG) + 1;
  std::vector<double> chi(static_cast<std::size_t>(rows) * cols);
  std::vector<double> misfit(problem.rows.size());
  const auto point = [&](int i, int j) {
    return GeoPoint{box->lonMin + j * GRID_STEP_DEG, box->latMin + i * GRID_STEP_DEG,
                    problem.height};
  };
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      chi[i * cols + j] = CoarseChiSquare(problem, tuka::GeodeticToEcef(point(i, j)), misfit);
    }
  }
  std::vector<Minimum> minima;
  // Points on the border lack some of the eight neighbours and are skipped, so a box with fewer
  // than three rows or columns yields no start.
  for (int i = 1; i + 1 < rows; ++i) {
    for (int j = 1; j + 1 < cols; ++j) {
      const double c = chi[i * cols + j];
      bool lowest = std::isfinite(c);
      for (int di = -1; di <= 1 && lowest; ++di) {
        for (int dj = -1; dj <= 1; ++dj) {
          // Only a strictly lower neighbour rules a point out, so equal neighbours all pass; they
          // lie well within GRID_SEPARATION_M of each other, and the distance test below keeps
          // one.
          if ((di != 0 || dj != 0) && chi[(i + di) * cols + j + dj] < c) lowest = false;
        }
      }
      if (lowest) minima.push_back({c, point(i, j)});
    }
  }
  std::sort(minima.begin(), minima.end(),
            [](const Minimum& a, const Minimum& b) { return a.chi < b.chi; });
  std::vector<GeoPoint> starts;
  // Going from deepest to shallowest makes the deeper of two close minima win. If the second lies
  // 200 km from the first and the third 900 km from both, the first and third are kept.
  for (const Minimum& m : minima) {
    if (static_cast<int>(starts.size()) == GRID_STARTS) break;
    bool apart = true;
    for (const GeoPoint& s : starts) apart = apart && GeodesicDistance(s, m.at) > GRID_SEPARATION_M;
    if (apart) starts.push_back(m.at);
  }
  return starts;
}

std::vector<GeoPoint> NewGridStarts(const FusionProblem& all, const std::vector<GeoPoint>& known) {
  const FusionProblem few = FewRows(all);
  const std::vector<tuka::EcefPoint> satellites = SatellitePositions(all);
  std::vector<GeoPoint> kept;
  for (const GeoPoint& start : GridStarts(all)) {
    const FusedFit fit = FitFrom(few, start);
    // The horizon test follows the fit because the fit may have moved the point off the grid's
    // box.
    if (!fit.solved || !SeenByAll(satellites, fit.position)) continue;
    bool fresh = true;
    // Fitted positions are compared, not grid points, because two separate starts can run into the
    // same solution.
    for (const GeoPoint& k : known)
      fresh = fresh && GeodesicDistance(k, fit.position) > AGREEMENT_RADIUS_M;
    for (const GeoPoint& k : kept)
      fresh = fresh && GeodesicDistance(k, fit.position) > AGREEMENT_RADIUS_M;
    if (fresh) kept.push_back(fit.position);
  }
  return kept;
}

}  // namespace tuka_tool
