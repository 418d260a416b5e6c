// The three line exports end to end: the window they write, the samples they
// return for geometries whose line is known, and the symmetries that must
// hold bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "bit_pattern.h"
#include "geodetic_conversion.h"
#include "measurement_models.h"
#include "satellite_above.h"
#include "test_constants.h"

namespace {

using tuka::DopplerDifference;
using tuka::GeodeticToEcef;
using tuka::LIGHT_SPEED;
using tuka::RangeDifference;

tuka::EcefPoint OnGround(double lon, double lat) { return GeodeticToEcef(GeoPoint{lon, lat, 0.0}); }

// One traced line, released with freeBuff when it goes out of scope.
struct Line {
  SearchBox box{};
  LinePoint* points = nullptr;
  std::int32_t count = -1;

  Line() = default;
  explicit Line(const SearchBox& entry) : box(entry) {}
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  ~Line() { freeBuff(points); }
};

// The latitudes a window of the given step scans: a running sum from latMin
// while at most latMax.
std::vector<double> ScannedLatitudes(const SearchBox& box, double step) {
  std::vector<double> lats;
  for (double lat = box.latMin; lat <= box.latMax; lat = lat + step) {
    lats.push_back(lat);
  }
  return lats;
}

// Two lines are the same when box, count and every sample agree bit for bit.
void ExpectBitIdentical(const Line& a, const Line& b) {
  EXPECT_EQ(Bits(a.box.latMin), Bits(b.box.latMin));
  EXPECT_EQ(Bits(a.box.latMax), Bits(b.box.latMax));
  EXPECT_EQ(Bits(a.box.lonMin), Bits(b.box.lonMin));
  EXPECT_EQ(Bits(a.box.lonMax), Bits(b.box.lonMax));
  ASSERT_EQ(a.count, b.count);
  for (std::int32_t i = 0; i < a.count; ++i) {
    EXPECT_EQ(Bits(a.points[i].lat), Bits(b.points[i].lat)) << "sample " << i;
    EXPECT_EQ(Bits(a.points[i].lon1), Bits(b.points[i].lon1)) << "sample " << i;
    EXPECT_EQ(Bits(a.points[i].lon2), Bits(b.points[i].lon2)) << "sample " << i;
  }
}

// The sample at exactly `lat`, or null.
const LinePoint* SampleAt(const Line& line, double lat) {
  for (std::int32_t i = 0; i < line.count; ++i) {
    if (line.points[i].lat == lat) {
      return &line.points[i];
    }
  }
  return nullptr;
}

// Every scanned latitude holds a sample with lon1 = lonMin and
// lon2 = lonMin + step: what a residual of exactly 0 everywhere gives.
void ExpectZeroResidualEverywhere(const Line& line, double step, std::size_t latitudes) {
  const std::vector<double> lats = ScannedLatitudes(line.box, step);
  ASSERT_EQ(lats.size(), latitudes);
  ASSERT_EQ(line.count, static_cast<std::int32_t>(latitudes));
  for (std::int32_t i = 0; i < line.count; ++i) {
    ASSERT_EQ(line.points[i].lat, lats[i]) << "sample " << i;
    ASSERT_EQ(line.points[i].lon1, line.box.lonMin) << "sample " << i;
    ASSERT_EQ(line.points[i].lon2, line.box.lonMin + step) << "sample " << i;
  }
}

void ExpectEmpty(const Line& line) {
  EXPECT_EQ(line.count, 0);
  EXPECT_EQ(line.points, nullptr);
}

// A pair of geostationary satellites above (100, 0) and (110, 0), exactly on
// the equatorial plane, with small drift velocities of inclined orbits.
const SatState kGeoWest = SatelliteAbove(100.0, 0.0, kGeostationaryHeight, 1.5, -2.0, 120.0);
const SatState kGeoEast = SatelliteAbove(110.0, 0.0, kGeostationaryHeight, -0.5, 3.0, -85.0);
const GeoPoint kStation{103.4, 18.2, 35.0};

void Scx(Line& line, const SatState& sat1, const SatState& sat2, const GeoPoint& station,
         double tdoaTarget, double tdoaRef) {
  TwoStar_SCX(&sat1, &sat2, &station, &line.box, tdoaTarget, tdoaRef, &line.points, &line.count);
}

void Pcx(Line& line, const SatState& sat1, const SatState& sat2, const GeoPoint& station,
         double fdoaTarget, double fdoaRef, double freqTarget, double freqRef) {
  TwoStar_PCX(&sat1, &sat2, &station, &line.box, fdoaTarget, fdoaRef, freqTarget, freqRef,
              &line.points, &line.count);
}

void Single(Line& line, const SatState& satA, const SatState& satB, double fdoa, double freq) {
  SingleStar_PCX(&satA, &satB, &line.box, fdoa, freq, &line.points, &line.count);
}

// --- The window ------------------------------------------------------------

TEST(LineExportWindow, IsThirtyDegreesAroundTheMeanOfTheSubSatellitePoints) {
  Line scx, pcx, single;
  Scx(scx, kGeoWest, kGeoEast, kStation, 0.0, 0.0);
  Pcx(pcx, kGeoWest, kGeoEast, kStation, 0.0, 0.0, 1.5e9, 1.6e9);
  Single(single, kGeoWest, kGeoEast, 0.0, 1.5e9);
  for (const Line* line : {&scx, &pcx, &single}) {
    // The satellites lie exactly on the equatorial plane.
    EXPECT_EQ(line->box.latMin, -30.0);
    EXPECT_EQ(line->box.latMax, 30.0);
    EXPECT_NEAR(line->box.lonMin, 75.0, 1e-9);
    EXPECT_NEAR(line->box.lonMax, 135.0, 1e-9);
  }
  // All three compute the window the same way.
  EXPECT_EQ(Bits(scx.box.lonMin), Bits(pcx.box.lonMin));
  EXPECT_EQ(Bits(scx.box.lonMin), Bits(single.box.lonMin));
  EXPECT_EQ(Bits(scx.box.lonMax), Bits(single.box.lonMax));
}

// The longitudes are averaged as they are: across the antimeridian the
// window lands around 0, not around 180.
TEST(LineExportWindow, IsNotWrappedAcrossTheAntimeridian) {
  const SatState east = SatelliteAbove(170.0, 0.0, kGeostationaryHeight);
  const SatState west = SatelliteAbove(-170.0, 0.0, kGeostationaryHeight);
  Line scx, single;
  Scx(scx, east, west, kStation, 0.0, 0.0);
  Single(single, east, west, 0.0, 1e9);
  for (const Line* line : {&scx, &single}) {
    EXPECT_NEAR(line->box.lonMin, -30.0, 1e-9);
    EXPECT_NEAR(line->box.lonMax, 30.0, 1e-9);
  }
}

// Satellites at latitude 75 give latMax 105. The latitudes beyond the pole
// are scanned as they are: GeodeticToEcef places those candidates on the far
// side of the pole. Two satellites symmetric about the meridian 10 have as
// their zero time-difference line the plane through the axis and that
// meridian, which contains the far side too, so the line goes on past 90.
TEST(LineExportWindow, ReachesBeyondThePoleUnclampedAndIsScannedThere) {
  const SatState sat1 = SatelliteAbove(0.0, 75.0, kGeostationaryHeight);
  const SatState sat2 = SatelliteAbove(20.0, 75.0, kGeostationaryHeight);
  Line line;
  Scx(line, sat1, sat2, GeoPoint{10.0, 50.0, 0.0}, 2e-3, 2e-3);
  EXPECT_NEAR(line.box.latMin, 45.0, 1e-9);
  EXPECT_NEAR(line.box.latMax, 105.0, 1e-9);
  int beyondPole = 0;
  for (std::int32_t i = 0; i < line.count; ++i) {
    const LinePoint& sample = line.points[i];
    if (std::abs(sample.lat - 90.0) < 1.0) {
      continue;  // near the pole every longitude is nearly the same point
    }
    EXPECT_NEAR(sample.lon1, 10.0, 0.1 / 64 + 1e-6) << "lat " << sample.lat;
    beyondPole += sample.lat > 91.0 ? 1 : 0;
  }
  EXPECT_GT(beyondPole, 130);
}

TEST(LineExportWindow, WhatTheBoxHoldsOnEntryHasNoEffect) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tdoaTarget = RangeDifference(OnGround(106.0, 7.0), tuka::PositionOf(kGeoWest),
                                            tuka::PositionOf(kGeoEast)) /
                            LIGHT_SPEED;
  for (const SearchBox entry : {SearchBox{nan, nan, nan, nan}, SearchBox{1e300, -1e300, 5.0, -5.0},
                                SearchBox{-90.0, 90.0, -180.0, 180.0}}) {
    Line cleanScx, shiftedScx(entry);
    Scx(cleanScx, kGeoWest, kGeoEast, kStation, tdoaTarget, 1e-4);
    Scx(shiftedScx, kGeoWest, kGeoEast, kStation, tdoaTarget, 1e-4);
    ExpectBitIdentical(cleanScx, shiftedScx);

    Line cleanPcx, pcx(entry);
    Pcx(cleanPcx, kGeoWest, kGeoEast, kStation, 0.7, 0.2, 1.5e9, 1.6e9);
    Pcx(pcx, kGeoWest, kGeoEast, kStation, 0.7, 0.2, 1.5e9, 1.6e9);
    ExpectBitIdentical(cleanPcx, pcx);

    Line cleanSingle, single(entry);
    Single(cleanSingle, kGeoWest, kGeoEast, -3.0, 1.5e9);
    Single(single, kGeoWest, kGeoEast, -3.0, 1.5e9);
    ExpectBitIdentical(cleanSingle, single);
  }
}

