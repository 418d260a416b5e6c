// The weights of a campaign's rows by the structure of their covariance,
// Sigma = B + U P^-1 U^T: B block-diagonal (each block the rows of a few sets
// with the measurement variances and the errors of the sources only they
// use), U the loads of the errors that many sets share (a station of every
// set, the ephemeris of one element set) on a few global draws of prior
// precision P. The fit then eliminates the draws with the carrier offsets
// (the augmented least squares that is the weighted one), so that time and
// memory grow with the rows times the global draws, not the rows squared.
#pragma once

#include <string>
#include <vector>

#include "campaign/dense_matrix.h"
#include "campaign/error_loads.h"
#include "campaign/fusion_rows.h"
#include "earth_model.h"

namespace tuka_tool {

// Rows in one block at most: sets that share a source are joined while their
// rows fit; beyond, the source becomes a global draw.
inline constexpr int MAX_BLOCK_ROWS = 64;
// Global draws at most: the dense system over them costs their cube.
inline constexpr int MAX_GLOBAL_DRAWS = 600;

struct WeightLayout {
  std::vector<std::vector<int>> blocks;       // rows of each block, ascending
  std::vector<std::vector<int>> blockBiases;  // the carrier offsets of each block's rows
  std::vector<std::vector<Load>> own;         // per source, its own error's loads
  std::vector<int> ownDraw;        // per source: -1 in its block's B, else its first global draw
  std::vector<int> sharedDraw;     // per source: -1 none, else the first of its ephemeris' six
  std::vector<int> referenceDraw;  // per shared reference measurement: -1 in B, else its draw
  int draws = 0;                   // global draws
  SquareMatrix prior;              // their prior precision (standard draws, chained in time)
  SquareMatrix priorCovariance;    // its inverse
  std::string refusal;             // why the rows cannot be weighed (too many draws), else empty
  std::string approximation;       // how the draws were merged to fit the budget, else empty
  bool corrects = false;           // reference emitters' rows: the draws they load are corrections
};

WeightLayout LayOutWeights(const FusionProblem& problem);

struct BlockWeights {
  SquareMatrix factor;        // Cholesky factor of the block's B
  std::vector<int> draws;     // the global draws its rows load, ascending
  std::vector<double> loads;  // rows x draws, row by row: m or Hz per unit draw
  std::vector<double> white;  // the same whitened by the factor
};

struct RowWeights {
  bool ok = false;  // every block's B positive definite
  std::vector<BlockWeights> blocks;
  SquareMatrix capacity;  // Cholesky factor of P + sum of white^T white
};

// The weights at the emitter p: each source's loads carried through the rows'
// models (slopes by central differences).
RowWeights WeighRows(const FusionProblem& problem, const WeightLayout& layout,
                     const tuka::EcefPoint& p);

// r^T Sigma^-1 r.
double WeightedSquares(const WeightLayout& layout, const RowWeights& weights,
                       const std::vector<double>& residuals);

// One block's part of the reduced system over the global draws and the
// emitter's offsets, its carrier offsets eliminated: the whitened columns
// V (east, north, the draws, then the residuals when given), their products,
// and what the offsets need to be recovered.
struct BlockSystem {
  std::vector<int> index;              // reduced index of each column but the residuals'
  std::vector<std::vector<double>> v;  // whitened columns
  std::vector<std::vector<double>> q;  // per carrier offset: its whitened column dotted with v
  SquareMatrix h;                      // offsets' own normal matrix (damped)
  SquareMatrix reduced;                // V^T V - Q^T H^-1 Q
};

// The weighted least squares at one estimate for the emitter's east and
// north offsets (`columns`: the residuals' slopes) and the carrier offsets
// (slope 1 on their rows), the global draws and offsets eliminated once, so
// that each Levenberg-Marquardt damping costs a 2x2 solve.
struct StepSystem {
  bool ok = false;
  std::vector<BlockSystem> blocks;
  SquareMatrix draws;                     // Cholesky factor K of the draws' block
  std::vector<double> solvedColumns[2];   // K^-1 of the draws' coupling to east, north
  std::vector<double> solvedGradient;     // K^-1 of the draws' gradient
  double schur[2][2] = {{0, 0}, {0, 0}};  // the emitter's offsets' normal matrix, reduced
  double rhs[2] = {0, 0};                 // ... and right-hand side
  double diagonal[2] = {0, 0};            // their unreduced diagonal, for the damping
};

StepSystem PrepareStep(const FusionProblem& problem, const WeightLayout& layout,
                       const RowWeights& weights, const std::vector<double>& residuals,
                       const std::vector<double> (&columns)[2]);

// The step with damping `lambda` on the emitter's offsets' diagonal: east,
// north, then the carrier offsets; empty when the system is singular.
std::vector<double> StepFor(const FusionProblem& problem, const WeightLayout& layout,
                            const StepSystem& system, double lambda);

struct WeightedCovariance {
  bool ok = false;
  double ee = 0.0, en = 0.0, nn = 0.0;  // m^2, of the east and north offsets
  std::vector<double> rowVariance;      // Sigma_ii, m^2 or Hz^2
  std::vector<double> absorbed;         // j_i^T C j_i: the share the fit absorbs
  // With `residuals` given: the global draws' estimate given the rows and
  // their covariance, in units of the standard draws.
  std::vector<double> drawMean;
  SquareMatrix drawCovariance;
};

WeightedCovariance DescribeWeighted(const FusionProblem& problem, const WeightLayout& layout,
                                    const RowWeights& weights,
                                    const std::vector<double> (&columns)[2],
                                    const std::vector<double>* residuals = nullptr);

}  // namespace tuka_tool
