// Hostile input to the line exports: non-finite, huge, subnormal and signed
// zero values in every field, and degenerate geometries. Whatever comes in,
// each export must end, write its window, and hand over a valid line.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "bit_pattern.h"
#include "candidate_fields.h"
#include "forward_model.h"
#include "geodetic_conversion.h"
#include "satellite_above.h"
#include "test_constants.h"

namespace {

constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();

// A value no window can take; the box is filled with it before each call.
constexpr double kSentinel = -123456.789;

// Everything the three line exports read. The single-satellite line takes
// sat1 and sat2 as its two epochs, fdoaTarget as its difference and
// freqTarget as its carrier.
struct Inputs {
  SatState sat1;
  SatState sat2;
  GeoPoint station;
  double tdoaTarget;
  double tdoaRef;
  double fdoaTarget;
  double fdoaRef;
  double freqTarget;
  double freqRef;
};

// Two inclined geostationary satellites with measurements taken at one
// emitter, so that every export traces a real line for the unaltered input.
Inputs BaseInputs() {
  Inputs in;
  in.sat1 = SatelliteAbove(98.7, 1.3, kGeostationaryHeight, 120.2, -80.7, 30.5);
  in.sat2 = SatelliteAbove(111.2, -0.8, kGeostationaryHeight, -60.4, 150.9, -43.1);
  in.station = GeoPoint{103.4, 18.2, 35.0};
  in.freqTarget = 1.5e9;
  in.freqRef = 1.6e9;
  const tuka::StationDifferences station =
      tuka::ModelStationDifferences(in.sat1, in.sat2, in.station, in.freqRef);
  in.tdoaRef = station.tdoaRef_s;
  in.fdoaRef = station.fdoaRef_hz;
  const tuka::TwoStarDifferences target =
      tuka::PredictTwoStarDifferences(GeoPoint{107.1, 9.6, 0.0}, in.sat1, in.sat2, in.station,
                                      in.tdoaRef, in.fdoaRef, in.freqTarget, in.freqRef);
  in.tdoaTarget = target.tdoaTarget_s;
  in.fdoaTarget = target.fdoaTarget_hz;
  return in;
}

struct HostileCase {
  std::string name;
  Inputs inputs;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }

// The same value to the bit, where any two NaNs count as the same.
bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b);
}

// The contract every line export keeps for any input:
// - box holds the window of the two state vectors passed: the means of
//   their sub-satellite latitudes and longitudes, plus and minus 30 (NaN
//   where a sub-satellite point does not exist), and none of the sentinel;
// - count is 0 with a null array, or 1..maxCount with an array;
// - latitudes strictly ascend inside [latMin, latMax], lon1 is a longitude
//   (never the -1 marker), lon2 is -1 or not west of lon1, and every
//   longitude lies from lonMin to at most one step beyond lonMax.
// The array is released here.
void ExpectValidLine(const char* exportName, const SatState& first, const SatState& second,
                     const SearchBox& box, LinePoint* points, std::int32_t count,
                     std::int32_t maxCount, double step) {
  SCOPED_TRACE(exportName);
  const GeoPoint a = tuka::SubSatellitePoint(first);
  const GeoPoint b = tuka::SubSatellitePoint(second);
  const double latMid = (a.lat + b.lat) * 0.5;
  const double lonMid = (a.lon + b.lon) * 0.5;
  EXPECT_TRUE(SameValue(box.latMin, latMid - 30.0)) << "latMin " << box.latMin;
  EXPECT_TRUE(SameValue(box.latMax, latMid + 30.0)) << "latMax " << box.latMax;
  EXPECT_TRUE(SameValue(box.lonMin, lonMid - 30.0)) << "lonMin " << box.lonMin;
  EXPECT_TRUE(SameValue(box.lonMax, lonMid + 30.0)) << "lonMax " << box.lonMax;
  for (const double field : {box.latMin, box.latMax, box.lonMin, box.lonMax}) {
    EXPECT_NE(Bits(field), Bits(kSentinel));
  }

  EXPECT_GE(count, 0);
  EXPECT_LE(count, maxCount);
  EXPECT_EQ(count == 0, points == nullptr) << "count " << count;
  for (std::int32_t i = 0; points != nullptr && i < count; ++i) {
    const LinePoint& p = points[i];
    SCOPED_TRACE("sample " + std::to_string(i));
    EXPECT_GE(p.lat, box.latMin);
    EXPECT_LE(p.lat, box.latMax);
    if (i > 0) {
      EXPECT_GT(p.lat, points[i - 1].lat);
    }
    EXPECT_NE(p.lon1, -1.0);
    EXPECT_GE(p.lon1, box.lonMin);
    EXPECT_LE(p.lon1, box.lonMax + step);
    if (p.lon2 != -1.0) {
      EXPECT_GE(p.lon2, p.lon1);
      EXPECT_LE(p.lon2, box.lonMax + step);
    }
  }
  freeBuff(points);
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EveryLineExportEndsAndHandsOverAValidLine) {
  const Inputs& in = GetParam().inputs;
  const SearchBox poison{kSentinel, kSentinel, kSentinel, kSentinel};
  {
    SearchBox box = poison;
    LinePoint* points = nullptr;
    std::int32_t count = -1;
    TwoStar_SCX(&in.sat1, &in.sat2, &in.station, &box, in.tdoaTarget, in.tdoaRef, &points, &count);
    ExpectValidLine("TwoStar_SCX", in.sat1, in.sat2, box, points, count, 601, 0.1);
  }
  {
    SearchBox box = poison;
    LinePoint* points = nullptr;
    std::int32_t count = -1;
    TwoStar_PCX(&in.sat1, &in.sat2, &in.station, &box, in.fdoaTarget, in.fdoaRef, in.freqTarget,
                in.freqRef, &points, &count);
    ExpectValidLine("TwoStar_PCX", in.sat1, in.sat2, box, points, count, 201, 0.3);
  }
  {
    SearchBox box = poison;
    LinePoint* points = nullptr;
    std::int32_t count = -1;
    SingleStar_PCX(&in.sat1, &in.sat2, &box, in.fdoaTarget, in.freqTarget, &points, &count);
    ExpectValidLine("SingleStar_PCX", in.sat1, in.sat2, box, points, count, 201, 0.3);
  }
}

