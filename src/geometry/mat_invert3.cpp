#include <cmath>
#include <utility>

#include "matrix3.h"

namespace tuka {

namespace {

double& At(double m[MATRIX3_SIZE], int row, int col) { return m[3 * row + col]; }

void ExchangeRows(double m[MATRIX3_SIZE], int a, int b) {
  for (int j = 0; j < 3; ++j) std::swap(At(m, a, j), At(m, b, j));
}

void ExchangeColumns(double m[MATRIX3_SIZE], int a, int b) {
  for (int i = 0; i < 3; ++i) std::swap(At(m, i, a), At(m, i, b));
}

}  // namespace

void MatInvert3(double m[MATRIX3_SIZE]) {
  // Where each pass found its pivot; local, so concurrent calls share nothing.
  int pivotRow[3] = {0, 1, 2};
  int pivotCol[3] = {0, 1, 2};

  for (int k = 0; k < 3; ++k) {
    // Row by row; only a strictly greater magnitude wins, so the first of
    // equal magnitudes is kept and a NaN (whose comparisons are all false)
    // never wins.
    double largest = 0.0;
    for (int i = k; i < 3; ++i) {
      for (int j = k; j < 3; ++j) {
        const double magnitude = std::fabs(At(m, i, j));
        if (magnitude > largest) {
          largest = magnitude;
          pivotRow[k] = i;
          pivotCol[k] = j;
        }
      }
    }
    // True exactly when largest <= 2^-53.
    if (largest + 1.0 == 1.0) return;

    if (pivotRow[k] != k) ExchangeRows(m, k, pivotRow[k]);
    if (pivotCol[k] != k) ExchangeColumns(m, k, pivotCol[k]);

    At(m, k, k) = 1.0 / At(m, k, k);
    for (int j = 0; j < 3; ++j) {
      if (j != k) At(m, k, j) = At(m, k, j) * At(m, k, k);
    }
    for (int i = 0; i < 3; ++i) {
      if (i == k) continue;
      for (int j = 0; j < 3; ++j) {
        if (j != k) At(m, i, j) = At(m, i, j) - At(m, k, j) * At(m, i, k);
      }
    }
    for (int i = 0; i < 3; ++i) {
      if (i != k) At(m, i, k) = -(At(m, i, k) * At(m, k, k));
    }
  }

  // The exchanges are undone in reverse, with the tables swapped: a row
  // exchange of the input is a column exchange of the inverse.
  for (int k = 2; k >= 0; --k) {
    if (pivotCol[k] != k) ExchangeRows(m, k, pivotCol[k]);
    if (pivotRow[k] != k) ExchangeColumns(m, k, pivotRow[k]);
  }
}

}  // namespace tuka
