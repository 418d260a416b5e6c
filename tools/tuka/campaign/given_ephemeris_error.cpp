#include "campaign/given_ephemeris_error.h"

#include <cmath>

#include "orbits/orbital_state_error.h"

namespace tuka_tool {
namespace {

constexpr double kEarthMu_m3_s2 = 3.986004418e14;

}  // namespace

StateError GivenEphemerisError(const GivenEphemeris& given, const SatState& state,
                               const UtcInstant& at) {
  StateError error;
  if (given.byAxes) {
    const EarthFixedState s{{state.x, state.y, state.z}, {state.vx, state.vy, state.vz}};
    const double r = std::sqrt(state.x * state.x + state.y * state.y + state.z * state.z);
    const double sigma[3] = {given.radial, given.alongTrack, given.crossTrack};
    error = RadialAlongCrossError(sigma, std::sqrt(kEarthMu_m3_s2 / (r * r * r)), s);
  } else {
    for (int i = 0; i < 3; ++i) error.covariance[i * 6 + i] = given.position * given.position;
  }
  // Equal in every axis, so the same in the error's frame as Earth-fixed.
  for (int i = 3; i < 6; ++i) error.covariance[i * 6 + i] += given.velocity * given.velocity;
  // Apart from the sources the tool names ("element set N of T", station
  // data, ephemeris messages), whatever the file calls it.
  error.source = "given ephemeris " + given.source;
  error.correlationTime_s = given.correlationTime_s;
  error.origin = "given";
  error.at = at;
  return error;
}

}  // namespace tuka_tool
