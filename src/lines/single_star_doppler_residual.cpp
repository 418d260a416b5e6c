/*
 * Turns a longitude and latitude into an Earth-fixed point, leaving the residual formula to the
 * inline ResidualAt.
 */
#include "single_star_doppler_residual.h"

#include "geodetic_conversion.h"
#include "measurement_models.h"

namespace tuka {

double EvaluateResidual(const SingleStarDopplerResidual& residual, double lon, double lat) {
  return ResidualAt(residual, GeodeticToEcef(GeoPoint{lon, lat, 0.0}));
}

}  // namespace tuka
