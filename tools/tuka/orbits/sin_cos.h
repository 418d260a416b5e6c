// Sine and cosine together, and angles brought within a turn, for the
// propagator's inner loop: the C library's functions are exact to the last
// bit at a cost the propagator does not need. Accurate to about 1e-16 for
// |x| below 1e6 rad (beyond that the C library's own).
#pragma once

#include <cmath>

namespace tuka_tool {

// sin and cos of x: reduction by multiples of pi/2 (pi/2 split in two,
// Cody & Waite), then the minimax polynomials of fdlibm on [-pi/4, pi/4].
inline void SinCos(double x, double& sin_x, double& cos_x) {
  if (!(std::fabs(x) < 1.0e6)) {
    sin_x = std::sin(x);
    cos_x = std::cos(x);
    return;
  }
  constexpr double kTwoOverPi = 0.63661977236758134308;
  constexpr double kPiOver2High = 1.57079632673412561417e+00;  // 33 bits
  constexpr double kPiOver2Low = 6.07710050650619224932e-11;   // the rest
  // Rounded to the nearest integer by adding and taking away 1.5 * 2^52.
  constexpr double kRounder = 6755399441055744.0;
  const double k = (x * kTwoOverPi + kRounder) - kRounder;
  const double r = (x - k * kPiOver2High) - k * kPiOver2Low;
  const double z = r * r;
  const double s =
      r + r * z *
              (-1.66666666666666324348e-01 +
               z * (8.33333333332248946124e-03 +
                    z * (-1.98412698298579493134e-04 +
                         z * (2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 +
                                                                z * 1.58969099521155010221e-10)))));
  const double c =
      1.0 - 0.5 * z +
      z * z *
          (4.16666666666666019037e-02 +
           z * (-1.38888888888741095749e-03 +
                z * (2.48015872894767294178e-05 +
                     z * (-2.75573143513906633035e-07 +
                          z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  switch (static_cast<long>(k) & 3) {
    case 0:
      sin_x = s;
      cos_x = c;
      break;
    case 1:
      sin_x = c;
      cos_x = -s;
      break;
    case 2:
      sin_x = -s;
      cos_x = -c;
      break;
    default:
      sin_x = -c;
      cos_x = s;
      break;
  }
}

// x less whole turns, keeping its sign, as fmod(x, 2 pi) does (to rounding).
inline double WithinTurn(double x) {
  constexpr double kTwoPi = 6.283185307179586;
  return x - kTwoPi * std::trunc(x * (1.0 / kTwoPi));
}

}  // namespace tuka_tool
