// The closest-pair search over two traced lines that both coarse
// intersections share, exhaustive and pruned; they differ only in which
// pairings they admit.
#pragma once

#include <cmath>
#include <cstdint>

#include "DLL_TUKA.h"
#include "find_longitude_crossings.h"
#include "fix_constants.h"

namespace tuka {

// The four longitude pairings of a sample pair, in the order they are tried.
enum class Pairing { Lon1Lon1, Lon2Lon1, Lon2Lon2, Lon1Lon2 };

// NO_CROSSING (-1) marks a missing longitude; the test is exact equality.
inline bool HasSecondCrossing(const LinePoint& sample) { return sample.lon2 != NO_CROSSING; }

// Planar distance in degrees between two line points: no cosine of latitude,
// no wrapping at +-180.
inline double PairDistance(double latA, double lonA, double latB, double lonB) {
  const double dLat = latA - latB;
  const double dLon = lonA - lonB;
  return std::sqrt(dLat * dLat + dLon * dLon);
}

// Tries the pairings of a and b that `admits` counts, in enum order: a
// distance strictly below `best` replaces it and moves `candidate` (lon and
// lat only) to the line-A point of the pairing, so the first of equal
// distances wins and a NaN distance never wins.
template <class Admits>
void OfferPairings(const LinePoint& a, const LinePoint& b, const Admits& admits, double& best,
                   GeoPoint& candidate) {
  const auto offer = [&](double lonA, double lonB) {
    const double distance = PairDistance(a.lat, lonA, b.lat, lonB);
    if (distance < best) {
      best = distance;
      candidate.lon = lonA;
      candidate.lat = a.lat;
    }
  };
  if (admits(Pairing::Lon1Lon1, a, b)) offer(a.lon1, b.lon1);
  if (admits(Pairing::Lon2Lon1, a, b)) offer(a.lon2, b.lon1);
  if (admits(Pairing::Lon2Lon2, a, b)) offer(a.lon2, b.lon2);
  if (admits(Pairing::Lon1Lon2, a, b)) offer(a.lon1, b.lon2);
}

// Visits every sample of line A in array order and, for each, every sample of
// line B in array order, offering their pairings with OfferPairings;
// `admits(pairing, a, b)` says whether a pairing counts. Returns the best
// distance, which stays START_DISTANCE when nothing was admitted.
template <class Admits>
double SearchClosestPair(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                         std::int32_t countB, const Admits& admits, GeoPoint& candidate) {
  double best = START_DISTANCE;
  for (std::int32_t ia = 0; ia < countA; ++ia) {
    const LinePoint& a = lineA[ia];
    for (std::int32_t ib = 0; ib < countB; ++ib) {
      const LinePoint& b = lineB[ib];
      OfferPairings(a, b, admits, best, candidate);
    }
  }
  return best;
}

// Whether every pairing of two samples whose latitudes differ by dLat (as
// latA - latB is computed) is at least `best` apart, so that none can replace
// it. The pair distance is sqrt(fl(dLat^2) + fl(dLon^2)) rounded; rounding is
// monotonic, so it is at least fl(sqrt(fl(dLat^2))), which is exactly |dLat|
// for binary floating point when dLat^2 neither underflows nor overflows
// (an overflowing square gives an infinite distance, also not below best).
// A NaN dLat is never far apart; its pairings are computed and lose.
inline bool LatitudesFarApart(double dLat, double best) {
  const double apart = std::fabs(dLat);
  return apart >= best && apart >= 1.0e-150;
}

// Whether latitudes never decrease along the line (false on NaN).
inline bool AscendingLatitudes(const LinePoint* line, std::int32_t count) {
  for (std::int32_t k = 1; k < count; ++k) {
    if (!(line[k - 1].lat <= line[k].lat)) return false;
  }
  return count == 0 || line[0].lat == line[0].lat;
}

// SearchClosestPair with the same result, best distance and candidate, bit
// for bit, visiting far fewer pairs. A sample pair whose latitude difference
// alone is at least the best distance so far cannot replace it (see
// LatitudesFarApart), nor change the order of ties, so it is passed over.
// When both lines ascend in latitude, as traced lines do, line B is cut to
// the samples near A's latitude: a B passed over because it lies best or more
// south of A lies so of every later A too (A's latitude only grows, best only
// shrinks, and fl(latA - latB) grows with latA), and once a B lies best or
// more north of A, every later B does too.
//
// Started from `start` instead of START_DISTANCE, it finds only pairings
// closer than that: the same candidate and distance when the closest admitted
// pairing is closer than `start`, and `start` otherwise.
template <class Admits>
double SearchClosestPairPruned(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                               std::int32_t countB, const Admits& admits, GeoPoint& candidate,
                               double start = START_DISTANCE) {
  double best = start;
  const bool ascending = AscendingLatitudes(lineA, countA) && AscendingLatitudes(lineB, countB);
  std::int32_t firstB = 0;
  for (std::int32_t ia = 0; ia < countA; ++ia) {
    const LinePoint& a = lineA[ia];
    if (ascending) {
      while (firstB < countB && a.lat - lineB[firstB].lat >= 0.0 &&
             LatitudesFarApart(a.lat - lineB[firstB].lat, best)) {
        ++firstB;
      }
    }
    for (std::int32_t ib = firstB; ib < countB; ++ib) {
      const LinePoint& b = lineB[ib];
      const double dLat = a.lat - b.lat;
      if (LatitudesFarApart(dLat, best)) {
        if (ascending && dLat < 0.0) break;
        continue;
      }
      OfferPairings(a, b, admits, best, candidate);
    }
  }
  return best;
}

// A starting distance for SearchClosestPairPruned that gives the result of a
// start at START_DISTANCE: the smallest distance among the admitted pairings
// of each A with the B nearest to it in latitude (a cheap sample of pairs, B
// found with a pointer that only moves forward when both lines ascend),
// raised to the next double. The closest admitted distance m is at most that
// sample's minimum U, so a search started just above U finds every pairing
// at distance m or less, in the same order, and ends with the same candidate
// and distance m; pairings no closer than next(U) could not have won anyway.
// START_DISTANCE when the sample gives nothing below it.
template <class Admits>
double PrunedSearchStart(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                         std::int32_t countB, const Admits& admits) {
  if (countB == 0 || !AscendingLatitudes(lineA, countA) || !AscendingLatitudes(lineB, countB)) {
    return START_DISTANCE;
  }
  double sampleBest = START_DISTANCE;
  GeoPoint unused{};
  std::int32_t ib = 0;
  for (std::int32_t ia = 0; ia < countA; ++ia) {
    const LinePoint& a = lineA[ia];
    while (ib + 1 < countB && lineB[ib + 1].lat <= a.lat) ++ib;
    const LinePoint& b = lineB[ib];
    OfferPairings(a, b, admits, sampleBest, unused);
  }
  if (!(sampleBest < START_DISTANCE)) {
    return START_DISTANCE;
  }
  return std::fmin(START_DISTANCE, std::nextafter(sampleBest, START_DISTANCE));
}

}  // namespace tuka
