// Figures that several tests use, defined once.
#pragma once

#include "earth_model.h"

// Radius of the geostationary orbit, m from the Earth's centre.
inline constexpr double kGeostationaryRadius = 42164000.0;
// Height of the geostationary orbit above the library's ellipsoid at the
// equator, m.
inline constexpr double kGeostationaryHeight = kGeostationaryRadius - tuka::EARTH_A;
