// A satellite's Earth-fixed state and its error at an instant from an Orbit
// Ephemeris Message: the segment that covers the instant, interpolated, then
// turned Earth-fixed; its nearest covariance block, where the file has one,
// is the state's error.
#pragma once

#include <string>

#include "orbits/oem_file.h"
#include "orbits/state_error.h"

namespace tuka_tool {

struct OemPoint {
  EarthFixedState state;
  // Earth-fixed (frame the identity); zero when the segment has no
  // covariance. One segment is one source, fully correlated in time.
  StateError error;
  std::size_t segment = 0;  // 0-based
  std::string warning;      // empty, or why the conversion may be off
};

// The state at UTC instant `t` from the last segment whose usable span holds
// it. Throws InputError "SOURCE: OBJECT at TIME: ..." when no segment does,
// or the instant is too near a segment's end for its interpolation.
// `cache` (CelestialCache) speeds up a series of close instants.
OemPoint OemStateAt(const OemFile& file, const std::string& source, const UtcInstant& t,
                    const EarthOrientation& orientation, CelestialCache* cache = nullptr);

}  // namespace tuka_tool
