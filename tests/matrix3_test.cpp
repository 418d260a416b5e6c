// The 3x3 kernel of the least-squares step: the product's summation, and the
// inverse with full pivoting, its absolute singularity threshold and the
// state in which a singular matrix is left.
#include "matrix3.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "bit_pattern.h"
#include "test_constants.h"

namespace {

using Matrix = std::array<double, 9>;

const double kTwoPowMinus52 = std::ldexp(1.0, -52);
const double kTwoPowMinus53 = std::ldexp(1.0, -53);

Matrix Diagonal(double a, double b, double c) { return {a, 0, 0, 0, b, 0, 0, 0, c}; }

Matrix Inverted(Matrix m) {
  tuka::MatInvert3(m.data());
  return m;
}

Matrix Product(const Matrix& a, const Matrix& b) {
  Matrix r;
  tuka::MatMul3(a.data(), b.data(), r.data());
  return r;
}

// Equal as numbers (NaN equal to NaN), ignoring the signs of zeros.
void ExpectSameValues(const Matrix& actual, const Matrix& expected) {
  for (int i = 0; i < 9; ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << "element " << i;
    } else {
      EXPECT_EQ(actual[i], expected[i]) << "element " << i;
    }
  }
}

struct InversionCase {
  std::string name;
  Matrix input;
  Matrix expected;  // exact, up to the signs of zeros
};

void PrintTo(const InversionCase& c, std::ostream* os) { *os << c.name; }

class ExactInversion : public ::testing::TestWithParam<InversionCase> {};

TEST_P(ExactInversion, GivesTheExpectedMatrix) {
  ExpectSameValues(Inverted(GetParam().input), GetParam().expected);
}

// Singular inputs come back as the completed passes left them, exchanges not
// undone; that is what the expected matrices of the singular rows show.
INSTANTIATE_TEST_SUITE_P(
    Kernel, ExactInversion,
    ::testing::Values(
        InversionCase{"Identity", Diagonal(1, 1, 1), Diagonal(1, 1, 1)},
        // The 8 is the first pivot: rows and columns are exchanged and restored.
        InversionCase{"PowersOfTwo", Diagonal(2, 4, 8), Diagonal(0.5, 0.25, 0.125)},
        // Pivots at (0,2) and then (1,2): column exchanges 0-2 and 1-2, which
        // only undo correctly in reverse order.
        InversionCase{"ScaledCycleUndoneInReverse",
                      {0, 0, 3, 2, 0, 0, 0, 1, 0},
                      {0, 0.5, 0, 0, 0, 1, 1.0 / 3, 0, 0}},
        InversionCase{"Exchange", {0, 1, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 0, 0, 1}},
        InversionCase{"SmallestInvertiblePivot", Diagonal(1, 1, kTwoPowMinus52),
                      Diagonal(1, 1, std::ldexp(1.0, 52))},
        InversionCase{"PivotAtThresholdStopsInLastPass", Diagonal(1, 1, kTwoPowMinus53),
                      Diagonal(1, 1, kTwoPowMinus53)},
        // Passes 0 and 1 pivot on the two 1s, exchanging 0 with 1 and then 1
        // with 2; pass 2 stops on the tiny element, which has moved last.
        InversionCase{"TinyFirstElementEndsLast", Diagonal(kTwoPowMinus53, 1, 1),
                      Diagonal(1, 1, kTwoPowMinus53)},
        InversionCase{"Zero", Diagonal(0, 0, 0), Diagonal(0, 0, 0)},
        // Pass 0 takes the 4 and pass 1 the 2; only the NaN remains for pass
        // 2, which stops with it in the last place instead of the first.
        InversionCase{"NaNIsNeverAPivot", Diagonal(kNaN, 2, 4), Diagonal(0.25, 0.5, kNaN)},
        InversionCase{"OnlyNaNLeftInPassZero", Diagonal(kNaN, kNaN, kNaN),
                      Diagonal(kNaN, kNaN, kNaN)}),
    [](const auto& info) { return info.param.name; });

