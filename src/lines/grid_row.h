// Residuals of consecutive grid points of one parallel, several at a time in
// SIMD registers, with the bits that ResidualAt gives point by point.
#pragma once

#include "calibrated_doppler_residual.h"
#include "point_on_parallel.h"
#include "single_star_doppler_residual.h"
#include "time_difference_residual.h"

namespace tuka {

// One residual in the plain terms the row kernels read.
struct GridRowResidual {
  enum Kind { TimeDifference, CalibratedDoppler, SingleStarDoppler } kind;
  double a[3];  // position of the first satellite
  double b[3];  // position of the second satellite
  double velocityA[3];
  double velocityB[3];
  double f;              // carrier, Doppler kinds
  double referenceTerm;  // subtracted first, time difference and calibrated Doppler
  double measured;       // subtracted last
};

inline GridRowResidual GridRowResidualOf(const TimeDifferenceResidual& r) {
  return {GridRowResidual::TimeDifference,
          {r.sat1.x, r.sat1.y, r.sat1.z},
          {r.sat2.x, r.sat2.y, r.sat2.z},
          {0.0, 0.0, 0.0},
          {0.0, 0.0, 0.0},
          0.0,
          r.referenceTerm,
          r.measured};
}

inline GridRowResidual GridRowResidualOf(const CalibratedDopplerResidual& r) {
  return {GridRowResidual::CalibratedDoppler,
          {r.sat1.x, r.sat1.y, r.sat1.z},
          {r.sat2.x, r.sat2.y, r.sat2.z},
          {r.sat1.vx, r.sat1.vy, r.sat1.vz},
          {r.sat2.vx, r.sat2.vy, r.sat2.vz},
          r.freqTarget,
          r.referenceTerm,
          r.measured};
}

inline GridRowResidual GridRowResidualOf(const SingleStarDopplerResidual& r) {
  return {GridRowResidual::SingleStarDoppler,
          {r.satA.x, r.satA.y, r.satA.z},
          {r.satB.x, r.satB.y, r.satB.z},
          {r.satA.vx, r.satA.vy, r.satA.vz},
          {r.satB.vx, r.satB.vy, r.satB.vz},
          r.freq,
          0.0,
          r.measured};
}

// Writes to out[i] the residual at the point of `parallel` whose longitude
// has cosine cosLambda[i] and sine sinLambda[i], for i < count, rounding each
// operation as ResidualAt does. Returns how many it wrote: whole SIMD
// registers only; the caller evaluates the rest one by one.
using GridRowKernel = int (*)(const GridRowResidual& residual, const Parallel& parallel,
                              const double* cosLambda, const double* sinLambda, int count,
                              double* out);

// Points for the points kernels, each on its own parallel (GeodeticToEcef's
// factors of its latitude) at the longitude whose cosine and sine are given:
// the midpoints of the bisections of several latitudes, evaluated together.
inline constexpr int POINT_LANES = 8;
struct ParallelPoints {
  double radiusPlusHeight[POINT_LANES];
  double cosPhi[POINT_LANES];
  double z[POINT_LANES];
  double cosLambda[POINT_LANES];
  double sinLambda[POINT_LANES];
};

// Writes to out[i] the residual at point i of `points`, rounding each
// operation as ResidualAt does, for every i below count rounded up to whole
// SIMD registers (at most POINT_LANES): the lanes past count must hold valid
// inputs, and their outputs mean nothing.
using PointResidualsKernel = void (*)(const GridRowResidual& residual, const ParallelPoints& points,
                                      int count, double* out);

// Relative errors of the sign kernels' inverse norms, against 1 / |u|: the
// SSE2 and AVX2 kernels refine a single-precision estimate (documented to
// 1.5 * 2^-12, taken as 2^-10) by a Newton step, to 2^-19.3 + 4 * 2^-53; the
// AVX-512 kernel takes the estimate, documented to 2^-14, as it is.
inline constexpr double SIGN_ESTIMATE_ERROR_REFINED = 0x1p-19;
inline constexpr double SIGN_ESTIMATE_ERROR_AVX512 = 0x1p-14 + 0x1p-51;

// How many of the points of `parallel` at the longitudes whose cosines and
// sines are given, from the first on and at most count, certainly have a
// Doppler residual (either kind) of the strict sign `positive` gives, in
// whole SIMD registers: estimates without division that clear `bound`,
// SignCertaintyBound(residual, the kernel's SIGN_ESTIMATE_ERROR), which is
// positive only where it holds.
using GridRowSignKernel = int (*)(const GridRowResidual& residual, double bound,
                                  const Parallel& parallel, const double* cosLambda,
                                  const double* sinLambda, int count, bool positive);

// The widest kernel this processor runs (AVX-512F or AVX2 where it has them,
// SSE2 on every x86-64), chosen when asked; nullptr where there is none.
GridRowKernel SelectGridRowKernel();

// The same for the points kernels.
PointResidualsKernel SelectPointResidualsKernel();

// The same for the sign kernels, with the chosen kernel's relative error of
// its inverse norms.
GridRowSignKernel SelectGridRowSignKernel(double& estimateError);

// The kernels themselves, for the tests.
int GridRowSse2(const GridRowResidual& residual, const Parallel& parallel, const double* cosLambda,
                const double* sinLambda, int count, double* out);
int GridRowAvx2(const GridRowResidual& residual, const Parallel& parallel, const double* cosLambda,
                const double* sinLambda, int count, double* out);
int GridRowAvx512(const GridRowResidual& residual, const Parallel& parallel,
                  const double* cosLambda, const double* sinLambda, int count, double* out);

void PointResidualsSse2(const GridRowResidual& residual, const ParallelPoints& points, int count,
                        double* out);
void PointResidualsAvx2(const GridRowResidual& residual, const ParallelPoints& points, int count,
                        double* out);
void PointResidualsAvx512(const GridRowResidual& residual, const ParallelPoints& points, int count,
                          double* out);

int GridRowSignSse2(const GridRowResidual& residual, double bound, const Parallel& parallel,
                    const double* cosLambda, const double* sinLambda, int count, bool positive);
int GridRowSignAvx2(const GridRowResidual& residual, double bound, const Parallel& parallel,
                    const double* cosLambda, const double* sinLambda, int count, bool positive);
int GridRowSignAvx512(const GridRowResidual& residual, double bound, const Parallel& parallel,
                      const double* cosLambda, const double* sinLambda, int count, bool positive);

}  // namespace tuka
