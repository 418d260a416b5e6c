// How far a satellite state handed to the tool may be off: a Gaussian error
// of its Earth-fixed position and velocity, and which other states share the
// same draw (one element set, one ephemeris segment, used by several
// measurement sets or epochs).
#pragma once

#include <array>
#include <limits>
#include <string>

#include "io/utc_instant.h"

namespace tuka_tool {

struct StateError {
  // Covariance of the state error in the error's own frame (radial,
  // along-track, cross-track for an element set; Earth-fixed when a file
  // gives it so), position in m and velocity in m/s, row by row.
  std::array<double, 36> covariance{};
  // Rotation from that frame to the Earth-fixed frame at the state's
  // instant, row by row; applied to position and velocity alike.
  std::array<double, 9> frameToEarthFixed{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The ephemeris the state comes from. Two states of one source dt seconds
  // apart share their error in the error's frame with correlation
  // exp(-|dt| / correlationTime_s); an empty source shares with none.
  std::string source;
  double correlationTime_s = std::numeric_limits<double>::infinity();
  // How the figures were set, for reports ("given", "element-set model", ...).
  std::string origin;
  // The state's instant: states of one source are SecondsBetween(a.at, b.at)
  // apart.
  UtcInstant at{};
};

// The Earth-fixed 6x6 covariance of `error` (m^2, m^2/s, m^2/s^2), row by row.
std::array<double, 36> EarthFixedCovariance(const StateError& error);

// The Earth-fixed cross-covariance E[e_a e_b^T] of two states' errors whose
// instants are dt_s apart: zero unless they share a non-empty source. The
// two errors are L_a z_a and L_b z_b (L the Cholesky factors of their own
// covariances) with corr(z_a, z_b) = exp(-|dt| / correlationTime_s), so that
// states of one source whose figures differ (an element set's error grows
// with its age) still form a valid joint covariance.
std::array<double, 36> CrossCovariance(const StateError& a, const StateError& b, double dt_s);

// The lower-triangular L with L L^T = `covariance` (6x6, symmetric, positive
// semi-definite), row by row; a pivot that rounding leaves at or below zero
// gives a zero column.
std::array<double, 36> CovarianceFactor(const std::array<double, 36>& covariance);

// Whether `error` adds nothing (every covariance entry zero).
bool IsZero(const StateError& error);

}  // namespace tuka_tool
