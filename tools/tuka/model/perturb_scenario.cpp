/*
 * Adds Gaussian errors to a scenario in place, taking them one after another from a single
 * generator: the measurements first, then the independent errors of each satellite state, then the
 * correlated state errors. The numbers a seed gives depend on this order and on which draws are
 * skipped, so moving, adding or dropping a draw changes the values after it.
 */
#include "model/perturb_scenario.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "scenario/scenario_satellites.h"

namespace tuka_tool {
namespace {

void AddIfSpread(double& value, double deviation, GaussianNoise& draws) {
  if (deviation != 0.0) value += NextGaussian(draws, deviation);
}

void PerturbMeasurements(TwoSatelliteMeasurements& m, const NoiseSettings& noise, bool station,
                         GaussianNoise& draws) {
  m.tdoaTarget += NextGaussian(draws, noise.tdoa);
  m.fdoaTarget += NextGaussian(draws, noise.fdoa);
  if (station) {
    AddIfSpread(m.tdoaRef, noise.tdoaRef, draws);
    AddIfSpread(m.fdoaRef, noise.fdoaRef, draws);
  }
}

// One satellite has no station.
void PerturbMeasurements(OneSatelliteMeasurements& m, const NoiseSettings& noise, bool,
                         GaussianNoise& draws) {
  m.fdoa01 += NextGaussian(draws, noise.fdoa);
  m.fdoa02 += NextGaussian(draws, noise.fdoa);
}

// One draw per source: the states of a source in time order, each standard
// normal vector z_k = rho z_(k-1) + sqrt(1 - rho^2) w_k (rho the correlation
// over the time between them, as CrossCovariance states it), then the
// state's error R L z_k.
void PerturbStateErrors(Scenario& scenario, GaussianNoise& draws) {
  std::vector<std::vector<int>> groups;
  std::vector<const StateError*> errors;
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) {
    const auto found = scenario.stateErrors.find(SatelliteName(scenario.setup, k));
    // The end test comes first in the condition, so found is dereferenced only when the name has
    // an entry.
    const StateError* error =
        found == scenario.stateErrors.end() || IsZero(found->second) ? nullptr : &found->second;
    // Pushed before the skip, null or not, so that errors[k] always belongs to satellite k.
    errors.push_back(error);
    if (error == nullptr) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<int>& g) {
      // An empty source matches no group, so such a state gets a group, and therefore a draw, of
      // its own.
      return !error->source.empty() && errors[g.front()]->source == error->source;
    });
    if (group == groups.end()) {
      groups.push_back({k});
    } else {
      group->push_back(k);
    }
  }
  for (std::vector<int>& group : groups) {
    const UtcInstant first = errors[group.front()]->at;
    // Times are compared as offsets from one member's instant. The stable sort keeps states of
    // equal time in satellite order, which fixes which of them is drawn first.
    std::stable_sort(group.begin(), group.end(), [&](int a, int b) {
      return SecondsBetween(first, errors[a]->at) < SecondsBetween(first, errors[b]->at);
    });
    std::array<double, 6> z{};
    for (std::size_t g = 0; g < group.size(); ++g) {
      const StateError& error = *errors[group[g]];
      // States 600 s apart with a correlation time of 6000 s have rho = exp(-0.1) = 0.905 and
      // fresh = 0.426, and 0.905^2 + 0.426^2 = 1 keeps each component at unit variance. The first
      // state has rho 0, so its z is entirely new.
      const double rho =
          g == 0 ? 0.0
                 : std::exp(-std::fabs(SecondsBetween(errors[group[g - 1]]->at, error.at)) /
                            error.correlationTime_s);
      const double fresh = std::sqrt(1.0 - rho * rho);
      for (double& component : z) component = rho * component + NextGaussian(draws, fresh);
      const std::array<double, 36> l = CovarianceFactor(error.covariance);
      // The factor is lower triangular, hence j <= i. Entries 0 to 2 of own are the position error
      // and 3 to 5 the velocity error, still in the frame of the covariance.
      double own[6] = {};
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j <= i; ++j) own[i] += l[i * 6 + j] * z[j];
      const std::array<double, 9>& r = error.frameToEarthFixed;
      SatState& s = SatelliteState(scenario, group[g]);
      double* position[] = {&s.x, &s.y, &s.z};
      double* velocity[] = {&s.vx, &s.vy, &s.vz};
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          *position[i] += r[i * 3 + j] * own[j];
          *velocity[i] += r[i * 3 + j] * own[3 + j];
        }
      }
    }
  }
}

}  // namespace

void PerturbScenario(Scenario& scenario, const NoiseSettings& noise, bool station,
                     GaussianNoise& draws, bool stateErrors) {
  std::visit([&](auto& m) { PerturbMeasurements(m, noise, station, draws); }, scenario.setup);
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) {
    SatState& s = SatelliteState(scenario, k);
    for (double* component : {&s.x, &s.y, &s.z}) AddIfSpread(*component, noise.position, draws);
    for (double* component : {&s.vx, &s.vy, &s.vz}) AddIfSpread(*component, noise.velocity, draws);
  }
  // Last, so that turning the state errors off leaves the draws before them unchanged.
  if (stateErrors) PerturbStateErrors(scenario, draws);
}

}  // namespace tuka_tool
