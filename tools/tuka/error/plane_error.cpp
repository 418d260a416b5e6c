/*
 * Derives the figures from the plane's covariance: the ellipse comes first because both circular
 * radii are computed from it, while the rms needs only the trace.
 */
#include "error/plane_error.h"

#include <cmath>

#include "error/circular_error.h"

namespace tuka_tool {

PredictedError ErrorOfPlane(const EastNorthCovariance& plane) {
  PredictedError out;
  out.plane = plane;
  out.sigma = EllipseOf(plane);
  out.cep50 = CircularErrorRadius(out.sigma, 0.5);
  out.cep95 = CircularErrorRadius(out.sigma, 0.95);
  out.rms = std::sqrt(plane.ee + plane.nn);
  return out;
}

}  // namespace tuka_tool
