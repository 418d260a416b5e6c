// The grid longitudes of a latitude sweep, with the sine and cosine of each,
// laid once per trace.
#pragma once

#include <cmath>

#include "find_longitude_crossings.h"
#include "residual_variation_bound.h"
#include "trig_table.h"

namespace tuka {

// Room for the grid of any window a line export lays: 60 degrees at 0.1
// degree is 602 points.
inline constexpr int LONGITUDE_GRID_CAPACITY = 1024;

// The grid longitudes of the per-latitude search and the cosine and sine of
// each, for up to Capacity points. The grid is the same running sum at every
// latitude, and sine and cosine of the same argument DEG2RAD * lon give the
// same bits wherever they are called, so computing them once per trace
// changes no residual. The capacity decides only whether a grid fits, never
// a value on it.
template <int Capacity>
struct LongitudeGridOf {
  static constexpr int CAPACITY = Capacity;
  int intervals;       // points 0 .. intervals; interval k is [lon[k], lon[k + 1]]
  double largestStep;  // an upper bound on DEG2RAD * lon[k + 1] - DEG2RAD * lon[k], radians
  double lon[Capacity];
  double cosLambda[Capacity];
  double sinLambda[Capacity];
  TrigTable midpoints;  // DEG2RAD * lon of the bisections between the grid points
};

// The grid of the line exports.
using LongitudeGrid = LongitudeGridOf<LONGITUDE_GRID_CAPACITY>;

// Lays the grid exactly as the per-latitude search walks it: from lonMin,
// each point the previous plus lonStep, until a point is no longer below
// lonMax. Requires lonMax > lonMin and lonStep > 0. False when the grid does
// not fit.
template <class Grid>
bool MakeLongitudeGrid(double lonMin, double lonMax, double lonStep, Grid& grid) {
  int k = 0;
  double a = lonMin;
  double thetaA = DEG2RAD * a;
  grid.lon[0] = a;
  grid.cosLambda[0] = std::cos(thetaA);
  grid.sinLambda[0] = std::sin(thetaA);
  double largest = 0.0;
  for (;;) {
    if (k + 1 >= Grid::CAPACITY) {
      return false;
    }
    const double b = a + lonStep;
    const double thetaB = DEG2RAD * b;
    grid.lon[k + 1] = b;
    grid.cosLambda[k + 1] = std::cos(thetaB);
    grid.sinLambda[k + 1] = std::sin(thetaB);
    largest = std::fmax(largest, thetaB - thetaA);
    ++k;
    if (!(lonMax > b)) {
      break;
    }
    a = b;
    thetaA = thetaB;
  }
  grid.intervals = k;
  grid.largestStep = largest * (1.0 + VARIATION_SLACK);
  return true;
}

}  // namespace tuka
