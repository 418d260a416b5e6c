/*
 * Multiplies row i of a by column j of b; offsets 0, 3 and 6 step down b's column.
 */
#include "matrix3.h"

namespace tuka {

void MatMul3(const double a[MATRIX3_SIZE], const double b[MATRIX3_SIZE], double r[MATRIX3_SIZE]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      sum = sum + a[3 * i + 0] * b[0 + j];
      sum = sum + a[3 * i + 1] * b[3 + j];
      sum = sum + a[3 * i + 2] * b[6 + j];
      r[3 * i + j] = sum;
    }
  }
}

}  // namespace tuka