// --- Lines known in closed form ---------------------------------------------

// Equal satellites and equal time differences make the residual exactly 0
// everywhere: every latitude holds lonMin and lonMin + 0.1, no bisection.
TEST(LineExportTimeDifference, EqualSatellitesAndEqualDifferencesFillEveryLatitude) {
  Line line;
  Scx(line, kGeoWest, kGeoWest, kStation, 0.0125, 0.0125);
  EXPECT_EQ(line.box.latMin, -30.0);
  ExpectZeroResidualEverywhere(line, 0.1, 600);
}

// Two satellites on the equatorial plane at the same distance, symmetric
// about the meridian 105, with the station on that meridian and equal time
// differences: within the window the line is that meridian, crossed once at
// every latitude.
TEST(LineExportTimeDifference, TheSymmetricPairTracesTheMeridianBetweenThem) {
  Line line;
  Scx(line, kGeoWest, kGeoEast, GeoPoint{105.0, 20.0, 0.0}, 3.5e-3, 3.5e-3);
  const std::vector<double> lats = ScannedLatitudes(line.box, 0.1);
  ASSERT_EQ(lats.size(), 600u);
  ASSERT_EQ(line.count, 600);
  for (std::int32_t i = 0; i < line.count; ++i) {
    ASSERT_EQ(line.points[i].lat, lats[i]);
    EXPECT_NEAR(line.points[i].lon1, 105.0, 0.002) << "lat " << lats[i];
    EXPECT_EQ(line.points[i].lon2, -1.0) << "lat " << lats[i];
  }
}

