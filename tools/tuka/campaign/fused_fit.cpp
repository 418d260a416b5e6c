/*
 * Fits an emitter position at fixed height, together with the biases of the rows, by damped
 * weighted least squares. FitFrom builds a starting estimate, calls Improve until the steps become
 * tiny or stop helping, and lets Describe derive the covariance and normalised residuals.
 * Linearised holds residuals, slopes and weights for one Estimate, so the two must change
 * together. AddCorrections is a separate pass over a solved fit that linearises again at its
 * position and works out what the reference rows say about the satellite states.
 */
#include "campaign/fused_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "campaign/chi_square.h"
#include "campaign/row_weights.h"
#include "geodetic_conversion.h"

namespace tuka_tool {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double SLOPE_STEP_M = 10.0;  // central differences of the models
constexpr int MAX_ITERATIONS = 60;
constexpr double CONVERGED_STEP_M = 1e-4;

// The unknowns of the fit. The height in position is not one of them: it is held at
// problem.height.
struct Estimate {
  GeoPoint position;
  std::vector<double> biases;
};

// Everything the fit needs at one estimate.
struct Linearised {
  bool ok = false;
  std::vector<double> residuals;   // model - measured
  std::vector<double> columns[2];  // d residual / d (east, north); an offset's is 1 on its rows
  RowWeights weights;
  double chiSquare = 0.0;
};

std::vector<double> Residuals(const FusionProblem& problem, const Estimate& e) {
  const tuka::EcefPoint p = tuka::GeodeticToEcef(e.position);
  std::vector<double> r(problem.rows.size());
  for (std::size_t i = 0; i < r.size(); ++i) {
    const FusionRow& row = problem.rows[i];
    r[i] = RowModel(row, problem.sources, p) - row.measured;
    // A negative bias index marks a row without an offset.
    if (row.bias >= 0) r[i] += e.biases[row.bias];
  }
  return r;
}

Linearised Linearise(const FusionProblem& problem, const WeightLayout& layout, const Estimate& e) {
  Linearised lin;
  const std::size_t m = problem.rows.size();
  lin.residuals = Residuals(problem, e);
  // Each slope is a central difference over 20 m, so a residual that changes by 4 across it gives
  // 0.2 per metre. The biases are the same on both sides and cancel.
  for (int axis = 0; axis < 2; ++axis) {
    const double step = SLOPE_STEP_M;
    Estimate up = e;
    Estimate down = e;
    up.position =
        MovedBy(e.position, axis == 0 ? step : 0.0, axis == 1 ? step : 0.0, problem.height);
    down.position =
        MovedBy(e.position, axis == 0 ? -step : 0.0, axis == 1 ? -step : 0.0, problem.height);
    const std::vector<double> a = Residuals(problem, up);
    const std::vector<double> b = Residuals(problem, down);
    lin.columns[axis].resize(m);
    for (std::size_t i = 0; i < m; ++i) lin.columns[axis][i] = (a[i] - b[i]) / (2.0 * step);
  }
  // The weights depend on the position, so they are made anew for each linearisation.
  lin.weights = WeighRows(problem, layout, tuka::GeodeticToEcef(e.position));
  lin.ok = lin.weights.ok;
  if (lin.ok) lin.chiSquare = WeightedSquares(layout, lin.weights, lin.residuals);
  lin.ok = lin.ok && std::isfinite(lin.chiSquare);
  return lin;
}

// The step d holds east and north in metres, then one change per bias in index order.
Estimate Stepped(const FusionProblem& problem, const Estimate& e, const std::vector<double>& d) {
  Estimate next = e;
  next.position = MovedBy(e.position, d[0], d[1], problem.height);
  for (std::size_t j = 0; j < e.biases.size(); ++j) next.biases[j] += d[2 + j];
  return next;
}

// One accepted Levenberg-Marquardt step, or false when no damping lowers
// the chi-square (the estimate is then as good as it gets).
bool Improve(const FusionProblem& problem, const WeightLayout& layout, Linearised& lin, Estimate& e,
             double& lambda, double& moved_m) {
  // Prepared once per linearisation, as the attempts below differ only in lambda.
  const StepSystem system = PrepareStep(problem, layout, lin.weights, lin.residuals, lin.columns);
  // A failed solve and a rejected step both raise lambda tenfold. Starting at 1e-3, one rejection
  // leads to 1e-2, and success there hands 1e-3 to the next call.
  for (int attempt = 0; attempt < 12; ++attempt, lambda *= 10.0) {
    const std::vector<double> d = StepFor(problem, layout, system, lambda);
    if (d.empty()) continue;
    const Estimate next = Stepped(problem, e, d);
    // The trial is judged with the current weights. With its own weights, a larger covariance at
    // the new place could lower the chi-square without a better match to the measurements.
    const double chi = WeightedSquares(layout, lin.weights, Residuals(problem, next));
    if (std::isfinite(chi) && chi <= lin.chiSquare) {
      e = next;
      moved_m = std::hypot(d[0], d[1]);
      lambda = std::max(lambda / 10.0, 1e-9);
      // The accepted place gets fresh weights, so the new chi-square may differ from the trial
      // value chi. If they cannot be made, the false returned below ends the iteration.
      lin = Linearise(problem, layout, e);
      return lin.ok;
    }
  }
  return false;
}

Estimate StartingEstimate(const FusionProblem& problem, const GeoPoint& start) {
  Estimate e{start, std::vector<double>(problem.biasCount, 0.0)};
  e.position.height = problem.height;
  std::vector<int> count(problem.biasCount, 0);
  // Taken while the biases are still zero, so each bias becomes minus the mean residual of its
  // rows. Residuals of 3 and 5 give a bias of -4 and leave -1 and 1.
  const std::vector<double> r = Residuals(problem, e);
  for (std::size_t i = 0; i < r.size(); ++i) {
    const int b = problem.rows[i].bias;
    if (b < 0) continue;
    e.biases[b] -= r[i];
    ++count[b];
  }
  // The lower bound of 1 keeps a bias that no row uses at zero instead of 0 / 0.
  for (int b = 0; b < problem.biasCount; ++b) e.biases[b] /= std::max(count[b], 1);
  return e;
}

// The satellite states the reference emitters measure: their loads on the
// global draws, the estimate and covariance those carry, and the share of the
// prior that the rows leave in each direction of the draws.
void Corrections(const FusionProblem& problem, const WeightLayout& layout,
                 const RowWeights& weights, const WeightedCovariance& c, FusedFit& fit) {
  const SquareMatrix& priorCovariance = layout.priorCovariance;
  if (priorCovariance.n == 0) return;
  std::vector<bool> measured(problem.sources.size(), false);
  for (const FusionRow& row : problem.rows) {
    if (!row.atReference) continue;
    measured[row.sat1] = true;
    if (row.kind != RowKind::EpochDoppler) measured[row.sat2] = true;
  }
  for (std::size_t s = 0; s < problem.sources.size(); ++s) {
    if (!measured[s]) continue;
    // Each entry pairs the index of a global draw with this source's load on it. A source may have
    // both own and shared draws; a negative first index means none of that kind.
    std::vector<std::pair<int, Load>> loads;
    if (layout.ownDraw[s] >= 0) {
      for (std::size_t j = 0; j < layout.own[s].size(); ++j) {
        loads.push_back({layout.ownDraw[s] + static_cast<int>(j), layout.own[s][j]});
      }
    }
    if (layout.sharedDraw[s] >= 0) {
      const std::array<Load, 6> shared = SharedLoads(problem.sources[s]);
      for (int j = 0; j < 6; ++j) loads.push_back({layout.sharedDraw[s] + j, shared[j]});
    }
    if (loads.empty()) continue;
    SatelliteCorrection k;
    k.source = static_cast<int>(s);
    std::array<double, 36> prior{};
    for (const auto& [d, l] : loads) {
      for (int a = 0; a < 6; ++a) k.offset[a] += l[a] * c.drawMean[d];
    }
    // The offset is A z, so its covariance is A C A^T over all pairs of draws, cross terms
    // included. The same sum with the prior covariance gives the spread before any measurement.
    for (const auto& [d, l] : loads) {
      for (const auto& [e, m] : loads) {
        for (int a = 0; a < 6; ++a) {
          for (int b = 0; b < 6; ++b) {
            k.covariance[a * 6 + b] += l[a] * c.drawCovariance(d, e) * m[b];
            prior[a * 6 + b] += l[a] * priorCovariance(d, e) * m[b];
          }
        }
      }
    }
    // Rounding can push a vanishing variance just below zero, where the root would be NaN.
    for (int a = 0; a < 6; ++a) k.priorSigma[a] = std::sqrt(std::max(prior[a * 6 + a], 0.0));
    fit.corrections.push_back(k);
  }
  // What the reference emitters alone observe: their rows' information on
  // the draws against the prior's, L^-1 F L^-T with P = L L^T; a direction
  // whose eigenvalue reaches 1 has its variance at most halved by them.
  constexpr int MAX_DIRECTIONS = 600;
  fit.correctionDirections = layout.draws;
  // Stays -1 when the count cannot be made, which keeps that case apart from a true count of 0.
  fit.observedDirections = -1;
  if (layout.draws > MAX_DIRECTIONS) return;
  const int n = layout.draws;
  SquareMatrix information = ZeroMatrix(n);
  for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
    bool references = true;
    // One row that is not at a reference excludes its whole block, because the whitened rows of a
    // block mix its measurements.
    for (int row : layout.blocks[b]) references = references && problem.rows[row].atReference;
    if (!references) continue;
    const BlockWeights& w = weights.blocks[b];
    const std::size_t nd = w.draws.size();
    const std::size_t rows = layout.blocks[b].size();
    for (std::size_t i = 0; i < nd; ++i) {
      for (std::size_t j = 0; j < nd; ++j) {
        double sum = 0.0;
        // The whitened loads lie row by row with nd entries each, so this is element (i, j) of W^T
        // W, added at the places of the global draws.
        for (std::size_t k = 0; k < rows; ++k) sum += w.white[k * nd + i] * w.white[k * nd + j];
        information(w.draws[i], w.draws[j]) += sum;
      }
    }
  }
  SquareMatrix l = layout.prior;
  if (!CholeskyInPlace(l)) return;
  std::vector<std::vector<double>> x(n, std::vector<double>(n));  // columns of L^-1 F
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) x[j][i] = information(i, j);
    ForwardSubstitute(l, x[j]);
  }
  SquareMatrix m = ZeroMatrix(n);
  for (int i = 0; i < n; ++i) {
    std::vector<double> row(n);  // row i of L^-1 F, then of L^-1 F L^-T
    for (int j = 0; j < n; ++j) row[j] = x[j][i];
    // Multiplying by L^-T from the right is the same as applying L^-1 to each row, so the forward
    // substitution serves both sides.
    ForwardSubstitute(l, row);
    for (int j = 0; j < n; ++j) m(i, j) = row[j];
  }
  for (int i = 0; i < n; ++i) {
    // Rounding leaves the two halves slightly different, while the eigenvalue routine expects a
    // symmetric matrix.
    for (int j = 0; j < i; ++j) m(i, j) = m(j, i) = 0.5 * (m(i, j) + m(j, i));
  }
  fit.observedDirections = 0;
  // In units of the prior's information, an eigenvalue v leaves the share 1 / (1 + v) of the prior
  // variance: 0.5 for v = 1 and 0.25 for v = 3.
  for (double v : SymmetricEigenvalues(m)) fit.observedDirections += v >= 1.0;
}

