// A source's error as loads on standard normal draws: e = A z with z ~ N(0, I),
// so that the fusion's covariance and the simulation's draws come from one
// description. Its own error (the set's deviations, and a state error that
// names no source) is independent of every other source's; a state error that
// names its ephemeris is a draw shared with the other states of it.
#pragma once

#include <array>
#include <vector>

#include "campaign/fusion_rows.h"

namespace tuka_tool {

using Load = std::array<double, 6>;  // m and m/s per unit draw: x, y, z, vx, vy, vz

// Columns of a root A of the symmetric positive semi-definite 6x6 `covariance`
// (row by row), A A^T = covariance, by its eigenvectors; columns of a
// vanishing eigenvalue are left out.
std::vector<Load> SquareRootColumns(const std::array<double, 36>& covariance);

// The source's own independent error.
std::vector<Load> OwnLoads(const ErrorSource& source);

// Whether the source's state error is shared with other states of its ephemeris.
bool SharesItsError(const ErrorSource& source);

// Six columns R L, L a root of the state error's covariance in its own frame
// and R the rotation to Earth-fixed: e = R L u with u the ephemeris' standard
// draw at the state's instant (columns of a vanishing eigenvalue are zero).
std::array<Load, 6> SharedLoads(const ErrorSource& source);

// Correlation of the ephemeris' standard draws of two states dt_s apart.
double DrawCorrelation(const StateError& error, double dt_s);

}  // namespace tuka_tool