// The range difference never exceeds the distance between the satellites,
// about 7300 km here, far less than one light-second.
TEST(LineExportTimeDifference, ADifferenceOfOneSecondGivesTheEmptyLineWithTheBoxWritten) {
  Line reference;
  Scx(reference, kGeoWest, kGeoEast, kStation, 0.0, 0.0);
  const SearchBox poison{7.5, 7.5, 7.5, 7.5};
  Line line(poison);
  Scx(line, kGeoWest, kGeoEast, kStation, 1.25, 0.25);
  ExpectEmpty(line);
  EXPECT_EQ(Bits(line.box.latMin), Bits(reference.box.latMin));
  EXPECT_EQ(Bits(line.box.latMax), Bits(reference.box.latMax));
  EXPECT_EQ(Bits(line.box.lonMin), Bits(reference.box.lonMin));
  EXPECT_EQ(Bits(line.box.lonMax), Bits(reference.box.lonMax));
}

// A window whose running sum of latitudes stays at or below latMax after 600
// steps is scanned at 601 latitudes (201 at 0.3), the most a line can hold.
TEST(LineExportTimeDifference, AWindowOfSixHundredAndOneLatitudesFillsToTheLimit) {
  const SatState sat = SatelliteAbove(105.0, 47.33, kGeostationaryHeight);
  Line scx, pcx, single;
  Scx(scx, sat, sat, kStation, 0.0, 0.0);
  ExpectZeroResidualEverywhere(scx, 0.1, 601);
  Pcx(pcx, sat, sat, kStation, 2.0, 2.0, 1.5e9, 1.6e9);
  ExpectZeroResidualEverywhere(pcx, 0.3, 201);
  Single(single, sat, sat, 0.0, 1.5e9);
  ExpectZeroResidualEverywhere(single, 0.3, 201);
}

