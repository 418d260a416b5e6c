/*
 * Applies the inverse of the rows' covariance without forming that matrix. Sets tied by common
 * errors make a block with a dense Cholesky factor, and errors that reach across blocks become
 * global draws of unit variance, solved together with the emitter's offsets. LayOutWeights fixes
 * the blocks and draw numbers from the problem alone; WeighRows then evaluates the factors at a
 * point, and what follows relies on both coming from the same problem. PrepareStep assembles and
 * reduces the equations once, StepFor solves them for a given damping, and DescribeWeighted
 * inverts them for covariances.
 */
#include "campaign/row_weights.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numeric>

namespace tuka_tool {
namespace {

// Draws of one ephemeris closer in time than this correlation are one draw.
constexpr double SAME_DRAW = 1.0 - 1e-12;

double Dot(const Load& a, const std::array<double, 6>& b) {
  double sum = 0.0;
  for (int c = 0; c < 6; ++c) sum += a[c] * b[c];
  return sum;
}

// The distinct sources of a row.
std::vector<int> RowSources(const FusionRow& row) {
  // A source that fills two roles is listed once, because WeighRows adds loads per entry and a
  // repeat would double them. For kinds other than EpochDoppler, sat2 and station must be valid
  // indices, since callers index by them.
  std::vector<int> out{row.sat1};
  if (row.kind != RowKind::EpochDoppler) {
    for (int s : {row.sat2, row.station}) {
      if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
  }
  return out;
}

// Two differences of one kind through the same common channel.
bool SharesChannel(const FusionRow& a, const FusionRow& b) {
  return a.channelGroup >= 0 && a.channelGroup == b.channelGroup && a.kind == b.kind &&
         a.set != b.set;
}

// Disjoint groups of sets. A root is its own parent, and `rows` is current at roots only: a merge
// adds the absorbed root's count to the surviving one and leaves the old entry stale.
struct UnionFind {
  std::vector<int> parent, rows;
  // Shortens the path on the way up: with 3 under 2, 2 under 1 and 1 under 0, Find(3) hangs 3 on
  // 1, moves there, then reaches 0.
  int Find(int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
};

// The six chained draws of every ephemeris that its states share: one draw
// per distinct instant, consecutive draws correlated as the error says.
void ChainSharedDraws(const FusionProblem& problem, double quantum_s, WeightLayout& layout,
                      std::vector<std::vector<std::pair<int, double>>>& chains) {
  std::map<std::string, std::vector<int>> byName;
  for (std::size_t s = 0; s < problem.sources.size(); ++s) {
    if (SharesItsError(problem.sources[s])) {
      byName[problem.sources[s].error.source].push_back(static_cast<int>(s));
    }
  }
  for (auto& [name, members] : byName) {
    std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
      return problem.sources[a].instant_s < problem.sources[b].instant_s;
    });
    std::vector<std::pair<int, double>> chain;  // first draw, correlation with the previous
    double start = 0.0;                         // the instant of the last draw's first state
    for (int s : members) {
      const ErrorSource& source = problem.sources[s];
      const double dt = source.instant_s - start;
      // Measured from the first state of the current draw, not from the preceding state, so small
      // gaps cannot add up unnoticed. With a quantum of 10 s and instants 0, 6 and 12, the first
      // two share a draw and 12 opens the next, provided the correlation has fallen below
      // SAME_DRAW.
      const double rho = chain.empty() ? 0.0 : DrawCorrelation(source.error, dt);
      if (chain.empty() || (rho < SAME_DRAW && dt > quantum_s)) {
        chain.push_back({layout.draws, rho});
        layout.draws += 6;
        start = source.instant_s;
      }
      layout.sharedDraw[s] = chain.back().first;
    }
    chains.push_back(std::move(chain));
  }
}

std::string FormatSeconds(double s) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f s", std::ceil(s));
  return text;
}

// Standard draws: identity, and a chain u_j = rho u_{j-1} + sqrt(1 - rho^2) w_j.
SquareMatrix PriorPrecision(const WeightLayout& layout,
                            const std::vector<std::vector<std::pair<int, double>>>& chains) {
  // A chain's precision couples neighbouring draws only. For two draws with rho 0.6, w is 1.5625,
  // both diagonals come to 1.5625 and the off-diagonals to -0.9375; the inverse has variances of 1
  // and a covariance of 0.6.
  SquareMatrix prior = ZeroMatrix(layout.draws);
  std::vector<bool> chained(layout.draws, false);
  for (const auto& chain : chains) {
    for (std::size_t j = 0; j < chain.size(); ++j) {
      const int at = chain[j].first;
      for (int d = 0; d < 6; ++d) {
        chained[at + d] = true;
        if (j == 0) {
          prior(at + d, at + d) += 1.0;
          continue;
        }
        const double rho = chain[j].second;
        // ChainSharedDraws opens a further draw only for rho below SAME_DRAW, which keeps this
        // denominator from reaching zero as rho nears one.
        const double w = 1.0 / (1.0 - rho * rho);
        const int before = chain[j - 1].first;
        prior(at + d, at + d) += w;
        prior(before + d, before + d) += rho * rho * w;
        prior(at + d, before + d) -= rho * w;
        prior(before + d, at + d) -= rho * w;
      }
    }
  }
  for (int d = 0; d < layout.draws; ++d) {
    if (!chained[d]) prior(d, d) = 1.0;
  }
  return prior;
}

std::vector<double> Gather(const std::vector<double>& all, const std::vector<int>& rows) {
  std::vector<double> out(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) out[k] = all[rows[k]];
  return out;
}

double SquaredNorm(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum += x * x;
  return sum;
}

// Builds one block's normal equations from columns whitened by its factor, so that plain dot
// products carry the inverse covariance. The columns stand as east, north, the block's draws and,
// when given, the residuals. `index` maps all but the residuals to the global system, where draws
// come first and the two offsets last. The block's biases are then eliminated, and h and q are
// kept so that StepFor and DescribeWeighted can recover them.
BlockSystem SystemOf(const FusionProblem& problem, const WeightLayout& layout,
                     const RowWeights& weights, std::size_t b, const std::vector<double>* residuals,
                     const std::vector<double> (&columns)[2], double lambda) {
  const std::vector<int>& rows = layout.blocks[b];
  const BlockWeights& w = weights.blocks[b];
  const std::size_t n = rows.size();
  const std::size_t nd = w.draws.size();
  const int dim = layout.draws + 2;
  BlockSystem s;
  for (int axis = 0; axis < 2; ++axis) {
    s.v.push_back(Gather(columns[axis], rows));
    ForwardSubstitute(w.factor, s.v.back());
    s.index.push_back(dim - 2 + axis);
  }
  for (std::size_t d = 0; d < nd; ++d) {
    std::vector<double> col(n);
    for (std::size_t k = 0; k < n; ++k) col[k] = w.white[k * nd + d];
    s.v.push_back(std::move(col));
    s.index.push_back(w.draws[d]);
  }
  if (residuals) {
    s.v.push_back(Gather(*residuals, rows));
    ForwardSubstitute(w.factor, s.v.back());
  }
  const std::size_t m = s.v.size();
  s.reduced = ZeroMatrix(static_cast<int>(m));
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::size_t k = 0; k < n; ++k) sum += s.v[i][k] * s.v[j][k];
      s.reduced(i, j) = s.reduced(j, i) = sum;
    }
  }
  const std::vector<int>& biases = layout.blockBiases[b];
  if (biases.empty()) return s;
  const int nb = static_cast<int>(biases.size());
  s.h = ZeroMatrix(nb);
  std::vector<std::vector<double>> bw;
  for (int bias : biases) {
    std::vector<double> col(n);
    // A bias shifts each of its rows one for one, hence a derivative of 1 there and 0 elsewhere.
    for (std::size_t k = 0; k < n; ++k) col[k] = problem.rows[rows[k]].bias == bias ? 1.0 : 0.0;
    ForwardSubstitute(w.factor, col);
    bw.push_back(std::move(col));
  }
  for (int i = 0; i < nb; ++i) {
    std::vector<double> qi(m);
    for (std::size_t j = 0; j < m; ++j) {
      double sum = 0.0;
      for (std::size_t k = 0; k < n; ++k) sum += bw[i][k] * s.v[j][k];
      qi[j] = sum;
    }
    s.q.push_back(std::move(qi));
    for (int j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::size_t k = 0; k < n; ++k) sum += bw[i][k] * bw[j][k];
      s.h(i, j) = s.h(j, i) = sum;
    }
    // Damping scales the diagonal, so 20 would become 22 at lambda 0.1. The calls in this file
    // pass 0 and leave the biases undamped; StepFor applies its lambda to the two offsets alone.
    s.h(i, i) *= 1.0 + lambda;
  }
  // reduced -= Q^T H^-1 Q, column by column of Q.
  for (std::size_t j = 0; j < m; ++j) {
    std::vector<double> qj(nb);
    for (int i = 0; i < nb; ++i) qj[i] = s.q[i][j];
    const std::vector<double> hq = SymmetricSolve(s.h, qj);
    if (hq.empty()) continue;
    for (std::size_t i = 0; i < m; ++i) {
      double sum = 0.0;
      for (int k = 0; k < nb; ++k) sum += s.q[k][i] * hq[k];
      s.reduced(i, j) -= sum;
    }
  }
  return s;
}

