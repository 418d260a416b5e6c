// The SSE2 grid row kernel, two lanes; SSE2 is part of every x86-64.
#include "grid_row.h"

#if defined(__x86_64__) || defined(_M_X64)
#  include <emmintrin.h>
#  include <xmmintrin.h>

namespace tuka {
namespace {

using Vec = __m128d;
constexpr int LANES = 2;
Vec Set(double value) { return _mm_set1_pd(value); }
// Unaligned, because callers pass addresses such as cosLambda + k + 1, which need not fall on 16
// bytes.
Vec Load(const double* p) { return _mm_loadu_pd(p); }
void Store(double* p, Vec v) { _mm_storeu_pd(p, v); }
Vec Add(Vec a, Vec b) { return _mm_add_pd(a, b); }
Vec Sub(Vec a, Vec b) { return _mm_sub_pd(a, b); }
Vec Mul(Vec a, Vec b) { return _mm_mul_pd(a, b); }
Vec Div(Vec a, Vec b) { return _mm_div_pd(a, b); }
Vec Sqrt(Vec a) { return _mm_sqrt_pd(a); }

// The estimate exists only in single precision: both lanes are narrowed, estimated to about 12
// bits and widened again, and the two upper float lanes are dropped.
Vec RsqrtEstimate(Vec a) { return _mm_cvtps_pd(_mm_rsqrt_ps(_mm_cvtpd_ps(a))); }
// The mask has one bit per lane, so 0x3 means both; a NaN compares false and makes the result
// false.
bool AllGreater(Vec a, Vec b) { return _mm_movemask_pd(_mm_cmpgt_pd(a, b)) == 0x3; }
constexpr bool REFINE_ESTIMATE = true;

#  define KERNEL_NAME GridRowSse2Kernel
#  define POINTS_KERNEL_NAME PointResidualsSse2Kernel
#  define SIGN_KERNEL_NAME GridRowSignSse2Kernel
#  include "grid_row_kernel.inc"
#  undef SIGN_KERNEL_NAME
#  undef POINTS_KERNEL_NAME
#  undef KERNEL_NAME

}  // namespace

// EvaluateBlock takes the returned count as the points already written and computes the rest one
// at a time.
int GridRowSse2(const GridRowResidual& residual, const Parallel& parallel, const double* cosLambda,
                const double* sinLambda, int count, double* out) {
  return GridRowSse2Kernel(residual, parallel, cosLambda, sinLambda, count, out);
}

void PointResidualsSse2(const GridRowResidual& residual, const ParallelPoints& points, int count,
                        double* out) {
  PointResidualsSse2Kernel(residual, points, count, out);
}

// The search moves its grid point on by the returned count, so that may cover only leading points
// certain of the sign.
int GridRowSignSse2(const GridRowResidual& residual, double bound, const Parallel& parallel,
                    const double* cosLambda, const double* sinLambda, int count, bool positive) {
  return GridRowSignSse2Kernel(residual, bound, parallel, cosLambda, sinLambda, count, positive);
}

}  // namespace tuka
#endif