// Covariance, chi-square and normalised residuals at the final estimate.
void Describe(const FusionProblem& problem, const WeightLayout& layout, const Linearised& lin,
              FusedFit& fit) {
  const WeightedCovariance c = DescribeWeighted(problem, layout, lin.weights, lin.columns);
  // Returning here leaves fit.solved false, which is how the caller learns that there is no usable
  // covariance.
  if (!c.ok || !std::isfinite(c.ee)) return;
  fit.plane = {c.ee, c.en, c.nn};
  fit.chiSquare = lin.chiSquare;
  fit.pValue = fit.degrees > 0 ? ChiSquarePValue(fit.chiSquare, fit.degrees) : NaN;
  fit.residuals = lin.residuals;
  fit.normalised.assign(lin.residuals.size(), NaN);
  for (std::size_t i = 0; i < lin.residuals.size(); ++i) {
    // var(r_i) = Sigma_ii - j_i^T C j_i: the share of the row's own error
    // that the fit does not absorb.
    const double variance = c.rowVariance[i] - c.absorbed[i];
    // A row that the fit reproduces by construction has almost no variance left, and dividing by
    // it would blow up rounding noise, so it stays NaN. With a row variance of 25 and 9 absorbed,
    // a residual of 8 normalises to 8 / 4 = 2.
    if (variance > 1e-9 * c.rowVariance[i]) {
      fit.normalised[i] = lin.residuals[i] / std::sqrt(variance);
    }
  }
  fit.solved = true;
}

}  // namespace