// The reduced system over the global draws then east and north.
SquareMatrix ReducedSystem(const WeightLayout& layout, const std::vector<BlockSystem>& systems,
                           std::vector<double>* gradient) {
  const int dim = layout.draws + 2;
  SquareMatrix normal = ZeroMatrix(dim);
  // Draws start from their prior precision; east and north have no prior and are held by the rows
  // alone.
  for (int i = 0; i < layout.draws; ++i) {
    for (int j = 0; j < layout.draws; ++j) normal(i, j) = layout.prior(i, j);
  }
  if (gradient) gradient->assign(dim, 0.0);
  for (const BlockSystem& s : systems) {
    const std::size_t cols = s.index.size();
    for (std::size_t i = 0; i < cols; ++i) {
      for (std::size_t j = 0; j < cols; ++j) normal(s.index[i], s.index[j]) += s.reduced(i, j);
      // The residuals are the column just past the indexed ones, so a gradient can be asked for
      // only when the systems were built with residuals.
      if (gradient) (*gradient)[s.index[i]] += s.reduced(i, cols);
    }
  }
  return normal;
}

}  // namespace

// Decides which errors are folded into blocks and which become global draws. Draw numbers are
// handed out in sequence: reference measurements, satellite errors seen by reference emitters,
// widely shared own errors, then the ephemeris chains. Channels merge first because they have no
// draw to fall back on; the later joins count the rows of the blocks made so far.
WeightLayout LayOutWeights(const FusionProblem& problem) {
  WeightLayout layout;
  const std::size_t sourceCount = problem.sources.size();
  layout.own.resize(sourceCount);
  layout.ownDraw.assign(sourceCount, -1);
  layout.sharedDraw.assign(sourceCount, -1);
  for (std::size_t s = 0; s < sourceCount; ++s) layout.own[s] = OwnLoads(problem.sources[s]);
  int sets = 0;
  for (const FusionRow& row : problem.rows) sets = std::max(sets, row.set + 1);
  UnionFind groups{std::vector<int>(sets), std::vector<int>(sets, 0)};
  std::iota(groups.parent.begin(), groups.parent.end(), 0);
  std::vector<std::vector<int>> users(sourceCount);
  for (const FusionRow& row : problem.rows) {
    ++groups.rows[row.set];
    for (int s : RowSources(row)) {
      if (users[s].empty() || users[s].back() != row.set) users[s].push_back(row.set);
    }
  }
  // Pairs that share a channel are one block, whatever its size.
  std::map<int, int> groupRoot;
  for (const FusionRow& row : problem.rows) {
    if (row.channelGroup < 0) continue;
    const auto [at, added] = groupRoot.emplace(row.channelGroup, row.set);
    const int a = groups.Find(at->second);
    const int b = groups.Find(row.set);
    if (added || a == b) continue;
    groups.parent[b] = a;
    groups.rows[a] += groups.rows[b];
  }
  // A reference measurement that serves several sets joins them while they
  // stay small; beyond, it is a global draw.
  layout.referenceDraw.assign(problem.sharedReferences, -1);
  std::vector<std::vector<int>> referenceSets(problem.sharedReferences);
  for (const FusionRow& row : problem.rows) {
    if (row.sharedReference < 0) continue;
    std::vector<int>& sets = referenceSets[row.sharedReference];
    if (sets.empty() || sets.back() != row.set) sets.push_back(row.set);
  }
  // Adds the rows of distinct blocks, not of sets: three sets lying in blocks of 3 and 4 rows
  // count as 7. A reference that stays within blocks keeps -1 as its draw.
  for (int r = 0; r < problem.sharedReferences; ++r) {
    std::vector<int> roots;
    int rows = 0;
    for (int set : referenceSets[r]) {
      const int root = groups.Find(set);
      if (std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
      roots.push_back(root);
      rows += groups.rows[root];
    }
    if (rows > MAX_BLOCK_ROWS) {
      layout.referenceDraw[r] = layout.draws++;
      continue;
    }
    for (std::size_t k = 1; k < roots.size(); ++k) {
      groups.parent[roots[k]] = roots[0];
      groups.rows[roots[0]] += groups.rows[roots[k]];
    }
  }
  // The satellite errors reference emitters measure are global draws, so
  // that the fit estimates them (the corrections) with the emitter.
  for (const FusionRow& row : problem.rows) {
    if (!row.atReference) continue;
    for (int s : RowSources(row)) {
      // Stations stay out, and a satellite met in an earlier reference row keeps the draws it was
      // given.
      if (problem.sources[s].station || layout.own[s].empty() || layout.ownDraw[s] >= 0) continue;
      layout.ownDraw[s] = layout.draws;
      layout.draws += static_cast<int>(layout.own[s].size());
    }
    layout.corrects = true;
  }
  // Join the sets a source's own error ties together while they stay small,
  // the least shared first; a source shared more widely becomes global draws.
  std::vector<int> order;
  for (std::size_t s = 0; s < sourceCount; ++s) {
    // Sources left out here need no joining: their own error stays within one set, is absent, or
    // has draws already.
    if (users[s].size() > 1 && !layout.own[s].empty() && layout.ownDraw[s] < 0) {
      order.push_back(static_cast<int>(s));
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return users[a].size() < users[b].size(); });
  for (int s : order) {
    std::vector<int> roots;
    int rows = 0;
    for (int set : users[s]) {
      // Looked up afresh, since a join for an earlier source may have changed the roots and their
      // row counts.
      const int root = groups.Find(set);
      if (std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
      roots.push_back(root);
      rows += groups.rows[root];
    }
    if (rows <= MAX_BLOCK_ROWS) {
      for (std::size_t k = 1; k < roots.size(); ++k) {
        groups.parent[roots[k]] = roots[0];
        groups.rows[roots[0]] += groups.rows[roots[k]];
      }
    } else {
      layout.ownDraw[s] = layout.draws;
      layout.draws += static_cast<int>(layout.own[s].size());
    }
  }
  std::vector<std::vector<std::pair<int, double>>> chains;
  // One draw per distinct instant of an ephemeris; when that is more than
  // the fusion weighs, the states of each span of `quantum` seconds share
  // one draw (their correlation taken as 1, a little above the model's).
  const int before = layout.draws;
  double first = std::numeric_limits<double>::infinity(), last = -first;
  for (const ErrorSource& source : problem.sources) {
    if (!SharesItsError(source)) continue;
    first = std::min(first, source.instant_s);
    last = std::max(last, source.instant_s);
  }
  const double span = last > first ? last - first : 0.0;
  // Tries exact instants first, then a millionth of the span, doubling until the draws fit: a span
  // of 3600 s gives 0, 0.0036, 0.0072 s and so on. It gives up when the draws before the chains
  // exceed the limit by themselves, or once the quantum passes four spans, where each ephemeris is
  // already down to one draw.
  for (double quantum = 0.0;; quantum = quantum == 0.0 ? std::max(span, 1.0) * 1e-6 : 2 * quantum) {
    chains.clear();
    layout.draws = before;
    ChainSharedDraws(problem, quantum, layout, chains);
    if (layout.draws <= MAX_GLOBAL_DRAWS || before > MAX_GLOBAL_DRAWS || quantum > 4 * span) {
      if (quantum > 0.0) {
        layout.approximation = "states of one ephemeris within " + FormatSeconds(quantum) +
                               " of one another are taken as one draw of its error";
      }
      break;
    }
  }
  // The early return comes before the prior and the blocks are filled, so a caller must look at
  // `refusal` before weighing rows.
  if (layout.draws > MAX_GLOBAL_DRAWS) {
    layout.refusal = "the errors that sets share need " + std::to_string(layout.draws) +
                     " global draws, more than the " + std::to_string(MAX_GLOBAL_DRAWS) +
                     " the fusion weighs (give shared states to fewer sets, or fewer distinct "
                     "instants of one ephemeris)";
    return layout;
  }
  layout.prior = PriorPrecision(layout, chains);
  layout.priorCovariance = SymmetricInverse(layout.prior);
  // Indexed by root. Blocks are numbered as rows first reach them, and each lists its rows in
  // ascending order.
  std::vector<int> blockOf(sets, -1);
  for (std::size_t i = 0; i < problem.rows.size(); ++i) {
    const int root = groups.Find(problem.rows[i].set);
    if (blockOf[root] < 0) {
      blockOf[root] = static_cast<int>(layout.blocks.size());
      layout.blocks.emplace_back();
      layout.blockBiases.emplace_back();
    }
    layout.blocks[blockOf[root]].push_back(static_cast<int>(i));
    std::vector<int>& biases = layout.blockBiases[blockOf[root]];
    const int bias = problem.rows[i].bias;
    // Each block eliminates its biases on its own, so the rows of one bias must lie in one block;
    // otherwise StepFor would keep only the last block's value.
    if (bias >= 0 && std::find(biases.begin(), biases.end(), bias) == biases.end()) {
      biases.push_back(bias);
    }
  }
  return layout;
}

// Evaluates the layout at the point p. Each block's covariance of row noise and local errors is
// built and replaced by its Cholesky factor, while the loads of global draws are kept apart and
// whitened by it. The capacity then joins the blocks: the prior precision plus the products of the
// whitened loads, the small matrix of the Woodbury identity.
RowWeights WeighRows(const FusionProblem& problem, const WeightLayout& layout,
                     const tuka::EcefPoint& p) {
  RowWeights weights;
  const std::size_t sourceCount = problem.sources.size();
  std::vector<std::array<Load, 6>> shared(sourceCount);
  std::vector<std::array<bool, 6>> needed(sourceCount);
  for (std::size_t s = 0; s < sourceCount; ++s) {
    needed[s].fill(false);
    if (layout.sharedDraw[s] >= 0) shared[s] = SharedLoads(problem.sources[s]);
    for (int c = 0; c < 6; ++c) {
      // Slopes are requested only for components that some load touches: a source with zero loads
      // on components 3 to 5 asks for at most three derivatives.
      for (const Load& l : layout.own[s]) needed[s][c] = needed[s][c] || l[c] != 0.0;
      if (layout.sharedDraw[s] < 0) continue;
      for (const Load& l : shared[s]) needed[s][c] = needed[s][c] || l[c] != 0.0;
    }
  }
  weights.blocks.resize(layout.blocks.size());
  for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
    const std::vector<int>& rows = layout.blocks[b];
    const int n = static_cast<int>(rows.size());
    BlockWeights& w = weights.blocks[b];
    w.factor = ZeroMatrix(n);
    std::map<std::pair<int, int>, std::vector<double>> local;  // (source, column): loads on rows
    std::map<int, std::vector<double>> global;                 // draw: loads on rows
    for (int k = 0; k < n; ++k) {
      const FusionRow& row = problem.rows[rows[k]];
      w.factor(k, k) = row.variance;
      if (row.sharedReference >= 0 && layout.referenceDraw[row.sharedReference] >= 0) {
        // The shared measurement's error is the draw's, not the row's own.
        w.factor(k, k) -= row.referenceVariance;
        // If a variance of 5 includes 2 from the reference, the diagonal keeps 3 and the draw gets
        // a load of sqrt(2), whose square restores the 5.
        std::vector<double>& at = global[layout.referenceDraw[row.sharedReference]];
        at.resize(n, 0.0);
        at[k] += std::sqrt(row.referenceVariance);
      }
      for (int s : RowSources(row)) {
        if (layout.own[s].empty() && layout.sharedDraw[s] < 0) continue;
        const std::array<double, 6> slope = RowSlopes(row, problem.sources, s, needed[s], p);
        for (std::size_t j = 0; j < layout.own[s].size(); ++j) {
          const double v = Dot(layout.own[s][j], slope);
          std::vector<double>& at = layout.ownDraw[s] < 0
                                        ? local[{s, static_cast<int>(j)}]
                                        : global[layout.ownDraw[s] + static_cast<int>(j)];
          at.resize(n, 0.0);
          at[k] += v;
        }
        if (layout.sharedDraw[s] < 0) continue;
        for (int j = 0; j < 6; ++j) {
          std::vector<double>& at = global[layout.sharedDraw[s] + j];
          at.resize(n, 0.0);
          // Added rather than set, because two states of one ephemeris in one row can map to the
          // same draw; equal and opposite loads then cancel before they are squared.
          at[k] += Dot(shared[s][j], slope);
        }
      }
    }
    for (const auto& entry : local) {
      const std::vector<double>& v = entry.second;
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) w.factor(i, j) += v[i] * v[j];
      }
    }
    // Off-diagonal terms only: row.variance already covers the channel and reference parts on the
    // diagonal.
    for (int i = 0; i < n; ++i) {
      const FusionRow& a = problem.rows[rows[i]];
      for (int j = 0; j < i; ++j) {
        const FusionRow& b = problem.rows[rows[j]];
        if (SharesChannel(a, b)) w.factor(i, j) += a.commonVariance;
        // A reference with a draw is excluded, or its error would count both here and through the
        // draw.
        if (a.sharedReference >= 0 && a.sharedReference == b.sharedReference &&
            layout.referenceDraw[a.sharedReference] < 0) {
          w.factor(i, j) += a.referenceVariance;
        }
      }
    }
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) w.factor(i, j) = w.factor(j, i);
    }
    // A block that is not positive definite ends the work before `ok` is assigned.
    if (!CholeskyInPlace(w.factor)) return weights;
    const std::size_t nd = global.size();
    w.loads.assign(n * nd, 0.0);
    w.white.assign(n * nd, 0.0);
    std::size_t d = 0;
    for (const auto& [draw, v] : global) {
      w.draws.push_back(draw);
      std::vector<double> white = v;
      ForwardSubstitute(w.factor, white);
      for (int k = 0; k < n; ++k) {
        w.loads[k * nd + d] = v[k];
        w.white[k * nd + d] = white[k];
      }
      ++d;
    }
  }
  weights.capacity = layout.prior;
  for (const BlockWeights& w : weights.blocks) {
    const std::size_t nd = w.draws.size();
    const std::size_t n = nd == 0 ? 0 : w.white.size() / nd;
    for (std::size_t i = 0; i < nd; ++i) {
      for (std::size_t j = 0; j < nd; ++j) {
        double sum = 0.0;
        for (std::size_t k = 0; k < n; ++k) sum += w.white[k * nd + i] * w.white[k * nd + j];
        weights.capacity(w.draws[i], w.draws[j]) += sum;
      }
    }
  }
  weights.ok = CholeskyInPlace(weights.capacity);
  return weights;
}

