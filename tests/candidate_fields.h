// How many fields of a fix candidate hold the no-candidate marker: 0 for a
// position, 3 for an absent candidate, anything else a broken result.
#pragma once

#include "DLL_TUKA.h"
#include "fix_constants.h"

inline int MissingFields(const GeoPoint& c) {
  return (c.lon == tuka::NO_FIX) + (c.lat == tuka::NO_FIX) + (c.height == tuka::NO_FIX);
}
