#include "single_star_doppler_residual.h"

#include "geodetic_conversion.h"
#include "measurement_models.h"

namespace tuka {

double EvaluateResidual(const SingleStarDopplerResidual& residual, double lon, double lat) {
  const EcefPoint x = GeodeticToEcef(GeoPoint{lon, lat, 0.0});
  return DopplerDifference(x, residual.satA, residual.satB, residual.freq) - residual.measured;
}

}  // namespace tuka
