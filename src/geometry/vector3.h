// Three-component vector arithmetic in the fixed evaluation order that every
// model of the library relies on for bit-identical results.
#pragma once

#include <cmath>

#include "earth_model.h"

namespace tuka {

// Component-wise a - b.
inline EcefPoint Difference(const EcefPoint& a, const EcefPoint& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Euclidean norm: a sum that starts at 0 and adds the squares of the third,
// second and first components, in that order.
inline double Norm(const EcefPoint& v) {
  double sum = 0.0;
  sum = sum + v.z * v.z;
  sum = sum + v.y * v.y;
  sum = sum + v.x * v.x;
  return std::sqrt(sum);
}

// Dot product: a sum that starts at 0 and adds the first, second and third
// products, in that order.
inline double Dot(const EcefPoint& a, const EcefPoint& b) {
  double sum = 0.0;
  sum = sum + a.x * b.x;
  sum = sum + a.y * b.y;
  sum = sum + a.z * b.z;
  return sum;
}

// Each component multiplied by the scalar, scalar first.
inline EcefPoint Scale(double factor, const EcefPoint& v) {
  return {factor * v.x, factor * v.y, factor * v.z};
}

}  // namespace tuka
