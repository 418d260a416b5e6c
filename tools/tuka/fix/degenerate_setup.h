// Set-ups that no fix can solve, refused when a file is read: satellites
// that coincide, epochs too close for their frequency differences to say
// anything, a reference station that a satellite cannot see. Scenario and
// campaign files share these tests.
#pragma once

#include <optional>
#include <string>

#include "DLL_TUKA.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// Two satellites closer than this are one: the time difference then swings
// by less than 1 km / c = 3.3 us over the whole Earth, and the frequency
// difference of two co-located satellites by the velocity difference alone.
inline constexpr double MIN_SATELLITE_SEPARATION_M = 1000.0;

// The smallest swing of a frequency difference over the Earth for it to
// carry information: ten times the 1 mHz to which a fix solves the
// measurements (FIT_FREQUENCY_HZ). With a noise deviation given, ten of its
// standard deviations, if larger.
inline constexpr double MIN_FREQUENCY_SWING_HZ = 0.01;

// Why `b` cannot be told from `a`, or nothing: positions within
// MIN_SATELLITE_SEPARATION_M.
std::optional<std::string> CoincidentSatellites(const SatState& a, const SatState& b);

// An upper bound of how far the frequency difference of one satellite
// between states `a` and `b` (carrier `freq_hz`) can change from one point
// of the Earth to another: f / c (|dv| + |v| |dr| / h), dv and dr the
// differences of velocity and position, v the speed and h the lower
// satellite's height above the ellipsoid (the range to the nearest point
// it sees), from d(u . v) = du . v + u . dv with |du| <= |dr| / range.
double FrequencySwingBound(const SatState& a, const SatState& b, double freq_hz);

// Why the frequency difference of states `a` and `b` says nothing, or
// nothing: FrequencySwingBound below MIN_FREQUENCY_SWING_HZ or below ten
// times `sigma_hz`.
std::optional<std::string> EpochsTooClose(const SatState& a, const SatState& b, double freq_hz,
                                          double sigma_hz);

// Why no emitter can reach both satellites of a pair: they see no point of
// the Earth in common above the horizon; or nothing.
std::optional<std::string> NoCommonView(const SatState& sat1, const SatState& sat2);

// Why the station cannot calibrate a pair: below the horizon of `sat`
// (named `name`), or nothing.
std::optional<std::string> StationHidden(const GeoPoint& station, const SatState& sat,
                                         const char* name);

// Throws InputError "file: field "sat2": ..." for the first of these that
// the scenario shows.
void RefuseDegenerateSetup(const Scenario& scenario, const std::string& file);

}  // namespace tuka_tool
