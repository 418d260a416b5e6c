/*
 * Both functions run one pruned closest-pair search that refuses pairings by the exclusion window
 * around the given centre. They differ in the starting distance, which SecondCandidateSearch sets
 * explicitly.
 */
#include "closest_pair_search.h"
#include "coarse_intersection.h"
#include "fix_constants.h"
#include "pairing_rules.h"

namespace tuka {

double CoarseIntersectionOutside(const LinePoint* lineA, std::int32_t countA,
                                 const LinePoint* lineB, std::int32_t countB, double centreLon,
                                 double centreLat, GeoPoint& candidate) {
  return SearchClosestPairPruned(lineA, countA, lineB, countB,
                                 AdmitsPairingOutside{centreLon, centreLat}, candidate);
}

double SecondCandidateSearch(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                             std::int32_t countB, double centreLon, double centreLat,
                             GeoPoint& candidate) {
  // RunFixFrame still refines a pair exactly 1.2 apart, so the start must lie strictly above that
  // limit; 1.25 leaves room.
  static_assert(SECOND_CANDIDATE_SEARCH_START > SECOND_FIX_LIMIT, "must find every usable pair");
  return SearchClosestPairPruned(lineA, countA, lineB, countB,
                                 AdmitsPairingOutside{centreLon, centreLat}, candidate,
                                 SECOND_CANDIDATE_SEARCH_START);
}

}  // namespace tuka
