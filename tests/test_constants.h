// Figures that several tests use, defined once.
#pragma once

#include <limits>

#include "earth_model.h"

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Radius of the geostationary orbit, m from the Earth's centre.
inline constexpr double kGeostationaryRadius = 42164000.0;
// Height of the geostationary orbit above the library's ellipsoid at the
// equator, m.
inline constexpr double kGeostationaryHeight = kGeostationaryRadius - tuka::EARTH_A;
