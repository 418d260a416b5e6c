// The C examples' own forward model (examples/host_model.c, written against
// the public header alone) against the library's: a host that simulates
// with it must hand the fixes the measurements the library's model gives,
// or its emitter would not solve them.
#include <gtest/gtest.h>

#include "DLL_TUKA.h"
#include "fix_scenarios.h"
#include "forward_model.h"

// In a namespace of its own, as its record names are the tests' too; the
// public header is already included, so it is not declared twice.
namespace host {
extern "C" {
#include "host_model.h"
}
}  // namespace host

namespace {

// Different but equivalent arithmetic: a few ulp of ranges of 4e7 m, and of
// Doppler terms of up to 1e5 Hz.
constexpr double kTdoaTolerance_s = 1e-14;
constexpr double kFdoaTolerance_hz = 1e-8;

host::Vec3 HostPosition(const GeoPoint& p) { return host::to_cartesian(p.lon, p.lat, p.height); }

TEST(HostModel, TwoSatelliteMeasurementsAreTheLibrarysAtTheExampleEmitter) {
  const host::TwoStarScenario pair = host::geostationary_pair();
  const tuka::StationDifferences station =
      tuka::ModelStationDifferences(pair.sat1, pair.sat2, pair.reference, pair.freq_ref);
  EXPECT_NEAR(pair.tdoa_ref, station.tdoaRef_s, kTdoaTolerance_s);
  EXPECT_NEAR(pair.fdoa_ref, station.fdoaRef_hz, kFdoaTolerance_hz);
  const tuka::TwoStarDifferences target = tuka::PredictTwoStarDifferences(
      pair.emitter, pair.sat1, pair.sat2, pair.reference, pair.tdoa_ref, pair.fdoa_ref,
      pair.freq_target, pair.freq_ref);
  EXPECT_NEAR(pair.tdoa_target, target.tdoaTarget_s, kTdoaTolerance_s);
  EXPECT_NEAR(pair.fdoa_target, target.fdoaTarget_hz, kFdoaTolerance_hz);
}

// Emitters across the satellites' view, at and above the ellipsoid.
const GeoPoint kEmitters[] = {{104.0, 22.0, 0.0},   {60.0, -50.0, 0.0},  {170.0, 70.0, 0.0},
                              {112.0, 0.0, 4500.0}, {-170.0, 10.0, 0.0}, {115.0, 25.0, 0.0}};

TEST(HostModel, OneSatelliteFrequencyDifferencesAreTheLibrarys) {
  const SingleStarScenario s = LowOrbitThreeEpochs();
  for (const GeoPoint& emitter : kEmitters) {
    SCOPED_TRACE(testing::Message() << emitter.lon << ", " << emitter.lat);
    const tuka::SingleStarDifferences library =
        tuka::PredictSingleStarDifferences(emitter, s.s0, s.s1, s.s2, s.freq);
    EXPECT_NEAR(host::doppler_difference(HostPosition(emitter), &s.s0, &s.s1, s.freq),
                library.fdoa01_hz, kFdoaTolerance_hz);
    EXPECT_NEAR(host::doppler_difference(HostPosition(emitter), &s.s0, &s.s2, s.freq),
                library.fdoa02_hz, kFdoaTolerance_hz);
  }
}

TEST(HostModel, TwoSatelliteMeasurementsAreTheLibrarysAcrossTheView) {
  const host::TwoStarScenario pair = host::geostationary_pair();
  for (const GeoPoint& emitter : kEmitters) {
    SCOPED_TRACE(testing::Message() << emitter.lon << ", " << emitter.lat);
    double tdoa = 0.0;
    double fdoa = 0.0;
    host::observe(HostPosition(emitter), &pair.sat1, &pair.sat2, pair.freq_target, &tdoa, &fdoa);
    const tuka::TwoStarDifferences library = tuka::PredictTwoStarDifferences(
        emitter, pair.sat1, pair.sat2, pair.reference, pair.tdoa_ref, pair.fdoa_ref,
        pair.freq_target, pair.freq_ref);
    EXPECT_NEAR(tdoa, library.tdoaTarget_s, kTdoaTolerance_s);
    EXPECT_NEAR(fdoa, library.fdoaTarget_hz, kFdoaTolerance_hz);
  }
}

}  // namespace
