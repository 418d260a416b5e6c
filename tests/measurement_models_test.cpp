// RangeDifference and DopplerDifference: exact values of simple geometries,
// the exact antisymmetry and linearity the line searches rely on, the order
// of summation inside the norm, the degenerate point at a satellite, and the
// Doppler model as the time derivative of the range difference.
#include "measurement_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "bit_pattern.h"
#include "geodetic_conversion.h"

namespace tuka {
namespace {

// A ground point and satellites in several orbits, with ECEF velocities.
struct Scene {
  EcefPoint p;
  SatState a;
  SatState b;
};

const Scene kScenes[] = {
    // Two geostationary satellites drifting slightly, a station in Europe.
    {{4.2e6, 1.1e6, 4.6e6},
     {4.2164e7, 1.47e6, 1.2e4, -0.3, 2.1, -1.7},
     {4.1e7, 9.8e6, -3.0e4, 0.9, -0.4, 2.6}},
    // Low orbit overhead and a medium orbit far off, southern hemisphere.
    {{-1.9e6, 4.9e6, -3.7e6},
     {-2.3e6, 5.6e6, -4.5e6, 6.1e3, 3.3e3, -1.2e3},
     {1.4e7, 1.9e7, -1.2e7, -2.2e3, 1.9e3, 2.0e3}},
    // Near the pole, one satellite receding and one approaching.
    {{1.2e5, -3.0e4, 6.35e6},
     {1.5e6, 1.0e6, 7.0e6, -1.0e3, -5.0e3, 4.0e3},
     {-9.0e5, 2.0e6, 7.2e6, 7.0e3, 0.5e3, -1.0e3}},
};

// ---------------------------------------------------------------------------
// RangeDifference

// Small integer triangles whose sides are exact: with only exact additions,
// multiplications and square roots of perfect squares, the result is exact.
TEST(RangeDifference, ExactValuesOfIntegerGeometries) {
  struct Case {
    EcefPoint p, a, b;
    double expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 3}, {3, 0, 0}, 0.0},
      {{0, 0, 0}, {0, 0, 3}, {5, 0, 0}, 2.0},
      {{0, 0, 0}, {5, 0, 0}, {0, 0, 3}, -2.0},
      // Distance 5 to A = P + (3, 4, 0), 13 to B = P + (0, 5, 12).
      {{1, 2, 3}, {4, 6, 3}, {1, 7, 15}, 8.0},
      {{-7, 11, 2}, {-7, 11, 2 + 25}, {-7 - 2, 11 + 3, 2 + 6}, 7.0 - 25.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bits(RangeDifference(c.p, c.a, c.b)), Bits(c.expected)) << c.expected;
  }
}

// The norm adds the squares starting from the third component. Take one
// unit component and two small ones whose squares are each about 0.6 units
// in the last place of 1 (ulp = 2^-52). Where the unit component comes last,
// the two small squares are summed first and 1 + 1.2 ulp rounds to 1 + 1 ulp,
// whose square root rounds to 1. Where it comes first, each small square
// rounds the sum up by one ulp, and the square root of 1 + 2 ulp is
// 1 + 1 ulp. Summing in another order swaps the two results below.
TEST(RangeDifference, NormAddsTheThirdComponentFirst) {
  const double small = std::sqrt(0.6) * std::ldexp(1.0, -26);
  const EcefPoint origin{0.0, 0.0, 0.0};
  // |(1, s, s)| = 1: the unit square is added last.
  EXPECT_EQ(Bits(RangeDifference(origin, {1.0, 0.0, 0.0}, {1.0, small, small})), Bits(0.0));
  // |(s, s, 1)| = 1 + 2^-52: the unit square is added first.
  EXPECT_EQ(Bits(RangeDifference(origin, {0.0, 0.0, 1.0}, {small, small, 1.0})),
            Bits(std::ldexp(1.0, -52)));
}

