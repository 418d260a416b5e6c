// The first-order error of a fix: the derivatives against central
// differences of the model, and the predicted ellipse's scale and its
// cancellation by a nearby reference station.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "error/circular_error.h"
#include "error/error_ellipse.h"
#include "error/predicted_error.h"
#include "geodetic_conversion.h"
#include "model/fix_jacobian.h"
#include "model/fix_model.h"
#include "model/local_frame.h"
#include "model/simulate.h"
#include "scenario/scenario_satellites.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

struct DerivativeCase {
  const char* name;
  Scenario scenario;
  // The point where the derivatives are taken; it need not be the scenario's truth.
  GeoPoint at;
};

// Both setups are covered, each at its truth and at a displaced point, so a derivative that is
// right only where the model reproduces the measurements still fails.
std::vector<DerivativeCase> DerivativeCases() {
  const Scenario two = Simulate(AcrossTheAntimeridian());
  const Scenario one = Simulate(LowSatelliteThreeEpochs());
  return {{"two satellites at the truth", two, *two.truth},
          {"two satellites 3 degrees off, 2 km up", two, GeoPoint{-172.0, 17.0, 2000.0}},
          {"one satellite at the truth", one, *one.truth},
          {"one satellite 2 degrees off", one, GeoPoint{113.0, 27.0, 0.0}}};
}

// Largest difference of two rows, relative to the larger of the rows.
double RowMismatch(const double* analytic, const double* numeric, int n) {
  // The scale is the largest magnitude in either row: {2, 0, 0} against {2, 0, 1e-6} gives 1e-6 /
  // 2 = 5e-7. Small entries are thus judged against their row's largest, not against themselves.
  double scale = 0.0, worst = 0.0;
  for (int i = 0; i < n; ++i) {
    scale = std::max({scale, std::fabs(analytic[i]), std::fabs(numeric[i])});
    worst = std::max(worst, std::fabs(analytic[i] - numeric[i]));
  }
  // Two rows of zeros have no scale; returning the plain difference, 0, avoids dividing by zero.
  return scale > 0.0 ? worst / scale : worst;
}

TEST(FixJacobian, MatchesCentralDifferencesOfTheModel) {
  for (const DerivativeCase& c : DerivativeCases()) {
    const tuka::EcefPoint p = tuka::GeodeticToEcef(c.at);
    const Matrix3 j = FixJacobian(c.scenario, p);
    // A central difference's truncation error grows with the square of the step and its rounding
    // error with the inverse, so a much larger or smaller step could miss the 1e-6 bound below.
    const double step = 10.0;  // m
    Matrix3 numeric{};
    for (int axis = 0; axis < 3; ++axis) {
      tuka::EcefPoint plus = p, minus = p;
      (&plus.x)[axis] += step;
      (&minus.x)[axis] -= step;
      const auto hp = FixModelValues(c.scenario, plus);
      const auto hm = FixModelValues(c.scenario, minus);
      // Stored row by row, as the comparison below reads it: entry 3 * row + axis is the change of
      // that row's value per metre along the axis.
      for (int row = 0; row < 3; ++row) numeric[3 * row + axis] = (hp[row] - hm[row]) / (2 * step);
    }
    // Each row gets its own scale; under a common one, an error in a row of small derivatives
    // would vanish beside a row of large ones.
    for (int row = 0; row < 3; ++row) {
      EXPECT_LT(RowMismatch(&j[3 * row], &numeric[3 * row], 3), 1e-6) << c.name << ", row " << row;
    }
  }
}

