// The AVX2 grid row kernel, four lanes. This file alone is compiled for AVX2
// (never FMA), and it is entered only on processors that report AVX2. It
// uses nothing inline from elsewhere, so no code built for AVX2 can be picked
// up by the rest of the library.
#include "grid_row.h"

#if defined(__x86_64__) || defined(_M_X64)
#  include <immintrin.h>

namespace tuka {
namespace {

using Vec = __m256d;
constexpr int LANES = 4;
Vec Set(double value) { return _mm256_set1_pd(value); }
Vec Load(const double* p) { return _mm256_loadu_pd(p); }
void Store(double* p, Vec v) { _mm256_storeu_pd(p, v); }
Vec Add(Vec a, Vec b) { return _mm256_add_pd(a, b); }
Vec Sub(Vec a, Vec b) { return _mm256_sub_pd(a, b); }
Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
Vec Div(Vec a, Vec b) { return _mm256_div_pd(a, b); }
Vec Sqrt(Vec a) { return _mm256_sqrt_pd(a); }

Vec RsqrtEstimate(Vec a) { return _mm256_cvtps_pd(_mm_rsqrt_ps(_mm256_cvtpd_ps(a))); }
bool AllGreater(Vec a, Vec b) { return _mm256_movemask_pd(_mm256_cmp_pd(a, b, _CMP_GT_OQ)) == 0xF; }
constexpr bool REFINE_ESTIMATE = true;

#  define KERNEL_NAME GridRowAvx2Kernel
#  define POINTS_KERNEL_NAME PointResidualsAvx2Kernel
#  define SIGN_KERNEL_NAME GridRowSignAvx2Kernel
#  include "grid_row_kernel.inc"
#  undef SIGN_KERNEL_NAME
#  undef POINTS_KERNEL_NAME
#  undef KERNEL_NAME

}  // namespace

int GridRowAvx2(const GridRowResidual& residual, const Parallel& parallel, const double* cosLambda,
                const double* sinLambda, int count, double* out) {
  return GridRowAvx2Kernel(residual, parallel, cosLambda, sinLambda, count, out);
}

void PointResidualsAvx2(const GridRowResidual& residual, const ParallelPoints& points, int count,
                        double* out) {
  PointResidualsAvx2Kernel(residual, points, count, out);
}

int GridRowSignAvx2(const GridRowResidual& residual, double bound, const Parallel& parallel,
                    const double* cosLambda, const double* sinLambda, int count, bool positive) {
  return GridRowSignAvx2Kernel(residual, bound, parallel, cosLambda, sinLambda, count, positive);
}

}  // namespace tuka
#endif