TEST(RangeDifference, ExchangingTheSatellitesNegatesExactly) {
  for (const Scene& s : kScenes) {
    const double forward = RangeDifference(s.p, PositionOf(s.a), PositionOf(s.b));
    const double backward = RangeDifference(s.p, PositionOf(s.b), PositionOf(s.a));
    ASSERT_NE(forward, 0.0);
    EXPECT_EQ(Bits(backward), Bits(-forward)) << forward;
  }
  // Equal distances give +0 in both orders (x - x is +0 in IEEE
  // arithmetic), which is still a negation in value.
  const EcefPoint origin{0.0, 0.0, 0.0};
  EXPECT_EQ(Bits(RangeDifference(origin, {0, 0, 3}, {3, 0, 0})), Bits(0.0));
  EXPECT_EQ(Bits(RangeDifference(origin, {3, 0, 0}, {0, 0, 3})), Bits(0.0));
}

// Independent of the library's vector helpers: the distance from P to B
// minus the distance from P to A, with hypot.
TEST(RangeDifference, IsDistanceToSecondMinusDistanceToFirst) {
  for (const Scene& s : kScenes) {
    const double toA = std::hypot(std::hypot(s.a.x - s.p.x, s.a.y - s.p.y), s.a.z - s.p.z);
    const double toB = std::hypot(std::hypot(s.b.x - s.p.x, s.b.y - s.p.y), s.b.z - s.p.z);
    // A few units in the last place of 4e7 m.
    EXPECT_NEAR(RangeDifference(s.p, PositionOf(s.a), PositionOf(s.b)), toB - toA, 4e-8);
  }
}

TEST(RangeDifference, PointAtASatelliteIsFinite) {
  const EcefPoint a{3.0, 0.0, 0.0};
  const EcefPoint b{6.0, 4.0, 12.0};
  EXPECT_EQ(Bits(RangeDifference(a, a, b)), Bits(13.0));
  EXPECT_EQ(Bits(RangeDifference(b, a, b)), Bits(-13.0));
  EXPECT_EQ(Bits(RangeDifference(a, a, a)), Bits(0.0));
}

// ---------------------------------------------------------------------------
// DopplerDifference

TEST(DopplerDifference, SatellitesAtRestGiveExactlyZero) {
  for (const Scene& s : kScenes) {
    SatState a = s.a;
    SatState b = s.b;
    a.vx = a.vy = a.vz = 0.0;
    b.vx = b.vy = b.vz = 0.0;
    for (double f : {0.0, 1.0, 1.5e9, 3.0e10}) {
      EXPECT_EQ(Bits(DopplerDifference(s.p, a, b, f)), Bits(0.0)) << f;
    }
  }
}

// B one metre above P moving straight away at 1000 m/s: its range rate is
// exactly 1000, and at f = c the Doppler term 1000 * c / c is exactly 1000.
// A is at rest and contributes 0 wherever it is.
TEST(DopplerDifference, RecedingSatelliteAtTheSpeedOfLightFrequency) {
  const EcefPoint origin{0.0, 0.0, 0.0};
  const SatState b{0.0, 0.0, 1.0, 0.0, 0.0, 1000.0};
  const SatState restingA[] = {
      {1.0, 0.0, 0.0, 0, 0, 0}, {-2.0e7, 3.0e7, 1.0e6, 0, 0, 0}, {0.0, 0.0, -4.2e7, 0, 0, 0}};
  for (const SatState& a : restingA) {
    EXPECT_EQ(Bits(DopplerDifference(origin, a, b, 299792458.0)), Bits(1000.0)) << a.x;
    EXPECT_EQ(Bits(DopplerDifference(origin, a, b, 0.0)), Bits(0.0)) << a.x;
    // The first satellite's term is subtracted.
    EXPECT_EQ(Bits(DopplerDifference(origin, b, a, 299792458.0)), Bits(-1000.0)) << a.x;
  }
}

// The order of the final operations matters to the last bit, and the line
// searches compare signs and exact zeros of differences of these values.
// With axis-aligned geometry the range rates are exact (3 and 1 m/s), so
// the documented combination can be written out: each rate times f, divided
// by c, then subtracted. Factoring the subtraction first rounds differently
// here.
TEST(DopplerDifference, ScalesEachTermBeforeSubtracting) {
  const double c = 299792458.0;
  const double f = 1.0;
  const EcefPoint origin{0.0, 0.0, 0.0};
  const SatState a{0.0, 0.0, 1.0, 0.0, 0.0, 1.0};
  const SatState b{1.0, 0.0, 0.0, 3.0, 0.0, 0.0};
  const double expected = 3.0 * f / c - 1.0 * f / c;
  ASSERT_NE(Bits(expected), Bits((3.0 - 1.0) * f / c));
  EXPECT_EQ(Bits(DopplerDifference(origin, a, b, f)), Bits(expected));
}

