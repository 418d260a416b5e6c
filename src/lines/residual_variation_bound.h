// How far a computed residual can move between two grid longitudes of one
// parallel: what lets the line scan pass over points that cannot change sign.
#pragma once

#include <cmath>

#include "DLL_TUKA.h"
#include "earth_model.h"
#include "point_on_parallel.h"

namespace tuka {

// A term of the slope that weakens with the distance between a satellite and
// the parallel: weight / (that distance).
struct DistanceWeightedSlope {
  double axialRadius;  // sqrt(x^2 + y^2) of the satellite
  double z;
  double radius;  // |satellite|
  double weight;
};

// For two longitudes theta and theta' in radians (each DEG2RAD times a grid
// longitude) on a parallel of radius rho, the computed residuals differ by at
// most
//
//   SlopeOnParallel(bound, parallel) * rho * |theta' - theta| + 2 * margin.
//
// The slope bounds the derivative of the exact residual along the exact
// parallel, per metre of radius: slopePerRadius plus the weighted terms;
// margin bounds the distance of a computed residual from the exact residual
// at the exact point of its grid longitude. An infinite or NaN slope means
// there is no usable bound.
struct ResidualVariationBound {
  double slopePerRadius;
  int weightedTerms;
  DistanceWeightedSlope weighted[2];
  double margin;
};

// Relative slack that covers every rounding in the bound's own arithmetic and
// in the library's libm (whose sine and cosine are good to about 1e-16, so
// a point is placed within 1e-15 * 6.4e6 m of the exact one); all the
// rounding errors it covers are below 1e-14 in relative terms.
inline constexpr double VARIATION_SLACK = 1.0e-12;

// Covers every absolute error that underflow can cause: sums of squares that
// lose subnormal terms (whose square root is at most about 1e-161) and
// products that flush to 0.
inline constexpr double VARIATION_UNDERFLOW = 1.0e-150;

// Above this, squares and products of the inputs could overflow, and the
// bound is not claimed.
inline constexpr double VARIATION_LARGEST_INPUT = 1.0e100;

inline bool ModerateMagnitude(double value) {
  return std::fabs(value) < VARIATION_LARGEST_INPUT;  // false for NaN and infinities
}

inline bool ModerateMagnitudes(const SatState& satellite) {
  return ModerateMagnitude(satellite.x) && ModerateMagnitude(satellite.y) &&
         ModerateMagnitude(satellite.z) && ModerateMagnitude(satellite.vx) &&
         ModerateMagnitude(satellite.vy) && ModerateMagnitude(satellite.vz);
}

inline constexpr ResidualVariationBound NO_VARIATION_BOUND = {HUGE_VAL, 0, {}, HUGE_VAL};

// A range- or Doppler-based residual seen from a point X on the ellipsoid
// moves with X through each satellite S only as much as the distance |S - X|
// allows; this is a lower bound on that distance for every such X, or 0 when
// S may be as close as the Earth's surface.
inline double SatelliteDistanceLowerBound(double satelliteRadius) {
  const double distance = satelliteRadius * (1.0 - VARIATION_SLACK) - ELLIPSOID_RADIUS_BOUND;
  return distance > 0.0 ? distance : 0.0;
}

// The exact points of a parallel lie on the circle of radius rho at height z
// about the axis; a satellite is at least sqrt((axial - rho)^2 + (sz - z)^2)
// from each of them. The bound is lowered by far more than its rounding.
inline double DistanceToParallelLowerBound(const DistanceWeightedSlope& satellite,
                                           const Parallel& parallel) {
  const double dAxial = satellite.axialRadius - RadiusOf(parallel);
  const double dZ = satellite.z - parallel.z;
  return std::sqrt(dAxial * dAxial + dZ * dZ) * (1.0 - VARIATION_SLACK) -
         VARIATION_SLACK * (satellite.radius + ELLIPSOID_RADIUS_BOUND);
}

inline double SlopeOnParallel(const ResidualVariationBound& bound, const Parallel& parallel) {
  double slope = bound.slopePerRadius;
  for (int k = 0; k < bound.weightedTerms; ++k) {
    const double distance = DistanceToParallelLowerBound(bound.weighted[k], parallel);
    if (!(distance > 0.0)) {
      return HUGE_VAL;
    }
    slope = slope + bound.weighted[k].weight / distance;
  }
  return slope * (1.0 + VARIATION_SLACK);
}

// The bound for a residual DopplerDifference(X, a, b, f) - fixedTerms, where
// fixedTerms is everything subtracted that does not depend on X.
ResidualVariationBound DopplerVariationBound(const SatState& a, const SatState& b, double f,
                                             double fixedTerms);

}  // namespace tuka
