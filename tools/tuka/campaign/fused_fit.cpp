#include "campaign/fused_fit.h"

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
    if (row.bias >= 0) r[i] += e.biases[row.bias];
  }
  return r;
}

Linearised Linearise(const FusionProblem& problem, const WeightLayout& layout, const Estimate& e) {
  Linearised lin;
  const std::size_t m = problem.rows.size();
  lin.residuals = Residuals(problem, e);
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
  lin.weights = WeighRows(problem, layout, tuka::GeodeticToEcef(e.position));
  lin.ok = lin.weights.ok;
  if (lin.ok) lin.chiSquare = WeightedSquares(layout, lin.weights, lin.residuals);
  lin.ok = lin.ok && std::isfinite(lin.chiSquare);
  return lin;
}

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
  for (int attempt = 0; attempt < 12; ++attempt, lambda *= 10.0) {
    const std::vector<double> d =
        WeightedStep(problem, layout, lin.weights, lin.residuals, lin.columns, lambda);
    if (d.empty()) continue;
    const Estimate next = Stepped(problem, e, d);
    const double chi = WeightedSquares(layout, lin.weights, Residuals(problem, next));
    if (std::isfinite(chi) && chi <= lin.chiSquare) {
      e = next;
      moved_m = std::hypot(d[0], d[1]);
      lambda = std::max(lambda / 10.0, 1e-9);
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
  const std::vector<double> r = Residuals(problem, e);
  for (std::size_t i = 0; i < r.size(); ++i) {
    const int b = problem.rows[i].bias;
    if (b < 0) continue;
    e.biases[b] -= r[i];
    ++count[b];
  }
  for (int b = 0; b < problem.biasCount; ++b) e.biases[b] /= std::max(count[b], 1);
  return e;
}

// Covariance, chi-square and normalised residuals at the final estimate.
void Describe(const FusionProblem& problem, const WeightLayout& layout, const Linearised& lin,
              FusedFit& fit) {
  const WeightedCovariance c = DescribeWeighted(problem, layout, lin.weights, lin.columns);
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
  const double meridian = a * (1.0 - e2) / (w * w * w) + height_m;
  const double parallel = (a / w + height_m) * std::cos(lat);
  GeoPoint moved{origin.lon + east_m / parallel * 180.0 / M_PI,
                 origin.lat + north_m / meridian * 180.0 / M_PI, height_m};
  if (moved.lon > 180.0) moved.lon -= 360.0;
  if (moved.lon <= -180.0) moved.lon += 360.0;
  return moved;
}

FusedFit FitFrom(const FusionProblem& problem, const GeoPoint& start) {
  FusedFit fit;
  const int unknowns = 2 + problem.biasCount;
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
    if (!Improve(problem, layout, lin, e, lambda, moved)) break;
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
