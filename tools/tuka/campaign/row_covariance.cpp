/*
 * Adds up the covariance of the rows' errors at one emitter position as a full matrix. The
 * measurement terms go in first, then each source's own error, then the error that states of one
 * ephemeris share. For the last two, RowLoads turns a source's error columns into one number per
 * row and column, and products of those numbers give the covariances. The lists in `users` tie
 * positions in the load tables back to rows of the matrix.
 */
#include "campaign/row_covariance.h"

#include <map>

#include "campaign/error_loads.h"

namespace tuka_tool {
namespace {

// An EpochDoppler row depends on sat1 alone; its sat2 and station are not consulted.
bool Uses(const FusionRow& row, int source) {
  return row.sat1 == source ||
         (row.kind != RowKind::EpochDoppler && (row.sat2 == source || row.station == source));
}

// The row's loads on the columns `loads` of source s's error.
std::vector<double> RowLoads(const FusionProblem& problem, const FusionRow& row, int s,
                             const std::vector<Load>& loads, const tuka::EcefPoint& p) {
  const std::array<double, 6> slope =
      RowSlopes(row, problem.sources, s, {true, true, true, true, true, true}, p);
  std::vector<double> out;
  for (const Load& l : loads) {
    double sum = 0.0;
    for (int c = 0; c < 6; ++c) sum += l[c] * slope[c];
    out.push_back(sum);
  }
  return out;
}

}  // namespace

SquareMatrix RowCovariance(const FusionProblem& problem, const tuka::EcefPoint& p) {
  const int n = static_cast<int>(problem.rows.size());
  SquareMatrix sigma = ZeroMatrix(n);
  for (int i = 0; i < n; ++i) {
    const FusionRow& a = problem.rows[i];
    sigma(i, i) = a.variance;
    for (int j = 0; j < n; ++j) {
      const FusionRow& b = problem.rows[j];
      if (a.channelGroup >= 0 && a.channelGroup == b.channelGroup && a.kind == b.kind &&
          a.set != b.set) {
        // Plain assignment is enough because the sets differ, so i and j do too and the diagonal
        // keeps its variance. The reference term must come after it, as it adds to this value.
        sigma(i, j) = a.commonVariance;
      }
      if (i != j && a.sharedReference >= 0 && a.sharedReference == b.sharedReference) {
        sigma(i, j) += a.referenceVariance;
      }
    }
  }
  std::vector<std::vector<int>> users(problem.sources.size());
  for (int i = 0; i < n; ++i) {
    for (std::size_t s = 0; s < problem.sources.size(); ++s) {
      if (Uses(problem.rows[i], static_cast<int>(s))) users[s].push_back(i);
    }
  }
  // Each source's own error.
  for (std::size_t s = 0; s < problem.sources.size(); ++s) {
    const std::vector<Load> own = OwnLoads(problem.sources[s]);
    if (own.empty()) continue;
    std::vector<std::vector<double>> loads;
    for (int i : users[s]) {
      loads.push_back(RowLoads(problem, problem.rows[i], static_cast<int>(s), own, p));
    }
    for (std::size_t a = 0; a < users[s].size(); ++a) {
      for (std::size_t b = 0; b < users[s].size(); ++b) {
        for (std::size_t j = 0; j < own.size(); ++j) {
          // Loads of 2 and 3 on one column give the two rows variances of 4 and 9 and a covariance
          // of 6.
          sigma(users[s][a], users[s][b]) += loads[a][j] * loads[b][j];
        }
      }
    }
  }
  // The errors states of one ephemeris share, correlated over their instants.
  std::vector<std::vector<std::vector<double>>> shared(problem.sources.size());
  for (std::size_t s = 0; s < problem.sources.size(); ++s) {
    if (!SharesItsError(problem.sources[s])) continue;
    const std::array<Load, 6> root = SharedLoads(problem.sources[s]);
    const std::vector<Load> columns(root.begin(), root.end());
    for (int i : users[s]) {
      shared[s].push_back(RowLoads(problem, problem.rows[i], static_cast<int>(s), columns, p));
    }
  }
  for (std::size_t a = 0; a < problem.sources.size(); ++a) {
    for (std::size_t b = 0; b < problem.sources.size(); ++b) {
      const ErrorSource& sa = problem.sources[a];
      const ErrorSource& sb = problem.sources[b];
      // Also skips sources that no row uses. The case a == b stays in, for the variance of a
      // state's shared error, and a row that uses both states collects their cross term on its own
      // diagonal.
      if (shared[a].empty() || shared[b].empty() || sa.error.source != sb.error.source) continue;
      const double rho = DrawCorrelation(sa.error, sa.instant_s - sb.instant_s);
      for (std::size_t i = 0; i < users[a].size(); ++i) {
        for (std::size_t j = 0; j < users[b].size(); ++j) {
          double sum = 0.0;
          for (int d = 0; d < 6; ++d) sum += shared[a][i][d] * shared[b][j][d];
          sigma(users[a][i], users[b][j]) += rho * sum;
        }
      }
    }
  }
  return sigma;
}

}  // namespace tuka_tool
