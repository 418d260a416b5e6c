// Error ellipses of a two-dimensional Gaussian position error in the local
// east-north plane.
#pragma once

namespace tuka_tool {

// Covariance of (east, north), m^2.
struct EastNorthCovariance {
  double ee = 0.0;
  double en = 0.0;
  double nn = 0.0;
};

// The one-sigma ellipse: axes are square roots of the covariance's
// eigenvalues; orientation of the major axis in degrees from north toward
// east, in [0, 180).
struct ErrorEllipse {
  double semiMajor = 0.0;    // m
  double semiMinor = 0.0;    // m
  double orientation = 0.0;  // degrees from north toward east
};

ErrorEllipse EllipseOf(const EastNorthCovariance& c);

// The factor k by which the one-sigma ellipse is scaled to hold `probability`
// (a share, 0 < p < 1)
// of a two-dimensional Gaussian: the chi-square with two degrees of freedom,
// k = sqrt(-2 ln(1 - p)); 1.1774 for 50 %, 2.4477 for 95 %.
double EllipseScale(double probability);

// (d^T C^-1 d) for the offset d = (east_m, north_m): at most EllipseScale(p)^2
// inside the ellipse of probability p. Infinite for a singular C unless d is
// 0.
double MahalanobisSquared(const EastNorthCovariance& c, double east_m, double north_m);

}  // namespace tuka_tool
