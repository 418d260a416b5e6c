// The covariance of a campaign's rows: the measurement deviations, plus the
// ephemeris and station deviations carried through the rows' models. Rows
// that share a source (a satellite state, a station) are correlated.
#pragma once

#include "campaign/dense_matrix.h"
#include "campaign/fusion_rows.h"
#include "earth_model.h"

namespace tuka_tool {

// Sigma = diag(row variances) + sum over sources of S Q S^T at the emitter
// p, where S is the derivative of the rows' models with respect to the
// source's components (central differences) and Q its own error's
// covariance, plus the cross terms of states that share an ephemeris' error.
// Dense and quadratic in the rows: the reference the fusion's structured
// weights (row_weights.h) are checked against.
SquareMatrix RowCovariance(const FusionProblem& problem, const tuka::EcefPoint& p);

}  // namespace tuka_tool
