#include "model/measurement_fit.h"

#include <cmath>

#include "geodetic_conversion.h"
#include "measurement_models.h"
#include "model/fix_model.h"

namespace tuka_tool {

MeasurementMisfit MisfitAt(const Scenario& scenario, const GeoPoint& position) {
  const std::array<double, 3> model = FixModelValues(scenario, tuka::GeodeticToEcef(position));
  if (scenario.setup == Setup::TwoSatellites) {
    const TwoSatelliteMeasurements& m = scenario.two;
    return {model[0] - (m.tdoaTarget - m.tdoaRef) * tuka::LIGHT_SPEED,
            model[1] - (m.fdoaTarget - m.fdoaRef)};
  }
  return {model[0] - scenario.one.fdoa01, model[1] - scenario.one.fdoa02};
}

bool FitsMeasurements(const Scenario& scenario, const GeoPoint& position) {
  if (!(std::fabs(position.height) <= FIT_HEIGHT_M)) return false;
  const MeasurementMisfit misfit = MisfitAt(scenario, position);
  const double firstBound = scenario.setup == Setup::TwoSatellites ? FIT_RANGE_M : FIT_FREQUENCY_HZ;
  return std::fabs(misfit.first) <= firstBound && std::fabs(misfit.second) <= FIT_FREQUENCY_HZ;
}

}  // namespace tuka_tool