// Computes r^T Sigma^-1 r as the blocks' whitened squares less what the global draws explain. One
// row of variance 1 with a draw load of 1 and a residual of 2 gives 4, h = 2 and a capacity of 2,
// so 4 - 2 = 2, the same as 4 / (1 + 1). The factors must be complete, that is, `weights.ok` must
// hold.
double WeightedSquares(const WeightLayout& layout, const RowWeights& weights,
                       const std::vector<double>& residuals) {
  double sum = 0.0;
  std::vector<double> h(layout.draws, 0.0);
  for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
    const BlockWeights& w = weights.blocks[b];
    std::vector<double> a = Gather(residuals, layout.blocks[b]);
    ForwardSubstitute(w.factor, a);
    sum += SquaredNorm(a);
    const std::size_t nd = w.draws.size();
    for (std::size_t k = 0; k < a.size(); ++k) {
      for (std::size_t d = 0; d < nd; ++d) h[w.draws[d]] += w.white[k * nd + d] * a[k];
    }
  }
  if (layout.draws > 0) {
    ForwardSubstitute(weights.capacity, h);
    sum -= SquaredNorm(h);
  }
  return sum;
}

// Does the work that does not depend on damping, so that StepFor can try several values of lambda
// on one result. The draws are eliminated through their Cholesky factor, which leaves a two by two
// system in east and north.
StepSystem PrepareStep(const FusionProblem& problem, const WeightLayout& layout,
                       const RowWeights& weights, const std::vector<double>& residuals,
                       const std::vector<double> (&columns)[2]) {
  StepSystem out;
  for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
    out.blocks.push_back(SystemOf(problem, layout, weights, b, &residuals, columns, 0.0));
  }
  std::vector<double> gradient;
  const SquareMatrix normal = ReducedSystem(layout, out.blocks, &gradient);
  const int d = layout.draws;
  out.draws = ZeroMatrix(d);
  for (int i = 0; i < d; ++i) {
    for (int j = 0; j < d; ++j) out.draws(i, j) = normal(i, j);
  }
  if (!CholeskyInPlace(out.draws)) return out;
  // K^-1 of the emitter's columns and of the gradient, then the Schur
  // complement on the emitter's offsets.
  for (int a = 0; a < 2; ++a) {
    out.solvedColumns[a].resize(d);
    for (int i = 0; i < d; ++i) out.solvedColumns[a][i] = normal(i, d + a);
    ForwardSubstitute(out.draws, out.solvedColumns[a]);
    BackSubstitute(out.draws, out.solvedColumns[a]);
  }
  out.solvedGradient.assign(gradient.begin(), gradient.begin() + d);
  ForwardSubstitute(out.draws, out.solvedGradient);
  BackSubstitute(out.draws, out.solvedGradient);
  for (int a = 0; a < 2; ++a) {
    // Taken before the draws are eliminated, so the damping scale does not shrink when they
    // explain much of the emitter's effect.
    out.diagonal[a] = normal(d + a, d + a);
    double rhs = gradient[d + a];
    for (int i = 0; i < d; ++i) rhs -= normal(d + a, i) * out.solvedGradient[i];
    out.rhs[a] = -rhs;
    for (int c = 0; c < 2; ++c) {
      double sum = normal(d + a, d + c);
      for (int i = 0; i < d; ++i) sum -= normal(d + a, i) * out.solvedColumns[c][i];
      out.schur[a][c] = sum;
    }
  }
  out.ok = true;
  return out;
}

