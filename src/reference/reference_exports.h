// The plain form of the five computing exports: one residual evaluation per
// grid point and midpoint, and exhaustive coarse searches, written the way
// the algorithms read. Built for the tests and the benchmarks only; the
// shipped exports must give the same bits for every input.
#pragma once

#include <cstdint>

#include "DLL_TUKA.h"

namespace tuka {
namespace reference {

void TwoStar_SCX(const SatState* sat1, const SatState* sat2, const GeoPoint* refStation,
                 SearchBox* box, double tdoaTarget, double tdoaRef, LinePoint** points,
                 std::int32_t* count);

void TwoStar_PCX(const SatState* sat1, const SatState* sat2, const GeoPoint* refStation,
                 SearchBox* box, double fdoaTarget, double fdoaRef, double freqTarget,
                 double freqRef, LinePoint** points, std::int32_t* count);

void SingleStar_PCX(const SatState* satA, const SatState* satB, SearchBox* box, double fdoa,
                    double freq, LinePoint** points, std::int32_t* count);

void TwoStar_DTFO_DW(const SatState* sat1, const SatState* sat2, const GeoPoint* refStation,
                     SearchBox* box, double tdoaTarget, double fdoaTarget, double tdoaRef,
                     double fdoaRef, double freqTarget, double freqRef, FixResult* result);

void SingleStar_DFO_DW(const SatState* s0, const SatState* s1, const SatState* s2, SearchBox* box,
                       double fdoa01, double fdoa02, double freq, FixResult* result);

// The exhaustive coarse intersections, every pair of samples visited.
double CoarseIntersection(const LinePoint* lineA, std::int32_t countA, const LinePoint* lineB,
                          std::int32_t countB, GeoPoint& candidate);
double CoarseIntersectionOutside(const LinePoint* lineA, std::int32_t countA,
                                 const LinePoint* lineB, std::int32_t countB, double centreLon,
                                 double centreLat, GeoPoint& candidate);

}  // namespace reference
}  // namespace tuka
