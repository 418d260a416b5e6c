#include "grid_row.h"

namespace tuka {

GridRowKernel SelectGridRowKernel() {
#if defined(__x86_64__) || defined(_M_X64)
#  if defined(__GNUC__)
  // Asked at run time, on every trace: no loader tricks (mingw has no ifunc)
  // and nothing kept between calls.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) {
    return GridRowAvx2;
  }
#  endif
  return GridRowSse2;
#else
  return nullptr;
#endif
}

}  // namespace tuka