// The unit line-of-sight vector is formed by multiplying by the reciprocal
// of the norm. Towards (0, 3, 4), norm exactly 5, its second component is
// 3 * (1 / 5) = 0.6000000000000001, one unit above 3 / 5, and a velocity
// along y reads exactly that component as the range rate.
TEST(DopplerDifference, UnitVectorMultipliesByTheReciprocalNorm) {
  const double c = 299792458.0;
  const double f = 1.0;
  const EcefPoint p{10.0, 20.0, 30.0};
  const SatState a{10.0, 20.0, 40.0, 0.0, 0.0, 0.0};
  const SatState b{10.0, 23.0, 34.0, 0.0, 1.0, 0.0};
  const double rateB = 3.0 * (1.0 / 5.0);
  ASSERT_NE(Bits(rateB), Bits(3.0 / 5.0));
  const double expected = rateB * f / c - 0.0 * f / c;
  ASSERT_NE(Bits(expected), Bits((3.0 / 5.0) * f / c));
  EXPECT_EQ(Bits(DopplerDifference(p, a, b, f)), Bits(expected));
}

TEST(DopplerDifference, ExchangingTheSatellitesNegatesExactly) {
  for (const Scene& s : kScenes) {
    for (double f : {1.0, 1.5e9, 1.2e10}) {
      const double forward = DopplerDifference(s.p, s.a, s.b, f);
      const double backward = DopplerDifference(s.p, s.b, s.a, f);
      ASSERT_NE(forward, 0.0);
      EXPECT_EQ(Bits(backward), Bits(-forward)) << f;
    }
  }
}

// Each term is scaled by f before the division and the subtraction, and
// doubling is exact, so doubling f doubles the result bit for bit.
TEST(DopplerDifference, DoublingTheFrequencyDoublesExactly) {
  for (const Scene& s : kScenes) {
    for (double f : {1.0, 3.3e8, 1.5e9, 1.2e10, 123456789.123}) {
      const double once = DopplerDifference(s.p, s.a, s.b, f);
      EXPECT_EQ(Bits(DopplerDifference(s.p, s.a, s.b, 2.0 * f)), Bits(2.0 * once)) << f;
    }
  }
}

// The physical meaning: f / c times the rate of change of the range
// difference as both satellites move along their velocities. A central
// difference over +-0.01 s approximates that rate to about 1e-5 m/s here.
TEST(DopplerDifference, IsTheRateOfChangeOfTheRangeDifferenceTimesFOverC) {
  const double f = 1.5e9;
  const double dt = 0.01;
  for (const Scene& s : kScenes) {
    auto at = [&](const SatState& sat, double t) {
      return EcefPoint{sat.x + sat.vx * t, sat.y + sat.vy * t, sat.z + sat.vz * t};
    };
    const double rate = (RangeDifference(s.p, at(s.a, dt), at(s.b, dt)) -
                         RangeDifference(s.p, at(s.a, -dt), at(s.b, -dt))) /
                        (2.0 * dt);
    const double doppler = DopplerDifference(s.p, s.a, s.b, f);
    EXPECT_GT(std::fabs(doppler), 1.0);
    EXPECT_NEAR(doppler, rate * f / 299792458.0, 1e-3);
  }
}

TEST(DopplerDifference, PointAtASatelliteIsNaN) {
  for (const Scene& s : kScenes) {
    EXPECT_TRUE(std::isnan(DopplerDifference(PositionOf(s.a), s.a, s.b, 1.5e9)));
    EXPECT_TRUE(std::isnan(DopplerDifference(PositionOf(s.b), s.a, s.b, 1.5e9)));
    EXPECT_TRUE(std::isfinite(RangeDifference(PositionOf(s.a), PositionOf(s.a), PositionOf(s.b))));
    EXPECT_TRUE(std::isfinite(RangeDifference(PositionOf(s.b), PositionOf(s.a), PositionOf(s.b))));
  }
}

}  // namespace
}  // namespace tuka
