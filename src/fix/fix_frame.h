// The frame that both fix exports run: trace two lines, intersect them
// coarsely, refine up to two candidates, and release both lines.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "DLL_TUKA.h"
#include "coarse_intersection.h"
#include "fix_constants.h"
#include "hand_over_line.h"

namespace tuka {

inline void FillNoFix(GeoPoint& candidate) { candidate = {NO_FIX, NO_FIX, NO_FIX}; }

// A traced line owned by the fix: released when it goes out of scope, so the
// first line is not lost when the second trace runs out of memory.
struct LineReleaser {
  void operator()(LinePoint* points) const { ReleaseLine(points); }
};
using OwnedLine = std::unique_ptr<LinePoint, LineReleaser>;

// The two coarse intersections a fix frame runs.
struct CoarseSearches {
  double (*closest)(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                    std::int32_t countB, GeoPoint& candidate);
  double (*closestOutside)(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                           std::int32_t countB, double centreLon, double centreLat,
                           GeoPoint& candidate);
};

inline constexpr CoarseSearches SHIPPED_SEARCHES = {CoarseIntersection, SecondCandidateSearch};

// The two lines of a fix, handed to a caller that keeps them.
struct FrameLines {
  OwnedLine lineA;
  std::int32_t countA = 0;
  OwnedLine lineB;
  std::int32_t countB = 0;
};

// `traceA(points, count)` and `traceB(points, count)` deliver the two lines
// as a line export does; `refine(candidate)` refines one candidate in place.
// Line A's points become the candidates. With `kept`, the lines are moved
// there instead of being released (the result is the same).
template <class TraceA, class TraceB, class Refine>
void RunFixFrame(const TraceA& traceA, const TraceB& traceB, const Refine& refine,
                 FixResult& result, const CoarseSearches& searches = SHIPPED_SEARCHES,
                 FrameLines* kept = nullptr) {
  result = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};

  LinePoint* pointsA = nullptr;
  std::int32_t countA = 0;
  traceA(&pointsA, &countA);
  OwnedLine lineA(pointsA);
  LinePoint* pointsB = nullptr;
  std::int32_t countB = 0;
  traceB(&pointsB, &countB);
  OwnedLine lineB(pointsB);
  const auto releaseLines = [&] {
    if (kept != nullptr) {
      *kept = {std::move(lineA), countA, std::move(lineB), countB};
    }
    lineA.reset();
    lineB.reset();
  };

  if (countA == 0 || countB == 0) {
    releaseLines();
    FillNoFix(result.fix1);
    FillNoFix(result.fix2);
    return;
  }

  searches.closest(lineA.get(), countA, lineB.get(), countB, result.fix1);
  // The exclusion window surrounds the coarse first candidate, not the
  // refined one.
  const double centreLon = result.fix1.lon;
  const double centreLat = result.fix1.lat;
  refine(result.fix1);

  const double best2 = searches.closestOutside(lineA.get(), countA, lineB.get(), countB, centreLon,
                                               centreLat, result.fix2);
  releaseLines();

  if (best2 > SECOND_FIX_LIMIT) {
    FillNoFix(result.fix2);
  } else {
    refine(result.fix2);
  }
}

}  // namespace tuka
