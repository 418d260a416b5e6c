// Circular error probable: the radius of the circle about the true position
// that holds a given share of a two-dimensional Gaussian error.
#pragma once

#include "error/error_ellipse.h"

namespace tuka_tool {

// Probability that the error lies within `radius_m` for the one-sigma
// ellipse `e` (zero mean). Exact up to the quadrature (relative 1e-9).
double ProbabilityWithin(const ErrorEllipse& e, double radius_m);

// The radius (m) holding `probability` (a share, 0 < p < 1):
// ProbabilityWithin solved by bisection. CEP50 is CircularErrorRadius(e, 0.5).
double CircularErrorRadius(const ErrorEllipse& e, double probability);

}  // namespace tuka_tool
