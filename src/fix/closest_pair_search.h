// The exhaustive closest-pair search over two traced lines that both coarse
// intersections share; they differ only in which pairings they admit.
#pragma once

#include <cmath>
#include <cstdint>

#include "DLL_TUKA.h"
#include "fix_constants.h"

namespace tuka {

// The four longitude pairings of a sample pair, in the order they are tried.
enum class Pairing { Lon1Lon1, Lon2Lon1, Lon2Lon2, Lon1Lon2 };

// -1 marks a missing longitude; the test is exact equality.
inline bool HasSecondCrossing(const LinePoint& sample) { return sample.lon2 != -1.0; }

// Planar distance in degrees between two line points: no cosine of latitude,
// no wrapping at +-180.
inline double PairDistance(double latA, double lonA, double latB, double lonB) {
  const double dLat = latA - latB;
  const double dLon = lonA - lonB;
  return std::sqrt(dLat * dLat + dLon * dLon);
}

// Visits every sample of line A in array order and, for each, every sample of
// line B in array order, trying the pairings in enum order. `admits(pairing,
// a, b)` says whether a pairing counts. A distance strictly below the best
// replaces it and moves the candidate to the line-A point of the pairing, so
// the first of equal distances wins and a NaN distance never wins. Only lon
// and lat of `candidate` are written. Returns the best distance, which stays
// START_DISTANCE when nothing was admitted.
template <class Admits>
double SearchClosestPair(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                         std::int32_t countB, const Admits& admits, GeoPoint& candidate) {
  double best = START_DISTANCE;
  const auto consider = [&](const LinePoint& a, double lonA, const LinePoint& b, double lonB) {
    const double distance = PairDistance(a.lat, lonA, b.lat, lonB);
    if (distance < best) {
      best = distance;
      candidate.lon = lonA;
      candidate.lat = a.lat;
    }
  };
  for (std::int32_t ia = 0; ia < countA; ++ia) {
    const LinePoint& a = lineA[ia];
    for (std::int32_t ib = 0; ib < countB; ++ib) {
      const LinePoint& b = lineB[ib];
      if (admits(Pairing::Lon1Lon1, a, b)) consider(a, a.lon1, b, b.lon1);
      if (admits(Pairing::Lon2Lon1, a, b)) consider(a, a.lon2, b, b.lon1);
      if (admits(Pairing::Lon2Lon2, a, b)) consider(a, a.lon2, b, b.lon2);
      if (admits(Pairing::Lon1Lon2, a, b)) consider(a, a.lon1, b, b.lon2);
    }
  }
  return best;
}

}  // namespace tuka
