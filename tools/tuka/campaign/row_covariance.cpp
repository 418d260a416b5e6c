#include "campaign/row_covariance.h"

namespace tuka_tool {
namespace {

// Steps of the central differences: the models are smooth on far larger
// scales, and far above their rounding.
constexpr double POSITION_STEP_M = 1.0;
constexpr double VELOCITY_STEP_MPS = 1.0e-3;

bool Uses(const FusionRow& row, int source) {
  return row.sat1 == source || row.sat2 == source || row.station == source;
}

double& Component(SatState& s, int c) {
  double* fields[] = {&s.x, &s.y, &s.z, &s.vx, &s.vy, &s.vz};
  return *fields[c];
}

double ComponentOf(SatState s, int c) { return Component(s, c); }

// S Q S^T of one source added to sigma.
void AddSource(const FusionProblem& problem, int source, const tuka::EcefPoint& p,
               SquareMatrix& sigma) {
  const ErrorSource& s = problem.sources[source];
  std::vector<int> rows;
  for (std::size_t i = 0; i < problem.rows.size(); ++i) {
    if (Uses(problem.rows[i], source)) rows.push_back(static_cast<int>(i));
  }
  if (rows.empty()) return;
  std::vector<ErrorSource> moved = problem.sources;
  std::vector<double> slope(rows.size());
  for (int c = 0; c < 6; ++c) {
    const double deviation = c < 3 ? s.positionSigma : s.velocitySigma;
    if (deviation == 0.0) continue;
    const double step = c < 3 ? POSITION_STEP_M : VELOCITY_STEP_MPS;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const FusionRow& row = problem.rows[rows[k]];
      Component(moved[source].state, c) = ComponentOf(s.state, c) + step;
      const double up = RowModel(row, moved, p);
      Component(moved[source].state, c) = ComponentOf(s.state, c) - step;
      const double down = RowModel(row, moved, p);
      slope[k] = (up - down) / (2.0 * step);
    }
    Component(moved[source].state, c) = ComponentOf(s.state, c);
    const double variance = deviation * deviation;
    for (std::size_t a = 0; a < rows.size(); ++a) {
      for (std::size_t b = 0; b < rows.size(); ++b) {
        sigma(rows[a], rows[b]) += variance * slope[a] * slope[b];
      }
    }
  }
}

}  // namespace

SquareMatrix RowCovariance(const FusionProblem& problem, const tuka::EcefPoint& p) {
  const int n = static_cast<int>(problem.rows.size());
  SquareMatrix sigma = ZeroMatrix(n);
  for (int i = 0; i < n; ++i) sigma(i, i) = problem.rows[i].variance;
  for (std::size_t s = 0; s < problem.sources.size(); ++s) {
    const ErrorSource& source = problem.sources[s];
    if (source.positionSigma != 0.0 || source.velocitySigma != 0.0) {
      AddSource(problem, static_cast<int>(s), p, sigma);
    }
  }
  return sigma;
}

}  // namespace tuka_tool
