// The chi-square distribution's upper tail, for the fit's goodness.
#pragma once

namespace tuka_tool {

// P(X >= chiSquare) for X chi-square with `degrees` degrees of freedom
// (>= 1): the regularised upper incomplete gamma Q(degrees / 2, chiSquare /
// 2), by its series below a + 1 and its continued fraction above. 1 for
// chiSquare <= 0; NaN for degrees < 1 or a NaN chiSquare.
double ChiSquarePValue(double chiSquare, int degrees);

}  // namespace tuka_tool
