#include "error/measurement_covariance.h"

#include "measurement_models.h"

namespace tuka_tool {

Matrix3 MeasurementCovariance(const Scenario& scenario, const NoiseSettings& noise,
                              const std::vector<StateSensitivity>& sensitivity) {
  Matrix3 sigma{};
  if (HasStation(scenario.setup)) {
    const double c = tuka::LIGHT_SPEED;
    sigma[0] = c * c * (noise.tdoa * noise.tdoa + noise.tdoaRef * noise.tdoaRef);
    sigma[4] = noise.fdoa * noise.fdoa + noise.fdoaRef * noise.fdoaRef;
  } else {
    sigma[0] = noise.fdoa * noise.fdoa;
    sigma[4] = noise.fdoa * noise.fdoa;
  }
  const double variance[] = {noise.position * noise.position, noise.velocity * noise.velocity};
  for (const StateSensitivity& s : sensitivity) {
    for (int a = 0; a < 2; ++a) {
      for (int b = 0; b < 2; ++b) {
        double sum = 0.0;
        for (int i = 0; i < 6; ++i) sum += s.rows[a][i] * variance[i / 3] * s.rows[b][i];
        sigma[3 * a + b] += sum;
      }
    }
  }
  return sigma;
}

}  // namespace tuka_tool
