// The per-latitude search for the longitudes at which a residual vanishes.
#pragma once

namespace tuka {

// Value of an empty crossing slot, and of a missing longitude in a LinePoint.
inline constexpr double NO_CROSSING = -1.0;
// Midpoints evaluated for each sign change.
inline constexpr int BISECTION_STEPS = 6;

// The two westernmost crossings of `residual` along the parallel `lat`,
// searched in intervals [a, a + lonStep] from lonMin while a < lonMax.
//
// Residual is any record for which EvaluateResidual(residual, lon, lat)
// gives the residual in its own unit. Writes crossings[0] before
// crossings[1]; an empty slot holds NO_CROSSING.
//
// An end of an interval with a residual of exactly 0 is a crossing in its own
// right and is stored as it is; so an interior grid point with a zero
// residual is stored once as the end of one interval and again as the start
// of the next. A strict sign change is bisected BISECTION_STEPS times and the
// last midpoint (not the centre of the final bracket) is stored. A NaN
// residual is never 0 and never gives a negative product, so it yields
// nothing. The residual is a pure function, so the value at the end of one
// interval serves as the start of the next, and the value at a midpoint as
// the new lower bracket value, without changing any result.
template <class Residual>
void FindLongitudeCrossings(const Residual& residual, double lonMin, double lonMax, double lat,
                            double lonStep, double crossings[2]) {
  crossings[0] = NO_CROSSING;
  crossings[1] = NO_CROSSING;
  int found = 0;
  if (!(lonMax > lonMin)) {
    return;
  }

  double a = lonMin;
  double residualA = EvaluateResidual(residual, a, lat);
  for (;;) {
    const double b = a + lonStep;
    const double residualB = EvaluateResidual(residual, b, lat);

    if (residualA == 0.0) {
      crossings[found] = a;
      ++found;
    }
    if (residualB == 0.0 && found < 2) {
      crossings[found] = b;
      ++found;
    }
    if (residualB * residualA < 0.0) {
      double lo = a;
      double hi = b;
      double residualLo = residualA;
      double mid = a;
      for (int step = 0; step < BISECTION_STEPS; ++step) {
        mid = (hi + lo) * 0.5;
        const double residualMid = EvaluateResidual(residual, mid, lat);
        if (residualMid == 0.0) {
          break;
        }
        if (residualMid * residualLo < 0.0) {
          hi = mid;
        } else {
          lo = mid;
          residualLo = residualMid;
        }
      }
      crossings[found] = mid;
      ++found;
    }
    if (found == 2) {
      return;
    }

    a = b;
    residualA = residualB;
    if (!(lonMax > a)) {
      return;
    }
  }
}

}  // namespace tuka
