/*
 * Sums a row-major 3x3 covariance from independent parts: measurement noise on the diagonal,
 * uncorrelated position and velocity noise of each state, then the scenario's state errors with
 * their cross terms. Both ephemeris parts pass through the sensitivities, so they can correlate
 * rows 1 and 2. The loops stop at two rows, which leaves the third row and column zero.
 */
#include "error/measurement_covariance.h"

#include "measurement_models.h"
#include "scenario/scenario_satellites.h"

namespace tuka_tool {
namespace {

// The scenario's state errors (a shared source correlates the states of
// one ephemeris), carried through the rows' sensitivities:
// sum over states a, b of S_a Cov(e_a, e_b) S_b^T.
void AddStateErrors(const Scenario& scenario, const std::vector<StateSensitivity>& sensitivity,
                    Matrix3& sigma) {
  std::vector<const StateError*> errors;
  for (std::size_t k = 0; k < sensitivity.size(); ++k) {
    const auto found =
        scenario.stateErrors.find(SatelliteName(scenario.setup, static_cast<int>(k)));
    // The index must stay aligned with `sensitivity`, so a state without an error gets a null
    // entry instead of being left out.
    errors.push_back(found == scenario.stateErrors.end() || IsZero(found->second) ? nullptr
                                                                                  : &found->second);
  }
  // Both (a, b) and (b, a) are visited, because a cross term is symmetric only together with its
  // transpose.
  for (std::size_t a = 0; a < errors.size(); ++a) {
    for (std::size_t b = 0; b < errors.size(); ++b) {
      if (errors[a] == nullptr || errors[b] == nullptr) continue;
      const std::array<double, 36> c =
          a == b ? EarthFixedCovariance(*errors[a])
                 : CrossCovariance(*errors[a], *errors[b],
                                   SecondsBetween(errors[a]->at, errors[b]->at));
      for (int p = 0; p < 2; ++p) {
        for (int q = 0; q < 2; ++q) {
          double sum = 0.0;
          for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j)
              sum += sensitivity[a].rows[p][i] * c[i * 6 + j] * sensitivity[b].rows[q][j];
          }
          sigma[3 * p + q] += sum;
        }
      }
    }
  }
}

}  // namespace

Matrix3 MeasurementCovariance(const Scenario& scenario, const NoiseSettings& noise,
                              const std::vector<StateSensitivity>& sensitivity) {
  Matrix3 sigma{};
  if (HasStation(scenario.setup)) {
    const double c = tuka::LIGHT_SPEED;
    // The factor c turns seconds into metres: a deviation of 10 ns alone gives about 3 m, so 9
    // m^2.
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
        // i / 3 picks the variance: components 0 to 2 are position, 3 to 5 velocity.
        for (int i = 0; i < 6; ++i) sum += s.rows[a][i] * variance[i / 3] * s.rows[b][i];
        sigma[3 * a + b] += sum;
      }
    }
  }
  AddStateErrors(scenario, sensitivity, sigma);
  return sigma;
}

}  // namespace tuka_tool