TEST(EphemerisSensitivity, MatchesCentralDifferencesOfTheModel) {
  for (const DerivativeCase& c : DerivativeCases()) {
    const tuka::EcefPoint p = tuka::GeodeticToEcef(c.at);
    const std::vector<StateSensitivity> s = EphemerisSensitivity(c.scenario, p);
    // The loop below indexes s by satellite, so a wrong count has to stop the test here.
    ASSERT_EQ(static_cast<int>(s.size()), SatelliteCount(c.scenario.setup));
    for (int k = 0; k < SatelliteCount(c.scenario.setup); ++k) {
      double numeric[2][6];
      for (int i = 0; i < 6; ++i) {
        const double step = i < 3 ? 10.0 : 0.01;  // m, m/s
        // Fresh copies for each component, so exactly one of the satellite's six numbers differs
        // from the case's scenario.
        Scenario plus = c.scenario, minus = c.scenario;
        (&SatelliteState(plus, k).x)[i] += step;
        (&SatelliteState(minus, k).x)[i] -= step;
        const auto hp = FixModelValues(plus, p);
        const auto hm = FixModelValues(minus, p);
        for (int row = 0; row < 2; ++row) numeric[row][i] = (hp[row] - hm[row]) / (2 * step);
        // The ellipsoid row does not see the satellites.
        EXPECT_EQ(hp[2], hm[2]);
      }
      for (int row = 0; row < 2; ++row) {
        // Position and velocity columns differ in scale by orders of
        // magnitude: each is compared on its own.
        EXPECT_LT(RowMismatch(&s[k].rows[row][0], &numeric[row][0], 3), 1e-6)
            << c.name << ", state " << k << ", row " << row << ", position";
        EXPECT_LT(RowMismatch(&s[k].rows[row][3], &numeric[row][3], 3), 1e-6)
            << c.name << ", state " << k << ", row " << row << ", velocity";
      }
    }
  }
}

// Multiplies the six deviations by f; whatever else the settings hold keeps its value from n.
NoiseSettings Scaled(const NoiseSettings& n, double f) {
  NoiseSettings s = n;
  s.tdoa *= f;
  s.fdoa *= f;
  s.tdoaRef *= f;
  s.fdoaRef *= f;
  s.position *= f;
  s.velocity *= f;
  return s;
}

// The first-order covariance is linear in the variances: deviations times f give f * f times the
// covariance, so lengths scale by f and the orientation stays. At f = 0.1 the covariance falls to
// a hundredth and the axes to a tenth.
TEST(PredictedError, ShrinksByTheFactorOfAllDeviations) {
  const NoiseSettings all{2e-7, 0.01, 1, 1e-7, 0.005, 50.0, 0.02};
  for (const Scenario& s :
       {Simulate(AcrossTheAntimeridian()), Simulate(LowSatelliteThreeEpochs())}) {
    const PredictedError full = PredictError(s, all, *s.truth);
    // The ratios below divide by the full ellipse's axes, so a degenerate ellipse stops the test.
    ASSERT_GT(full.sigma.semiMinor, 0.0);
    for (const double factor : {0.5, 0.1, 1.0 / 3.0, 1e-3}) {
      const PredictedError small = PredictError(s, Scaled(all, factor), *s.truth);
      EXPECT_NEAR(small.sigma.semiMajor / full.sigma.semiMajor, factor, 1e-12 * factor);
      EXPECT_NEAR(small.sigma.semiMinor / full.sigma.semiMinor, factor, 1e-12 * factor);
      EXPECT_NEAR(small.sigma.orientation, full.sigma.orientation, 1e-9);
      EXPECT_NEAR(small.cep50 / full.cep50, factor, 1e-9 * factor);
      EXPECT_NEAR(small.cep95 / full.cep95, factor, 1e-9 * factor);
      EXPECT_NEAR(small.rms / full.rms, factor, 1e-12 * factor);
    }
  }
}

// With one carrier for emitter and station, an ephemeris error enters the
// calibrated rows only through how differently the two see it.
TEST(PredictedError, SharedEphemerisErrorsCancelAsTheStationNearsTheEmitter) {
  Scenario base = AcrossTheAntimeridian();
  Two(base).freqRef = Two(base).freqTarget;
  // Only the satellites' position and velocity deviations are non-zero, so the whole ellipse comes
  // from the ephemeris.
  const NoiseSettings ephemeris{0.0, 0.0, 1, 0.0, 0.0, 100.0, 0.01};
  const LocalFrame atTruth = LocalFrameAt(*base.truth);
  double previous = 0.0;
  double far = 0.0;
  for (const double km : {2000.0, 500.0, 100.0, 10.0, 1.0}) {
    Scenario s = base;
    // (0.6, 0.8) has length 1, so the offset is km kilometres long in a fixed direction: 2000 km
    // becomes 1200 km and 1600 km. The next line puts the station back on the ellipsoid.
    Two(s).refStation = GeodeticAt(atTruth, {0.6 * km * 1000.0, 0.8 * km * 1000.0});
    Two(s).refStation.height = 0.0;
    // Simulated only after the station has moved, so the measurements belong to the new geometry.
    const double a = PredictError(Simulate(s), ephemeris, *s.truth).sigma.semiMajor;
    // Zero marks the first distance, which has nothing to be compared with.
    if (previous > 0.0) {
      EXPECT_LT(a, previous) << km << " km";
    }
    if (km == 2000.0) far = a;
    previous = a;
  }
  // The far error must be substantial, or the ratio below would say little. After the loop,
  // previous holds the value at 1 km; an error proportional to the distance would have fallen to 1
  // / 2000 = 5e-4 of the far one.
  EXPECT_GT(far, 100.0);
  EXPECT_LT(previous, 1e-3 * far);
}

