// A satellite on a circular orbit, for single-satellite scenarios whose
// epochs see it from clearly different directions.
#pragma once

#include <cmath>

#include "DLL_TUKA.h"

struct CircularOrbit {
  double radius;          // m, from the Earth's centre
  double inclinationDeg;  // degrees
  double nodeLonDeg;      // longitude of the ascending node, degrees
  double latitudeArgDeg;  // argument of latitude at time 0, degrees
};

// The state at time t (s), moving at the mean motion of the radius. The frame
// does not rotate with the Earth; any state vectors serve the library.
inline SatState OrbitState(const CircularOrbit& orbit, double t) {
  const double mu = 3.986004418e14;  // m^3/s^2
  const double degree = std::acos(-1.0) / 180.0;
  const double rate = std::sqrt(mu / (orbit.radius * orbit.radius * orbit.radius));
  const double u = orbit.latitudeArgDeg * degree + rate * t;
  const double i = orbit.inclinationDeg * degree;
  const double node = orbit.nodeLonDeg * degree;
  // In-plane coordinates (a, b) rotated by the inclination about x, then by
  // the node about z.
  const auto rotate = [&](double a, double b, double out[3]) {
    out[0] = std::cos(node) * a - std::sin(node) * std::cos(i) * b;
    out[1] = std::sin(node) * a + std::cos(node) * std::cos(i) * b;
    out[2] = std::sin(i) * b;
  };
  double p[3];
  double v[3];
  rotate(std::cos(u), std::sin(u), p);
  rotate(-std::sin(u), std::cos(u), v);
  const double speed = orbit.radius * rate;
  return SatState{orbit.radius * p[0], orbit.radius * p[1], orbit.radius * p[2],
                  speed * v[0],        speed * v[1],        speed * v[2]};
}
