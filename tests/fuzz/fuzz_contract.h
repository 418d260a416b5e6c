// What every export promises for any input, checked after each fuzzed call.
// A broken promise prints what broke and traps, so that libFuzzer keeps the
// input as a crash.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "DLL_TUKA.h"
#include "candidate_fields.h"
#include "geodetic_conversion.h"

#define FUZZ_REQUIRE(condition)                                                             \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: broken contract: %s\n", __FILE__, __LINE__, #condition); \
      __builtin_trap();                                                                     \
    }                                                                                       \
  } while (0)

// A value no window can take; the box is filled with it before each call.
inline constexpr double kUnwrittenBox = -123456.789;
inline constexpr SearchBox kPoisonedBox{kUnwrittenBox, kUnwrittenBox, kUnwrittenBox, kUnwrittenBox};
// A count no hand-over writes.
inline constexpr std::int32_t kUnwrittenCount = -7;

// Equal to the bit, or both NaN.
inline bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// box holds the window of the two state vectors: the means of their
// sub-satellite points, plus and minus 30 degrees.
inline void RequireWindowOf(const SatState& first, const SatState& second, const SearchBox& box) {
  const GeoPoint a = tuka::SubSatellitePoint(first);
  const GeoPoint b = tuka::SubSatellitePoint(second);
  const double latMid = (a.lat + b.lat) * 0.5;
  const double lonMid = (a.lon + b.lon) * 0.5;
  FUZZ_REQUIRE(SameValue(box.latMin, latMid - 30.0));
  FUZZ_REQUIRE(SameValue(box.latMax, latMid + 30.0));
  FUZZ_REQUIRE(SameValue(box.lonMin, lonMid - 30.0));
  FUZZ_REQUIRE(SameValue(box.lonMax, lonMid + 30.0));
}

// count is 0 with a null array, or 1..maxCount samples in strictly
// ascending latitude inside the window, lon1 a longitude (never -1), lon2 -1
// or not west of lon1, and both from lonMin to at most one step beyond
// lonMax. Every comparison fails on NaN, so no sample may hold one. The
// array is released here.
inline void RequireValidLine(const SearchBox& box, LinePoint* points, std::int32_t count,
                             std::int32_t maxCount, double lonStep) {
  FUZZ_REQUIRE(count >= 0 && count <= maxCount);
  FUZZ_REQUIRE((count == 0) == (points == nullptr));
  for (std::int32_t i = 0; i < count; ++i) {
    const LinePoint& p = points[i];
    FUZZ_REQUIRE(p.lat >= box.latMin && p.lat <= box.latMax);
    FUZZ_REQUIRE(i == 0 || p.lat > points[i - 1].lat);
    FUZZ_REQUIRE(p.lon1 != -1.0);
    FUZZ_REQUIRE(p.lon1 >= box.lonMin && p.lon1 <= box.lonMax + lonStep);
    FUZZ_REQUIRE(p.lon2 == -1.0 || (p.lon2 >= p.lon1 && p.lon2 <= box.lonMax + lonStep));
  }
  freeBuff(points);
}

// Each candidate is a position or 999 in all three fields, never a mixture.
inline void RequireWholeCandidates(const FixResult& result) {
  for (const GeoPoint* candidate : {&result.fix1, &result.fix2}) {
    const int missing = MissingFields(*candidate);
    FUZZ_REQUIRE(missing == 0 || missing == 3);
  }
}
