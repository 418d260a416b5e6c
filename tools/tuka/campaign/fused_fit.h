// One weighted least-squares fit over all of a campaign's rows: the emitter
// on the ellipsoid at the problem's height (its east and north offsets are
// the unknowns) and one carrier offset per set of epochs, weighted by the
// full covariance of the rows, whitened through its Cholesky factor, and
// solved by Levenberg-Marquardt.
#pragma once

#include <array>
#include <vector>

#include "DLL_TUKA.h"
#include "campaign/fusion_rows.h"
#include "error/error_ellipse.h"

namespace tuka_tool {

// What the reference emitters tell of one satellite state: the offset to
// add to the given state, its covariance, and the prior deviations.
struct SatelliteCorrection {
  int source = -1;                      // in the problem's sources
  std::array<double, 6> offset{};       // m and m/s: x, y, z, vx, vy, vz (Earth-fixed)
  std::array<double, 36> covariance{};  // of `offset`, row by row
  std::array<double, 6> priorSigma{};   // the state's error before the fit, per component
};

struct FusedFit {
  bool solved = false;             // a finite solution with a determined covariance
  GeoPoint position{};             // height: the problem's
  std::vector<double> biases;      // Hz, the carrier offsets
  EastNorthCovariance plane;       // m^2, of the position at `position`
  double chiSquare = 0.0;          // r^T Sigma^-1 r
  int degrees = 0;                 // rows minus unknowns
  double pValue = 0.0;             // NaN with no degree of freedom
  std::vector<double> residuals;   // model minus measured per row, m or Hz
  std::vector<double> normalised;  // residual over its own deviation; NaN where the fit pins it
  int iterations = 0;
  // With reference emitters: corrections of the states they measure, and
  // in how many directions of the satellites' errors (of how many there are)
  // the references' rows alone at least halve the prior variance (-1: too
  // many directions to tell).
  std::vector<SatelliteCorrection> corrections;
  int correctionDirections = 0;
  int observedDirections = 0;
};

// The geodetic point `east` and `north` metres from `origin` along its local
// axes, at `height` above the ellipsoid (first order in the offsets).
GeoPoint MovedBy(const GeoPoint& origin, double east_m, double north_m, double height_m);

// The fit from `start` (its height is replaced by the problem's). Carrier
// offsets start at the mean misfit of their epochs. Not solved when the rows
// cannot determine the unknowns (fewer rows than unknowns, a singular
// covariance) or the iteration leaves the finite numbers.
FusedFit FitFrom(const FusionProblem& problem, const GeoPoint& start);

// Fills the fit's corrections when the problem has reference emitters' rows.
void AddCorrections(const FusionProblem& problem, FusedFit& fit);

}  // namespace tuka_tool
