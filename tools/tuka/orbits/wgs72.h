// The Earth model that two-line element sets are fitted with: WGS-72, in the
// units of the propagator (Earth radii, minutes).
#pragma once

#include <cmath>

namespace tuka_tool::wgs72 {

constexpr double kMu_km3_s2 = 398600.8;
constexpr double kRadius_km = 6378.135;
constexpr double kJ2 = 0.001082616;
constexpr double kJ3 = -0.00000253881;
constexpr double kJ4 = -0.00000165597;
constexpr double kJ3OverJ2 = kJ3 / kJ2;

// sqrt(mu) in Earth radii^1.5 per minute: 60 / sqrt(Re^3 / mu).
inline double Xke() { return 60.0 / std::sqrt(kRadius_km * kRadius_km * kRadius_km / kMu_km3_s2); }

}  // namespace tuka_tool::wgs72