// Solves the damped two by two system, then works back to the draws and the biases. The result
// holds east, north and the biases by number; the draws are used on the way but not returned, and
// an empty vector means that no step was found.
std::vector<double> StepFor(const FusionProblem& problem, const WeightLayout& layout,
                            const StepSystem& system, double lambda) {
  if (!system.ok) return {};
  const double a = system.schur[0][0] + lambda * system.diagonal[0];
  const double b = 0.5 * (system.schur[0][1] + system.schur[1][0]);
  const double c = system.schur[1][1] + lambda * system.diagonal[1];
  const double det = a * c - b * b;
  // Written as negations so that NaN is refused along with a matrix that is not positive definite.
  if (!(det > 0.0) || !(a > 0.0)) return {};
  const double east = (c * system.rhs[0] - b * system.rhs[1]) / det;
  const double north = (a * system.rhs[1] - b * system.rhs[0]) / det;
  const int d = layout.draws;
  std::vector<double> x(d + 2);
  for (int i = 0; i < d; ++i) {
    x[i] = -(system.solvedGradient[i] + system.solvedColumns[0][i] * east +
             system.solvedColumns[1][i] * north);
  }
  x[d] = east;
  x[d + 1] = north;
  std::vector<double> step(2 + problem.biasCount, 0.0);
  step[0] = east;
  step[1] = north;
  for (std::size_t k = 0; k < system.blocks.size(); ++k) {
    const BlockSystem& s = system.blocks[k];
    const std::vector<int>& biases = layout.blockBiases[k];
    if (biases.empty()) continue;
    std::vector<double> rhs(biases.size());
    for (std::size_t i = 0; i < biases.size(); ++i) {
      // The last entry of q belongs to the residuals, which PrepareStep always includes; the
      // others weigh the offsets and draws just found.
      double sum = s.q[i].back();
      for (std::size_t j = 0; j < s.index.size(); ++j) sum += s.q[i][j] * x[s.index[j]];
      rhs[i] = -sum;
    }
    const std::vector<double> db = SymmetricSolve(s.h, rhs);
    if (db.empty()) return {};
    for (std::size_t i = 0; i < biases.size(); ++i) step[2 + biases[i]] = db[i];
  }
  return step;
}