// Degenerate Doppler geometries where DopplerDifference is exactly 0 at every
// point: the line is everywhere when the measured difference is 0 and
// nowhere otherwise.
struct FlatDopplerCase {
  std::string name;
  bool twoStar;
  SatState first;
  SatState second;
  double fdoaTarget;  // fdoa for the single-satellite line
  double fdoaRef;
  double freqTarget;  // freq for the single-satellite line
  double freqRef;
  bool everywhere;
};

std::ostream& operator<<(std::ostream& out, const FlatDopplerCase& c) { return out << c.name; }

class LineExportFlatDoppler : public ::testing::TestWithParam<FlatDopplerCase> {};

TEST_P(LineExportFlatDoppler, IsEverywhereOrNowhere) {
  const FlatDopplerCase c = GetParam();
  Line line;
  if (c.twoStar) {
    Pcx(line, c.first, c.second, kStation, c.fdoaTarget, c.fdoaRef, c.freqTarget, c.freqRef);
  } else {
    Single(line, c.first, c.second, c.fdoaTarget, c.freqTarget);
  }
  EXPECT_EQ(line.box.latMin, -30.0);
  if (c.everywhere) {
    ExpectZeroResidualEverywhere(line, 0.3, 200);
  } else {
    ExpectEmpty(line);
  }
}

const SatState kWestAtRest = SatelliteAbove(100.0, 0.0, kGeostationaryHeight);
const SatState kEastAtRest = SatelliteAbove(110.0, 0.0, kGeostationaryHeight);

