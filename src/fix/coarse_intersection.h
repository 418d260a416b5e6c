// Coarse intersections of two traced lines: the closest pair of line points,
// one from each line, whose line-A point becomes a candidate.
#pragma once

#include <cstdint>

#include "DLL_TUKA.h"

namespace tuka {

// The closest pair over all pairings. Writes lon and lat of `candidate` (never
// its height) from line A whenever a pairing beats the best so far; returns
// the best distance in degrees. Both lines must be non-empty for a candidate
// to be written.
double CoarseIntersection(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                          std::int32_t countB, GeoPoint& candidate);

// The closest pair among the pairings that the exclusion window around
// (centreLon, centreLat) allows: both points outside for lon1-lon1 and
// lon2-lon2; only the point carrying the lon2 for lon2-lon1 and lon1-lon2.
// Returns START_DISTANCE when no pairing is admitted.
double CoarseIntersectionOutside(const LinePoint* lineA, std::int32_t countA,
                                 const LinePoint* lineB, std::int32_t countB, double centreLon,
                                 double centreLat, GeoPoint& candidate);

// CoarseIntersectionOutside for the fix frame, which refines the second
// candidate only when the best distance is at most SECOND_FIX_LIMIT: the same
// candidate and distance whenever that distance is at most the limit, and a
// distance above the limit exactly when CoarseIntersectionOutside gives one.
// It looks only for pairings closer than SECOND_CANDIDATE_SEARCH_START, which
// is above the limit; a search that finds none returns that start and leaves
// the candidate as it was or where a closer pairing put it, as the frame then
// fills it with NO_FIX anyway.
double SecondCandidateSearch(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                             std::int32_t countB, double centreLon, double centreLat,
                             GeoPoint& candidate);

// Whether (lat, lon) lies strictly inside the open square of half width
// EXCLUSION_HALF_WIDTH around the centre; a point on the border is outside.
bool InsideExclusionWindow(double centreLon, double centreLat, double lat, double lon);

}  // namespace tuka
