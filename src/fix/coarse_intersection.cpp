/*
 * Finds the closest points of two lines with every pairing admitted, starting the pruned search
 * from a cheap sampled bound that leaves the result unchanged.
 */
#include "coarse_intersection.h"

#include "closest_pair_search.h"
#include "pairing_rules.h"

namespace tuka {

double CoarseIntersection(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                          std::int32_t countB, GeoPoint& candidate) {
  const AdmitsEveryPairing admits;
  return SearchClosestPairPruned(lineA, countA, lineB, countB, admits, candidate,
                                 PrunedSearchStart(lineA, countA, lineB, countB, admits));
}

}  // namespace tuka