INSTANTIATE_TEST_SUITE_P(
    LineExport, LineExportFlatDoppler,
    ::testing::Values(FlatDopplerCase{"SingleAtRest", false, kWestAtRest, kEastAtRest, 0.0, 0.0,
                                      1.5e9, 0.0, true},
                      FlatDopplerCase{"SingleAtRestNonzeroFdoa", false, kWestAtRest, kEastAtRest,
                                      5.0, 0.0, 1.5e9, 0.0, false},
                      FlatDopplerCase{"SingleZeroCarrier", false, kGeoWest, kGeoEast, 0.0, 0.0, 0.0,
                                      0.0, true},
                      FlatDopplerCase{"SingleZeroCarrierNonzeroFdoa", false, kGeoWest, kGeoEast,
                                      1e-3, 0.0, 0.0, 0.0, false},
                      FlatDopplerCase{"TwoStarZeroCarriers", true, kGeoWest, kGeoEast, 123.5, 123.5,
                                      0.0, 0.0, true},
                      FlatDopplerCase{"TwoStarZeroCarriersUnequalFdoa", true, kGeoWest, kGeoEast,
                                      123.5, 123.0, 0.0, 0.0, false},
                      FlatDopplerCase{"TwoStarAtRest", true, kWestAtRest, kEastAtRest, -4.0, -4.0,
                                      1.5e9, 1.6e9, true},
                      FlatDopplerCase{"TwoStarAtRestUnequalFdoa", true, kWestAtRest, kEastAtRest,
                                      -4.0, 4.0, 1.5e9, 1.6e9, false}),
    [](const ::testing::TestParamInfo<FlatDopplerCase>& info) { return info.param.name; });

// --- A point placed on the line comes back ------------------------------------

// A point at height 0 on one of the scanned latitudes, with the measurement
// set to the model's own value there, must come back in the sample of that
// latitude within s/64 of its longitude.
struct PointCase {
  double lon;
  int latIndex;  // which scanned latitude, counted from latMin
};

void ExpectPointComesBack(const Line& line, double lat, double lon, double step) {
  ASSERT_GT(line.count, 0);
  EXPECT_LE(line.count, step == 0.1 ? 601 : 201);
  const LinePoint* sample = SampleAt(line, lat);
  ASSERT_NE(sample, nullptr) << "no sample at lat " << lat;
  const double nearest = std::min(std::abs(sample->lon1 - lon),
                                  sample->lon2 == -1.0 ? 1e9 : std::abs(sample->lon2 - lon));
  EXPECT_LE(nearest, step / 64 + 1e-9) << "lat " << lat << ": lon1 " << sample->lon1 << ", lon2 "
                                       << sample->lon2 << ", point " << lon;
}

std::ostream& operator<<(std::ostream& out, const PointCase& c) {
  return out << "lon " << c.lon << ", latitude index " << c.latIndex;
}

class LineExportPointOnLine : public ::testing::TestWithParam<PointCase> {};

TEST_P(LineExportPointOnLine, TwoStarFrequencyDifference) {
  const PointCase c = GetParam();
  const double freqTarget = 1.5e9;
  const double freqRef = 1.6e9;
  Line window;
  Pcx(window, kGeoWest, kGeoEast, kStation, 0.0, 0.0, freqTarget, freqRef);
  const double lat = ScannedLatitudes(window.box, 0.3).at(c.latIndex);
  const double fdoaTarget = DopplerDifference(OnGround(c.lon, lat), kGeoWest, kGeoEast, freqTarget);
  const double fdoaRef = DopplerDifference(GeodeticToEcef(kStation), kGeoWest, kGeoEast, freqRef);
  Line line;
  Pcx(line, kGeoWest, kGeoEast, kStation, fdoaTarget, fdoaRef, freqTarget, freqRef);
  ExpectPointComesBack(line, lat, c.lon, 0.3);
}

TEST_P(LineExportPointOnLine, SingleSatelliteFrequencyDifference) {
  const PointCase c = GetParam();
  // One inclined geosynchronous satellite observed ten minutes apart.
  const SatState epochA = SatelliteAbove(104.0, 0.0, kGeostationaryHeight, 2.0, -1.0, 160.0);
  const SatState epochB = SatelliteAbove(104.01, 0.09, kGeostationaryHeight, 1.8, -1.1, 158.0);
  const double freq = 1.5e9;
  Line window;
  Single(window, epochA, epochB, 0.0, freq);
  const double lat = ScannedLatitudes(window.box, 0.3).at(c.latIndex);
  const double fdoa = DopplerDifference(OnGround(c.lon, lat), epochA, epochB, freq);
  Line line;
  Single(line, epochA, epochB, fdoa, freq);
  ExpectPointComesBack(line, lat, c.lon, 0.3);
}

