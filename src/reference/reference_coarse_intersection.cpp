/*
 * Both coarse intersections run the same closest-pair search over two lines and differ only in
 * which pairings they admit.
 */
#include "closest_pair_search.h"
#include "pairing_rules.h"
#include "reference_exports.h"

namespace tuka {
namespace reference {

double CoarseIntersection(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                          std::int32_t countB, GeoPoint& candidate) {
  return SearchClosestPair(lineA, countA, lineB, countB, AdmitsEveryPairing{}, candidate);
}

double CoarseIntersectionOutside(const LinePoint* lineA, std::int32_t countA,
                                 const LinePoint* lineB, std::int32_t countB, double centreLon,
                                 double centreLat, GeoPoint& candidate) {
  // The rule takes longitude before latitude: a centre of 100, 20 has the open window 98.5 to
  // 101.5 by 18.5 to 21.5.
  return SearchClosestPair(lineA, countA, lineB, countB, AdmitsPairingOutside{centreLon, centreLat},
                           candidate);
}

}  // namespace reference
}  // namespace tuka
