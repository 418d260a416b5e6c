#include "coarse_intersection.h"

#include "closest_pair_search.h"

namespace tuka {

double CoarseIntersection(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                          std::int32_t countB, GeoPoint& candidate) {
  const auto admits = [](Pairing pairing, const LinePoint& a, const LinePoint& b) {
    switch (pairing) {
      case Pairing::Lon1Lon1:
        return true;
      case Pairing::Lon2Lon1:
        return HasSecondCrossing(a);
      case Pairing::Lon2Lon2:
        return HasSecondCrossing(a) && HasSecondCrossing(b);
      case Pairing::Lon1Lon2:
        return HasSecondCrossing(b);
    }
    return false;
  };
  return SearchClosestPair(lineA, countA, lineB, countB, admits, candidate);
}

}  // namespace tuka
