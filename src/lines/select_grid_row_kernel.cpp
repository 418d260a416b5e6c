#include "grid_row.h"

namespace tuka {

GridRowKernel SelectGridRowKernel() {
#if defined(__x86_64__) || defined(_M_X64)
  // Not on Windows: GCC there keeps the stack 16-byte aligned while AVX code
  // may spill 32-byte registers with aligned moves; SSE2 is safe everywhere.
#  if defined(__GNUC__) && !defined(_WIN32)
  // Asked at run time, on every trace: no loader tricks (mingw has no ifunc)
  // and nothing kept between calls.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) {
    return GridRowAvx512;
  }
  if (__builtin_cpu_supports("avx2")) {
    return GridRowAvx2;
  }
#  endif
  return GridRowSse2;
#else
  return nullptr;
#endif
}

PointResidualsKernel SelectPointResidualsKernel() {
#if defined(__x86_64__) || defined(_M_X64)
#  if defined(__GNUC__) && !defined(_WIN32)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) {
    return PointResidualsAvx2;
  }
#  endif
  return PointResidualsSse2;
#else
  return nullptr;
#endif
}

GridRowSignKernel SelectGridRowSignKernel(double& estimateError) {
#if defined(__x86_64__) || defined(_M_X64)
#  if defined(__GNUC__) && !defined(_WIN32)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) {
    estimateError = SIGN_ESTIMATE_ERROR_AVX512;
    return GridRowSignAvx512;
  }
  estimateError = SIGN_ESTIMATE_ERROR_REFINED;
  if (__builtin_cpu_supports("avx2")) {
    return GridRowSignAvx2;
  }
#  endif
  estimateError = SIGN_ESTIMATE_ERROR_REFINED;
  return GridRowSignSse2;
#else
  estimateError = 0.0;
  return nullptr;
#endif
}

}  // namespace tuka