// Covariances built from known axes and directions come back as those.
TEST(ErrorEllipse, AxesAndDirectionFromNorthTowardEast) {
  const struct {
    double a, b, degrees;
  } cases[] = {
      {3.0, 1.0, 0.0}, {3.0, 1.0, 30.0}, {5.0, 2.0, 90.0}, {2.0, 0.5, 135.0}, {1.0, 1e-4, 179.0}};
  for (const auto& c : cases) {
    const double t = c.degrees * M_PI / 180.0;
    const double e = std::sin(t), n = std::cos(t);  // the major axis, (east, north)
    // a² u uᵀ + b² v vᵀ with u = (e, n) and v = (n, -e). For axes 3 and 1 at 30 degrees: east
    // variance 2.25 + 0.75 = 3, north variance 6.75 + 0.25 = 7, whose sum is 9 + 1.
    const EastNorthCovariance cov{c.a * c.a * e * e + c.b * c.b * n * n,
                                  (c.a * c.a - c.b * c.b) * e * n,
                                  c.a * c.a * n * n + c.b * c.b * e * e};
    const ErrorEllipse ellipse = EllipseOf(cov);
    EXPECT_NEAR(ellipse.semiMajor, c.a, 1e-12 * c.a) << c.degrees;
    // The tolerance follows the major axis: with b = 1e-4 the minor variance is 1e-8 beside 1, and
    // rounding in the large terms limits how well b can be recovered.
    EXPECT_NEAR(ellipse.semiMinor, c.b, 1e-9 * c.a) << c.degrees;
    EXPECT_NEAR(ellipse.orientation, c.degrees, 1e-9) << c.degrees;
    // The ends of the axes lie on the one-sigma ellipse.
    EXPECT_NEAR(MahalanobisSquared(cov, c.a * e, c.a * n), 1.0, 1e-6) << c.degrees;
    EXPECT_NEAR(MahalanobisSquared(cov, c.b * n, -c.b * e), 1.0, 1e-6) << c.degrees;
  }
}

TEST(CircularError, KnownRadiiOfCircularAndFlatErrors) {
  // For a circular error the probability within r is 1 - exp(-r² / 2), which gives sqrt(-2 ln
  // 0.05) = 2.4477 at 0.95. With a vanishing minor axis the radius is the two-sided normal
  // quantile times the major axis: 2 * 1.95996 = 3.92.
  const struct {
    ErrorEllipse e;
    double p;
    double radius;
  } cases[] = {
      {{1.0, 1.0, 0.0}, 0.5, 1.1774100225154747},  // sqrt(2 ln 2)
      {{1.0, 1.0, 0.0}, 0.95, 2.4477468306808161},
      {{3.0, 0.0, 0.0}, 0.5, 3.0 * 0.6744897501960817},  // one-dimensional median
      {{2.0, 1e-9, 0.0}, 0.95, 2.0 * 1.959963984540054},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CircularErrorRadius(c.e, c.p), c.radius, 1e-6 * c.radius) << c.p;
  }
  // Between the circular radii of its two axes.
  const ErrorEllipse e{2.0, 1.0, 30.0};
  const double r = CircularErrorRadius(e, 0.5);
  EXPECT_GT(r, 1.1774100225154747);
  EXPECT_LT(r, 2.0 * 1.1774100225154747);
  // The round trip: the probability inside the radius found for 0.5 must be 0.5 again, which also
  // tests an ellipse with no closed-form radius.
  EXPECT_NEAR(ProbabilityWithin(e, r), 0.5, 1e-9);
}

}  // namespace
}  // namespace tuka_tool
