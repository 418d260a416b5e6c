// The AVX-512 grid row kernel, eight lanes. This file alone is compiled for
// AVX-512F (never FMA), and it is entered only on processors that report
// AVX-512F. It uses nothing inline from elsewhere, so no code built for
// AVX-512 can be picked up by the rest of the library.
#include "grid_row.h"

#if defined(__x86_64__) || defined(_M_X64)
#  include <immintrin.h>

namespace tuka {
namespace {

using Vec = __m512d;
constexpr int LANES = 8;
Vec Set(double value) { return _mm512_set1_pd(value); }
Vec Load(const double* p) { return _mm512_loadu_pd(p); }
void Store(double* p, Vec v) { _mm512_storeu_pd(p, v); }
Vec Add(Vec a, Vec b) { return _mm512_add_pd(a, b); }
Vec Sub(Vec a, Vec b) { return _mm512_sub_pd(a, b); }
Vec Mul(Vec a, Vec b) { return _mm512_mul_pd(a, b); }
Vec Div(Vec a, Vec b) { return _mm512_div_pd(a, b); }
// Masked with every lane set: the unmasked form reads an undefined register
// that GCC 12 warns of.
Vec Sqrt(Vec a) { return _mm512_mask_sqrt_pd(a, 0xFF, a); }

Vec RsqrtEstimate(Vec a) { return _mm512_mask_rsqrt14_pd(a, 0xFF, a); }
bool AllGreater(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ) == 0xFF; }
constexpr bool REFINE_ESTIMATE = false;

#  define KERNEL_NAME GridRowAvx512Kernel
#  define POINTS_KERNEL_NAME PointResidualsAvx512Kernel
#  define SIGN_KERNEL_NAME GridRowSignAvx512Kernel
#  include "grid_row_kernel.inc"
#  undef SIGN_KERNEL_NAME
#  undef POINTS_KERNEL_NAME
#  undef KERNEL_NAME

}  // namespace

int GridRowAvx512(const GridRowResidual& residual, const Parallel& parallel,
                  const double* cosLambda, const double* sinLambda, int count, double* out) {
  return GridRowAvx512Kernel(residual, parallel, cosLambda, sinLambda, count, out);
}

void PointResidualsAvx512(const GridRowResidual& residual, const ParallelPoints& points, int count,
                          double* out) {
  PointResidualsAvx512Kernel(residual, points, count, out);
}

int GridRowSignAvx512(const GridRowResidual& residual, double bound, const Parallel& parallel,
                      const double* cosLambda, const double* sinLambda, int count, bool positive) {
  return GridRowSignAvx512Kernel(residual, bound, parallel, cosLambda, sinLambda, count, positive);
}

}  // namespace tuka
#endif