TEST(MatInvert3, BelowThresholdInFirstPassLeavesTheMatrixUntouchedBitForBit) {
  const Matrix input = {kTwoPowMinus53, -0.0, 1e-17, -1e-20, 0.0, 0.0, 0.0, -kTwoPowMinus53, 0.0};
  const Matrix result = Inverted(input);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Bits(result[i]), Bits(input[i])) << "element " << i;
}

TEST(MatInvert3, TheThresholdIsAbsoluteNotScaledByTheElements) {
  // Well conditioned, but every element is tiny: counted as singular.
  const Matrix tiny = Diagonal(1e-17, 2e-17, 3e-17);
  ExpectSameValues(Inverted(tiny), tiny);
}

TEST(MatInvert3, AmongEqualMagnitudesTheFirstInRowOrderIsThePivot) {
  // The 2 at (0,1) and the -2 at (1,0) tie; the matrix is singular, so the
  // exchanges of the chosen pivot stay visible. Taking (0,1) exchanges
  // columns 0 and 1; taking (1,0) would exchange rows and flip the signs of
  // the diagonal.
  Matrix m = {1, 2, 0, -2, 1, 0, 0, 0, 0};
  tuka::MatInvert3(m.data());
  const Matrix expected = {0.4, 0.2, 0, 0.2, -0.4, 0, 0, 0, 0};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], expected[i], 1e-15) << "element " << i;
}

TEST(MatInvert3, OneToNineIsSingularAndStopsInPassTwoWithItsExchangesStanding) {
  Matrix m = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  tuka::MatInvert3(m.data());
  // Pass 0 pivots on the 9, pass 1 on the -4/3 left at (2,2); the first two
  // passes eliminated the pivot block [[9, 7], [3, 1]] of the input with its
  // rows and columns in the order (2, 0, 1)... as exchanged and never
  // restored: [[inverse, inverse * B], [-C * inverse, remainder]], with a
  // remainder at most 2^-53 that pass 2 refuses to divide by.
  const Matrix expected = {-1.0 / 12, 7.0 / 12, 0.5, 0.25, -0.75, 0.5, -0.5, -0.5, 0.0};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(m[i], expected[i], 1e-15) << "element " << i;
  EXPECT_LE(std::fabs(m[8]), kTwoPowMinus53);
}

TEST(MatInvert3, ARegularMatrixTimesItsInverseIsTheIdentity) {
  const Matrix m = {1, 2, 3, 4, 5, 6, 7, 8, 10};
  const Matrix product = Product(m, Inverted(m));
  const Matrix identity = Diagonal(1, 1, 1);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(product[i], identity[i], 1e-13) << "element " << i;
}

TEST(MatMul3, TheIdentityOnEitherSideGivesTheMatrixWithNegativeZerosMadePositive) {
  const Matrix m = {1.5, -0.0, -3e300, 7e-310, -2.25, 0.0, -0.0, 4, 1e-300};
  const Matrix identity = Diagonal(1, 1, 1);
  for (const Matrix& product : {Product(identity, m), Product(m, identity)}) {
    for (int i = 0; i < 9; ++i) {
      const double expected = m[i] == 0.0 ? 0.0 : m[i];
      EXPECT_EQ(Bits(product[i]), Bits(expected)) << "element " << i;
    }
  }
}

TEST(MatMul3, SumsEachElementLeftToRightFromZero) {
  // Row (1e16, 1, -1e16) times column (1, 1, 1): left to right the 1 is lost
  // (1e16 + 1 rounds to 1e16), so the element is 0, not 1.
  const Matrix a = {1e16, 1, -1e16, 0, 0, 0, 0, 0, 0};
  const Matrix ones = {1, 0, 0, 1, 0, 0, 1, 0, 0};
  EXPECT_EQ(Product(a, ones)[0], 0.0);
  // The left factor is the first argument.
  const Matrix upper = {1, 2, 0, 0, 1, 0, 0, 0, 1};
  const Matrix lower = {1, 0, 0, 3, 1, 0, 0, 0, 1};
  ExpectSameValues(Product(upper, lower), {7, 2, 0, 3, 1, 0, 0, 0, 1});
}

}  // namespace
