// How far a satellite state handed to the tool may be off: a Gaussian error
// of its Earth-fixed position and velocity, and which other states share the
// same draw (one element set, one ephemeris segment, used by several
// measurement sets or epochs).
#pragma once

#include <array>
#include <limits>
#include <string>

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
};

// The Earth-fixed 6x6 covariance of `error` (m^2, m^2/s, m^2/s^2), row by row.
std::array<double, 36> EarthFixedCovariance(const StateError& error);

// The Earth-fixed cross-covariance E[e_a e_b^T] of two states' errors whose
// instants are dt_s apart: zero unless they share a non-empty source.
std::array<double, 36> CrossCovariance(const StateError& a, const StateError& b, double dt_s);

// Whether `error` adds nothing (every covariance entry zero).
bool IsZero(const StateError& error);

}  // namespace tuka_tool