// A candidate is a position or 999 in all three fields, never a mixture,
// whatever the refinement made of the input.
void ExpectWholeCandidates(const char* exportName, const FixResult& result) {
  SCOPED_TRACE(exportName);
  for (const GeoPoint* c : {&result.fix1, &result.fix2}) {
    const int missing = MissingFields(*c);
    EXPECT_TRUE(missing == 0 || missing == 3) << c->lon << " " << c->lat << " " << c->height;
  }
}

TEST_P(HostileInput, EveryFixExportEndsWithWholeCandidates) {
  const Inputs& in = GetParam().inputs;
  SearchBox box;
  FixResult result;
  TwoStar_DTFO_DW(&in.sat1, &in.sat2, &in.station, &box, in.tdoaTarget, in.fdoaTarget, in.tdoaRef,
                  in.fdoaRef, in.freqTarget, in.freqRef, &result);
  ExpectWholeCandidates("TwoStar_DTFO_DW", result);
  SingleStar_DFO_DW(&in.sat1, &in.sat2, &in.sat1, &box, in.fdoaTarget, in.fdoaRef, in.freqTarget,
                    &result);
  ExpectWholeCandidates("SingleStar_DFO_DW", result);
}

// The unaltered input must trace real lines, or the altered cases below
// would check nothing beyond emptiness.
TEST(HostileBaseline, TheUnalteredInputTracesALineWithEveryExport) {
  const Inputs in = BaseInputs();
  SearchBox box;
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  TwoStar_SCX(&in.sat1, &in.sat2, &in.station, &box, in.tdoaTarget, in.tdoaRef, &points, &count);
  EXPECT_GT(count, 100);
  freeBuff(points);
  TwoStar_PCX(&in.sat1, &in.sat2, &in.station, &box, in.fdoaTarget, in.fdoaRef, in.freqTarget,
              in.freqRef, &points, &count);
  EXPECT_GT(count, 30);
  freeBuff(points);
  SingleStar_PCX(&in.sat1, &in.sat2, &box, in.fdoaTarget, in.freqTarget, &points, &count);
  EXPECT_GT(count, 30);
  freeBuff(points);
}

// Each scalar field of the input, by name.
struct Field {
  const char* name;
  double& (*of)(Inputs&);
};

#define TUKA_FIELD(path)                                  \
  Field {                                                 \
#    path, [](Inputs & in) -> double& { return in.path; } \
  }

const Field kFields[] = {
    TUKA_FIELD(sat1.x),      TUKA_FIELD(sat1.y),      TUKA_FIELD(sat1.z),
    TUKA_FIELD(sat1.vx),     TUKA_FIELD(sat1.vy),     TUKA_FIELD(sat1.vz),
    TUKA_FIELD(sat2.x),      TUKA_FIELD(sat2.y),      TUKA_FIELD(sat2.z),
    TUKA_FIELD(sat2.vx),     TUKA_FIELD(sat2.vy),     TUKA_FIELD(sat2.vz),
    TUKA_FIELD(station.lon), TUKA_FIELD(station.lat), TUKA_FIELD(station.height),
    TUKA_FIELD(tdoaTarget),  TUKA_FIELD(tdoaRef),     TUKA_FIELD(fdoaTarget),
    TUKA_FIELD(fdoaRef),     TUKA_FIELD(freqTarget),  TUKA_FIELD(freqRef),
};

#undef TUKA_FIELD

struct Value {
  const char* name;
  double value;
};

// NaN goes into every field. The other hostile values take turns over the
// fields, so each field meets one of them besides NaN and each value meets
// fields of every record; this keeps the table to a few dozen full traces.
const Value kRotatingValues[] = {
    {"PlusInfinity", kInf},    {"MinusInfinity", -kInf}, {"Huge", 1e300},     {"MinusHuge", -1e300},
    {"Subnormal", kSubnormal}, {"Tiny", 1e-310},         {"MinusZero", -0.0},
};

