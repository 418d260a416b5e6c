/*
 * Tests a point against the window's edges: around longitude 100, both 98.5 and 101.5 count as
 * outside.
 */
#include "coarse_intersection.h"
#include "fix_constants.h"

namespace tuka {

bool InsideExclusionWindow(double centreLon, double centreLat, double lat, double lon) {
  return centreLon - EXCLUSION_HALF_WIDTH < lon && lon < centreLon + EXCLUSION_HALF_WIDTH &&
         centreLat - EXCLUSION_HALF_WIDTH < lat && lat < centreLat + EXCLUSION_HALF_WIDTH;
}

}  // namespace tuka