// Inverts the joint system for the covariance of draws and emitter, and derives two figures per
// row from it: the row's whole error variance, and the variance that the fitted offsets and bias
// produce in it. Given residuals and at least one draw, it also returns the draws' mean and
// covariance.
WeightedCovariance DescribeWeighted(const FusionProblem& problem, const WeightLayout& layout,
                                    const RowWeights& weights,
                                    const std::vector<double> (&columns)[2],
                                    const std::vector<double>* residuals) {
  WeightedCovariance out;
  std::vector<BlockSystem> systems;
  for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
    // Built without residuals so that q is exactly as wide as `index`, as the products with C_x
    // below require.
    systems.push_back(SystemOf(problem, layout, weights, b, nullptr, columns, 0.0));
  }
  const SquareMatrix c = SymmetricInverse(ReducedSystem(layout, systems, nullptr));
  if (c.n == 0) return out;
  if (residuals && layout.draws > 0) {
    // The draws of the joint solution: x = -N^-1 g, the emitter's part ~0 at the fit.
    std::vector<BlockSystem> withResiduals;
    for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
      withResiduals.push_back(SystemOf(problem, layout, weights, b, residuals, columns, 0.0));
    }
    std::vector<double> gradient;
    ReducedSystem(layout, withResiduals, &gradient);
    out.drawMean.assign(layout.draws, 0.0);
    for (int i = 0; i < layout.draws; ++i) {
      for (int j = 0; j < c.n; ++j) out.drawMean[i] -= c(i, j) * gradient[j];
    }
    out.drawCovariance = ZeroMatrix(layout.draws);
    for (int i = 0; i < layout.draws; ++i) {
      for (int j = 0; j < layout.draws; ++j) out.drawCovariance(i, j) = c(i, j);
    }
  }
  const int e = c.n - 2;
  const int north = c.n - 1;
  out.ee = c(e, e);
  out.en = c(e, north);
  out.nn = c(north, north);
  const SquareMatrix& priorCovariance = layout.priorCovariance;
  out.rowVariance.assign(problem.rows.size(), 0.0);
  out.absorbed.assign(problem.rows.size(), 0.0);
  for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
    const std::vector<int>& rows = layout.blocks[b];
    const BlockWeights& w = weights.blocks[b];
    const BlockSystem& s = systems[b];
    const std::size_t nd = w.draws.size();
    const std::size_t m = s.index.size();
    const std::vector<int>& biases = layout.blockBiases[b];
    const int nb = static_cast<int>(biases.size());
    // Covariances of the block's carrier offsets with the emitter's offsets
    // and with one another: -H^-1 Q C_x and H^-1 + H^-1 Q C_x Q^T H^-1.
    std::vector<std::array<double, 2>> withPosition(nb);
    std::vector<double> ownVariance(nb, 0.0);
    if (nb > 0) {
      std::vector<std::vector<double>> qc(nb, std::vector<double>(m, 0.0));  // Q C_x
      for (int i = 0; i < nb; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
          double sum = 0.0;
          for (std::size_t k = 0; k < m; ++k) sum += s.q[i][k] * c(s.index[k], s.index[j]);
          qc[i][j] = sum;
        }
      }
      for (int i = 0; i < nb; ++i) {
        std::vector<double> unit(nb, 0.0);
        unit[i] = 1.0;
        const std::vector<double> hi = SymmetricSolve(s.h, unit);  // column i of H^-1
        if (hi.empty()) return out;
        for (int axis = 0; axis < 2; ++axis) {
          double sum = 0.0;
          // Columns 0 and 1 of Q C_x are east and north, since SystemOf places them first.
          for (int k = 0; k < nb; ++k) sum += hi[k] * qc[k][axis];
          withPosition[i][axis] = -sum;
        }
        // (H^-1 Q C_x Q^T H^-1)_ii
        std::vector<double> hq(m, 0.0);
        for (std::size_t j = 0; j < m; ++j) {
          for (int k = 0; k < nb; ++k) hq[j] += hi[k] * s.q[k][j];
        }
        double quad = 0.0;
        for (std::size_t j = 0; j < m; ++j) {
          double sum = 0.0;
          for (std::size_t k = 0; k < m; ++k) sum += c(s.index[j], s.index[k]) * hq[k];
          quad += hq[j] * sum;
        }
        ownVariance[i] = hi[i] + quad;
      }
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const int row = rows[k];
      double own = 0.0;
      // The factor has replaced the block's covariance, so the variance is read back from its row:
      // entries 3 and 4 give 25.
      for (std::size_t j = 0; j <= k; ++j) own += w.factor(k, j) * w.factor(k, j);
      // The draws count with their prior covariance, not their fitted one, because this is the
      // row's variance before the fit.
      for (std::size_t i = 0; i < nd; ++i) {
        for (std::size_t j = 0; j < nd; ++j) {
          own +=
              w.loads[k * nd + i] * priorCovariance(w.draws[i], w.draws[j]) * w.loads[k * nd + j];
        }
      }
      const double g0 = columns[0][row];
      const double g1 = columns[1][row];
      // The variance of g0 * east + g1 * north: slopes 1 and 2 with ee 4, en 1 and nn 1 give 4 + 4
      // + 4 = 12.
      double absorbed = g0 * g0 * out.ee + 2.0 * g0 * g1 * out.en + g1 * g1 * out.nn;
      const int bias = problem.rows[row].bias;
      if (bias >= 0) {
        const int i =
            static_cast<int>(std::find(biases.begin(), biases.end(), bias) - biases.begin());
        // A bias enters the row with factor 1, so it adds twice its covariance with the offsets,
        // and its own variance.
        absorbed += 2.0 * (withPosition[i][0] * g0 + withPosition[i][1] * g1) + ownVariance[i];
      }
      out.rowVariance[row] = own;
      out.absorbed[row] = absorbed;
    }
  }
  out.ok = true;
  return out;
}

}  // namespace tuka_tool