std::string Identifier(const char* path) {
  std::string id;
  bool upper = true;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '.') {
      upper = true;
      continue;
    }
    id += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return id;
}

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases;
  const std::size_t rotating = sizeof kRotatingValues / sizeof kRotatingValues[0];
  std::size_t turn = 0;
  for (const Field& field : kFields) {
    HostileCase nan{Identifier(field.name) + "NaN", BaseInputs()};
    field.of(nan.inputs) = kNaN;
    cases.push_back(nan);
    const Value& v = kRotatingValues[turn++ % rotating];
    HostileCase other{Identifier(field.name) + v.name, BaseInputs()};
    field.of(other.inputs) = v.value;
    cases.push_back(other);
  }

  // Every field at once.
  for (const Value& v : {Value{"NaN", kNaN}, Value{"MinusZero", -0.0}, Value{"Huge", 1e300}}) {
    HostileCase all{std::string("AllFields") + v.name, BaseInputs()};
    for (const Field& field : kFields) {
      field.of(all.inputs) = v.value;
    }
    cases.push_back(all);
  }

  // A satellite at the Earth's centre has no sub-satellite point.
  HostileCase centre{"SatelliteAtTheCentre", BaseInputs()};
  centre.inputs.sat2 = SatState{0.0, 0.0, 0.0, 10.0, 0.0, 0.0};
  cases.push_back(centre);

  // A satellite over the pole has a latitude but no longitude.
  HostileCase polar{"SatelliteOnThePolarAxis", BaseInputs()};
  polar.inputs.sat1 = SatState{0.0, 0.0, 7e6, 7000.0, 0.0, 0.0};
  cases.push_back(polar);

  HostileCase equal{"EqualStateVectors", BaseInputs()};
  equal.inputs.sat2 = equal.inputs.sat1;
  cases.push_back(equal);

  HostileCase equalAndEqualDifferences{"EqualStateVectorsAndEqualDifferences", BaseInputs()};
  equalAndEqualDifferences.inputs.sat2 = equalAndEqualDifferences.inputs.sat1;
  equalAndEqualDifferences.inputs.tdoaRef = equalAndEqualDifferences.inputs.tdoaTarget;
  equalAndEqualDifferences.inputs.fdoaTarget = 0.0;
  equalAndEqualDifferences.inputs.fdoaRef = 0.0;
  cases.push_back(equalAndEqualDifferences);

  HostileCase atRest{"ZeroVelocities", BaseInputs()};
  for (SatState* s : {&atRest.inputs.sat1, &atRest.inputs.sat2}) {
    s->vx = s->vy = s->vz = 0.0;
  }
  cases.push_back(atRest);

  HostileCase noCarrier{"ZeroCarriers", BaseInputs()};
  noCarrier.inputs.freqTarget = 0.0;
  noCarrier.inputs.freqRef = 0.0;
  cases.push_back(noCarrier);

  // Low satellites in inclined orbits far north: the window reaches 110
  // and more in latitude, past the pole.
  HostileCase pastPole{"WindowPastTheNorthPole", BaseInputs()};
  pastPole.inputs.sat1 = SatelliteAbove(20.0, 80.0, 800e3, -7400.0, 0.0, 1200.0);
  pastPole.inputs.sat2 = SatelliteAbove(60.0, 86.0, 600e3, 0.0, -7500.0, 900.0);
  pastPole.inputs.station = GeoPoint{40.0, 70.0, 0.0};
  cases.push_back(pastPole);

  HostileCase pastSouthPole{"WindowPastTheSouthPole", BaseInputs()};
  pastSouthPole.inputs.sat1 = SatelliteAbove(-120.0, -84.0, 700e3, 3000.0, 6500.0, -400.0);
  pastSouthPole.inputs.sat2 = SatelliteAbove(-100.0, -78.0, 700e3, -3000.0, 6500.0, 400.0);
  pastSouthPole.inputs.station = GeoPoint{-110.0, -70.0, 0.0};
  pastSouthPole.inputs.tdoaTarget = 1e-3;
  pastSouthPole.inputs.fdoaTarget = 50.0;
  cases.push_back(pastSouthPole);

  // Satellites either side of the antimeridian: the window is averaged to
  // the wrong side of the globe, and the line must still be valid.
  HostileCase antimeridian{"WindowAcrossTheAntimeridian", BaseInputs()};
  antimeridian.inputs.sat1 = SatelliteAbove(170.0, 0.5, kGeostationaryHeight, 100.0, -50.0, 20.0);
  antimeridian.inputs.sat2 = SatelliteAbove(-175.0, -0.5, kGeostationaryHeight, -40.0, 90.0, -30.0);
  antimeridian.inputs.station = GeoPoint{178.0, -5.0, 0.0};
  antimeridian.inputs.tdoaTarget = 2e-4;
  antimeridian.inputs.fdoaTarget = 1.0;
  cases.push_back(antimeridian);

  return cases;
}

INSTANTIATE_TEST_SUITE_P(HostileTable, HostileInput, ::testing::ValuesIn(HostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           return info.param.name;
                         });

}  // namespace
