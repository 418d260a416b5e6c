#include "closest_pair_search.h"
#include "coarse_intersection.h"

namespace tuka {

double CoarseIntersectionOutside(const LinePoint* lineA, std::int32_t countA,
                                 const LinePoint* lineB, std::int32_t countB, double centreLon,
                                 double centreLat, GeoPoint& candidate) {
  const auto outside = [centreLon, centreLat](double lat, double lon) {
    return !InsideExclusionWindow(centreLon, centreLat, lat, lon);
  };
  // Pairings 2 and 4 test only the point that carries the second crossing, so
  // a line-A point inside the window can still win through pairing 4.
  const auto admits = [&outside](Pairing pairing, const LinePoint& a, const LinePoint& b) {
    const bool aSecondOutside = HasSecondCrossing(a) && outside(a.lat, a.lon2);
    const bool bSecondOutside = HasSecondCrossing(b) && outside(b.lat, b.lon2);
    switch (pairing) {
      case Pairing::Lon1Lon1:
        return outside(a.lat, a.lon1) && outside(b.lat, b.lon1);
      case Pairing::Lon2Lon1:
        return aSecondOutside;
      case Pairing::Lon2Lon2:
        return aSecondOutside && bSecondOutside;
      case Pairing::Lon1Lon2:
        return bSecondOutside;
    }
    return false;
  };
  return SearchClosestPair(lineA, countA, lineB, countB, admits, candidate);
}

}  // namespace tuka