TEST_P(LineExportPointOnLine, TwoStarTimeDifference) {
  const PointCase c = GetParam();
  Line window;
  Scx(window, kGeoWest, kGeoEast, kStation, 0.0, 0.0);
  const double lat = ScannedLatitudes(window.box, 0.1).at(c.latIndex * 3);
  const tuka::EcefPoint sat1 = tuka::PositionOf(kGeoWest);
  const tuka::EcefPoint sat2 = tuka::PositionOf(kGeoEast);
  const double tdoaTarget = RangeDifference(OnGround(c.lon, lat), sat1, sat2) / LIGHT_SPEED;
  const double tdoaRef = RangeDifference(GeodeticToEcef(kStation), sat1, sat2) / LIGHT_SPEED;
  Line line;
  Scx(line, kGeoWest, kGeoEast, kStation, tdoaTarget, tdoaRef);
  // The division by the speed of light and the multiplication back cost a
  // few units in the last place of K, a few nanometres: far below s/64.
  ExpectPointComesBack(line, lat, c.lon, 0.1);
}

INSTANTIATE_TEST_SUITE_P(LineExport, LineExportPointOnLine,
                         ::testing::Values(PointCase{81.37, 20}, PointCase{104.2, 100},
                                           PointCase{97.71, 133}, PointCase{126.05, 170}));

// --- Exchanging the two state vectors ----------------------------------------

// Exchanging the state vectors and negating the measured differences negates
// every residual exactly, so window and line must agree bit for bit.
TEST(LineExportSymmetry, ExchangingTheSatellitesAndNegatingTheDifferencesChangesNoBit) {
  const SatState sat1 = SatelliteAbove(98.7, 1.3, kGeostationaryHeight, 120.2, -80.7, 30.5);
  const SatState sat2 = SatelliteAbove(111.2, -0.8, kGeostationaryHeight, -60.4, 150.9, -43.1);
  const tuka::EcefPoint emitter = OnGround(107.1, 9.6);
  const tuka::EcefPoint station = GeodeticToEcef(kStation);

  const double tdoaTarget =
      RangeDifference(emitter, tuka::PositionOf(sat1), tuka::PositionOf(sat2)) / LIGHT_SPEED + 3e-7;
  const double tdoaRef =
      RangeDifference(station, tuka::PositionOf(sat1), tuka::PositionOf(sat2)) / LIGHT_SPEED + 3e-7;
  Line scx, scxSwapped;
  Scx(scx, sat1, sat2, kStation, tdoaTarget, tdoaRef);
  Scx(scxSwapped, sat2, sat1, kStation, -tdoaTarget, -tdoaRef);
  EXPECT_GT(scx.count, 100);
  ExpectBitIdentical(scx, scxSwapped);

  const double fdoaTarget = DopplerDifference(emitter, sat1, sat2, 1.5e9) + 0.125;
  const double fdoaRef = DopplerDifference(station, sat1, sat2, 1.6e9) + 0.125;
  Line pcx, pcxSwapped;
  Pcx(pcx, sat1, sat2, kStation, fdoaTarget, fdoaRef, 1.5e9, 1.6e9);
  Pcx(pcxSwapped, sat2, sat1, kStation, -fdoaTarget, -fdoaRef, 1.5e9, 1.6e9);
  EXPECT_GT(pcx.count, 30);
  ExpectBitIdentical(pcx, pcxSwapped);

  Line single, singleSwapped;
  Single(single, sat1, sat2, fdoaTarget, 1.5e9);
  Single(singleSwapped, sat2, sat1, -fdoaTarget, 1.5e9);
  EXPECT_GT(single.count, 30);
  ExpectBitIdentical(single, singleSwapped);
}

}  // namespace
