#include "campaign/chi_square.h"

#include <math.h>

#include <cmath>
#include <limits>

namespace tuka_tool {
namespace {

constexpr int MAX_TERMS = 500;
constexpr double TOLERANCE = 1e-15;

// ln Gamma(a). std::lgamma writes the global signgam, a race when trials fit
// on several threads; lgamma_r hands the sign back instead.
double LogGamma(double a) {
  int sign = 0;
  return ::lgamma_r(a, &sign);
}

// P(a, x) by the series x^a e^-x / Gamma(a + 1) * sum x^n / ((a + 1) ... (a + n)).
double LowerSeries(double a, double x) {
  double term = 1.0 / a;
  double sum = term;
  for (int n = 1; n < MAX_TERMS; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * TOLERANCE) break;
  }
  return sum * std::exp(-x + a * std::log(x) - LogGamma(a));
}

// Q(a, x) by the continued fraction of Legendre, in the modified Lentz form.
double UpperFraction(double a, double x) {
  const double tiny = 1e-300;
  double b = x + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < MAX_TERMS; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < TOLERANCE) break;
  }
  return std::exp(-x + a * std::log(x) - LogGamma(a)) * h;
}

}  // namespace

double ChiSquarePValue(double chiSquare, int degrees) {
  if (degrees < 1 || std::isnan(chiSquare)) return std::numeric_limits<double>::quiet_NaN();
  if (chiSquare <= 0.0) return 1.0;
  const double a = 0.5 * degrees;
  const double x = 0.5 * chiSquare;
  if (x < a + 1.0) return 1.0 - LowerSeries(a, x);
  return UpperFraction(a, x);
}

}  // namespace tuka_tool
