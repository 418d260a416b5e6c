// A satellite state's error given as standard deviations of its position
// in radial, along-track and cross-track, with the velocity errors that a
// near-circular orbit ties to them.
#pragma once

#include "orbits/state_error.h"
#include "orbits/teme_to_earth_fixed.h"

namespace tuka_tool {

// The error of Earth-fixed `state` whose position errors are independent
// with deviations `sigma` (m: radial, along-track, cross-track of the
// inertial motion) on an orbit of mean motion n (rad/s): the inertial
// velocity errors they imply (an along-track offset turns the velocity by n
// per metre toward the centre, a radial offset slows it by n per metre, a
// cross-track and a radial oscillation carry n times their size), then the
// Earth-fixed velocity error, less the Earth's rotation of the position
// error. Covariance in those axes, frameToEarthFixed their rotation; the
// source, correlation and origin are left for the caller.
StateError RadialAlongCrossError(const double (&sigma)[3], double n, const EarthFixedState& state);

}  // namespace tuka_tool