GeoPoint MovedBy(const GeoPoint& origin, double east_m, double north_m, double height_m) {
  const double a = tuka::EARTH_A;
  const double e2 = tuka::EARTH_E2;
  const double lat = origin.lat * M_PI / 180.0;
  const double w = std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
  // The radii of curvature along the meridian and of the parallel circle, both raised by the
  // height, turn metres into radians. At the equator 10 m east is about 0.00009 degrees.
  const double meridian = a * (1.0 - e2) / (w * w * w) + height_m;
  const double parallel = (a / w + height_m) * std::cos(lat);
  GeoPoint moved{origin.lon + east_m / parallel * 180.0 / M_PI,
                 origin.lat + north_m / meridian * 180.0 / M_PI, height_m};
  // Brings the longitude back into (-180, 180] with a single turn, so 180 stays and -180 becomes
  // 180.
  if (moved.lon > 180.0) moved.lon -= 360.0;
  if (moved.lon <= -180.0) moved.lon += 360.0;
  return moved;
}

void AddCorrections(const FusionProblem& problem, FusedFit& fit) {
  const WeightLayout layout = LayOutWeights(problem);
  if (!fit.solved || !layout.corrects || !layout.refusal.empty()) return;
  const Linearised lin = Linearise(problem, layout, {fit.position, fit.biases});
  if (!lin.ok) return;
  // The residuals are passed here for the mean of the draws that Corrections reads; Describe
  // leaves them out and uses no draw estimates.
  const WeightedCovariance c =
      DescribeWeighted(problem, layout, lin.weights, lin.columns, &lin.residuals);
  if (c.ok) Corrections(problem, layout, lin.weights, c, fit);
}

