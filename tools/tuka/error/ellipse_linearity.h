// Whether a first-order ellipse can be trusted: how far the fix's equations
// bend over it. A large ephemeris error (element sets of geostationary
// satellites) stretches an ellipse over hundreds of kilometres, where the
// lines of constant time and frequency difference curve away from their
// tangents and the trial fixes no longer fall where the ellipse says.
#pragma once

#include "DLL_TUKA.h"
#include "error/predicted_error.h"
#include "model/small_matrix.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Beyond this bend (in standard deviations of the equations, at the ends of
// the 95 % ellipse's major axis) the ellipse is flagged as unreliable.
constexpr double kLinearityLimit_sigma = 0.5;

// The second-order remainder of rows 1 and 2 (time and frequency
// differences) at the two ends of the major axis of the 95 % ellipse of
// `error` about `candidate`, on the surface at its height: |F(p) - F(c) -
// J (p - c)| in the metric of their covariance (MeasurementCovariance), the
// larger of the two ends. 0 for a point ellipse.
double EllipseBend_sigma(const Scenario& scenario, const NoiseSettings& noise,
                         const GeoPoint& candidate, const PredictedError& error);

// The same with the fix's Jacobian at the candidate and the covariance of
// its equations already at hand.
double EllipseBend_sigma(const Scenario& scenario, const GeoPoint& candidate,
                         const PredictedError& error, const Matrix3& jacobian,
                         const Matrix3& sigma);

}  // namespace tuka_tool