FusedFit FitFrom(const FusionProblem& problem, const GeoPoint& start) {
  FusedFit fit;
  const int unknowns = 2 + problem.biasCount;
  // Ten rows with three biases leave 10 - 5 = 5. Zero is accepted: the fit then has a position but
  // no p-value.
  fit.degrees = static_cast<int>(problem.rows.size()) - unknowns;
  if (fit.degrees < 0) return fit;
  const WeightLayout layout = LayOutWeights(problem);
  if (!layout.refusal.empty()) return fit;
  Estimate e = StartingEstimate(problem, start);
  Linearised lin = Linearise(problem, layout, e);
  if (!lin.ok) return fit;
  double lambda = 1e-3;
  for (fit.iterations = 0; fit.iterations < MAX_ITERATIONS; ++fit.iterations) {
    double moved = 0.0;
    // False means either that no damping helped, where the estimate stands, or that the new place
    // could not be weighed, which the test of lin.ok after the loop catches.
    if (!Improve(problem, layout, lin, e, lambda, moved)) break;
    // Only the horizontal move decides convergence; changes of the biases do not count.
    if (moved < CONVERGED_STEP_M) break;
  }
  if (!lin.ok) {
    lin = Linearise(problem, layout, e);
    if (!lin.ok) return fit;
  }
  fit.position = e.position;
  fit.biases = e.biases;
  Describe(problem, layout, lin, fit);
  fit.solved = fit.solved && std::isfinite(fit.position.lon) && std::isfinite(fit.position.lat);
  return fit;
}

}  // namespace tuka_tool
