// Ephemeris files: each frame and time system against python3-erfa (run at
// test time by frame_oracle.py), interpolation by the named method and
// degree, the instants refused, the covariance as the state's error, and the
// faults of a file named with their line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "io/input_error.h"
#include "io/read_text_file.h"
#include "orbits/oem_ephemeris.h"
#include "orbits/oem_interpolation.h"
#include "orbits/oem_xml.h"

namespace tuka_tool {
namespace {

const EarthOrientation kOrientation{-0.2345, 0.1234, 0.3456};

std::string Fixture(const std::string& name) {
  return std::string(TUKA_OEM_DIR) + "/" + name + ".oem";
}

struct OracleRow {
  UtcInstant t;
  double r[3], v[3];
};

std::vector<OracleRow> ReadOracle(const std::string& name) {
  std::ifstream in(std::string(TUKA_ORACLE_DIR) + "/" + name + ".csv");
  std::vector<OracleRow> rows;
  for (std::string line; std::getline(in, line);) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    OracleRow row{};
    fields >> row.t.julian_day_whole >> row.t.day_fraction >> row.r[0] >> row.r[1] >> row.r[2] >>
        row.v[0] >> row.v[1] >> row.v[2];
    rows.push_back(row);
  }
  return rows;
}

// Every tabulated state, turned Earth-fixed at the UTC instant the oracle
// computed for its epoch: the instant lands on the epoch (the time system's
// conversion) and the state matches (the frame's). The oracle's velocity
// is a numerical derivative of ERFA's matrix, the tool's the rotation's
// rate: they agree to 1e-5 m/s; TEME takes the Earth's rate for the
// sidereal time's (0.3 mm/s at geostationary distance, see docs/orbits.md).
TEST(OemFile, EveryFrameAndTimeSystemAgreesWithTheOracle) {
  struct Case {
    const char* name;
    std::size_t states, usable;
    double velocity_m_s;
  };
  for (const Case& c : {Case{"geo_eme2000_utc", 38, 38, 1e-5}, Case{"leo_gcrf_tai", 31, 31, 1e-5},
                        Case{"meo_teme_tt", 31, 31, 1e-3}, Case{"geo_itrf_gps", 7, 5, 1e-9}}) {
    const OemFile file = ParseOem(ReadTextFile(Fixture(c.name)), c.name);
    const std::vector<OracleRow> rows = ReadOracle(c.name);
    ASSERT_EQ(rows.size(), c.states) << c.name;
    double worst_r = 0.0, worst_v = 0.0;
    bool beyond = false;
    std::size_t compared = 0;
    for (const OracleRow& row : rows) {
      // States outside the usable span are tabulated, not for use.
      const bool usable =
          std::any_of(file.segments.begin(), file.segments.end(), [&](const OemSegment& g) {
            return SecondsBetween(UtcOfReading(g.timeScale, g.usableStart, beyond), row.t) >=
                       -1e-6 &&
                   SecondsBetween(row.t, UtcOfReading(g.timeScale, g.usableStop, beyond)) >= -1e-6;
          });
      if (!usable) continue;
      ++compared;
      const OemPoint point = OemStateAt(file, c.name, row.t, kOrientation);
      for (int k = 0; k < 3; ++k) {
        worst_r = std::max(worst_r, std::fabs(point.state.r_m[k] - row.r[k]));
        worst_v = std::max(worst_v, std::fabs(point.state.v_m_s[k] - row.v[k]));
      }
    }
    EXPECT_EQ(compared, c.usable) << c.name;
    EXPECT_LT(worst_r, 1e-3) << c.name;
    EXPECT_LT(worst_v, c.velocity_m_s) << c.name;
  }
}

// A series of close instants may keep the precession-nutation matrix and
// carry it on at its rate: the states stay those computed afresh.
TEST(OemFile, TheCelestialCacheKeepsTheStates) {
  const OemFile geo = ParseOem(ReadTextFile(Fixture("geo_eme2000_utc")), "geo.oem");
  CelestialCache cache;
  const UtcInstant start = *ParseUtcInstant("2026-12-22T00:20:00Z");
  for (double s = 0.0; s <= 3600.0; s += 37.0) {
    const UtcInstant t = AddSeconds(start, s);
    const OemPoint fresh = OemStateAt(geo, "geo.oem", t, kOrientation);
    const OemPoint kept = OemStateAt(geo, "geo.oem", t, kOrientation, &cache);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(kept.state.r_m[k], fresh.state.r_m[k], 2e-4) << s;
      EXPECT_NEAR(kept.state.v_m_s[k], fresh.state.v_m_s[k], 1e-6) << s;
    }
  }
}

// The XML form reads as the keyword form does, and its faults name the XML
// line.
TEST(OemFile, TheXmlFormReadsAsTheKeywordForm) {
  const std::string xml = ReadTextFile(std::string(TUKA_OEM_DIR) + "/leo_gcrf_tai.xml");
  ASSERT_TRUE(LooksLikeOemXml(xml));
  const OemFile fromXml = ParseOemText(xml, "leo.xml");
  const OemFile fromKvn = ParseOemText(ReadTextFile(Fixture("leo_gcrf_tai")), "leo.oem");
  const UtcInstant t = *ParseUtcInstant("2026-12-22T00:12:34.5Z");
  const OemPoint a = OemStateAt(fromXml, "leo.xml", t, kOrientation);
  const OemPoint b = OemStateAt(fromKvn, "leo.oem", t, kOrientation);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(a.state.r_m[k], b.state.r_m[k]);
    EXPECT_EQ(a.state.v_m_s[k], b.state.v_m_s[k]);
  }
  std::string bad = xml;
  bad.replace(bad.find("<TIME_SYSTEM>TAI"), 16, "<TIME_SYSTEM>TDB");
  EXPECT_THAT(
      [&] { ParseOemText(bad, "leo.xml"); },
      testing::ThrowsMessage<InputError>(testing::StartsWith("leo.xml:14: TIME_SYSTEM: \"TDB\"")));
  EXPECT_THAT([&] { ParseOemText(xml.substr(0, xml.find("</body>")), "leo.xml"); },
              testing::ThrowsMessage<InputError>(testing::HasSubstr("<body> is not closed")));
}

// EME2000 is not GCRF: the frame bias moves a geostationary state by metres.
TEST(OemFile, Eme2000IsNotGcrf) {
  std::string text = ReadTextFile(Fixture("geo_eme2000_utc"));
  const OemFile eme = ParseOem(text, "eme");
  text.replace(text.find("REF_FRAME = EME2000"), 19, "REF_FRAME = GCRF");
  const OemFile gcrf = ParseOem(text, "gcrf");
  const UtcInstant t = *ParseUtcInstant("2026-12-22T01:00:00Z");
  const OemPoint a = OemStateAt(eme, "eme", t, {});
  const OemPoint b = OemStateAt(gcrf, "gcrf", t, {});
  const double d = std::hypot(a.state.r_m[0] - b.state.r_m[0], a.state.r_m[1] - b.state.r_m[1],
                              a.state.r_m[2] - b.state.r_m[2]);
  EXPECT_GT(d, 2.0);
  EXPECT_LT(d, 10.0);
}

// A circular orbit tabulated every 60 s in the Earth-fixed frame: the named
// method and degree are used (linear is far off, Lagrange 7 and Hermite 5
// within a few millimetres), and the velocity follows.
TEST(OemInterpolation, UsesTheNamedMethodAndDegree) {
  const double radius = 7.0e6, n = std::sqrt(3.986004418e14 / (radius * radius * radius));
  OemSegment segment;
  segment.frame = ReferenceFrame::kItrf;
  segment.objectName = "CIRCLE";
  segment.start = *ParseUtcInstant("2026-12-22T00:00:00Z");
  for (int k = 0; k <= 30; ++k) {
    OemState s;
    s.epoch = AddSeconds(segment.start, 60.0 * k);
    const double a = n * 60.0 * k;
    s.r_m[0] = radius * std::cos(a);
    s.r_m[1] = radius * std::sin(a);
    s.v_m_s[0] = -radius * n * std::sin(a);
    s.v_m_s[1] = radius * n * std::cos(a);
    segment.states.push_back(s);
  }
  SetStateSeconds(segment);
  segment.stop = segment.usableStop = segment.states.back().epoch;
  segment.usableStart = segment.start;
  struct Case {
    Interpolation method;
    int degree;
    double most_m, least_m;  // the error must lie between
  };
  for (const Case& c :
       {Case{Interpolation::kLagrange, 1, 10.0, 1e4}, Case{Interpolation::kLagrange, 7, 0.0, 1e-3},
        Case{Interpolation::kHermite, 5, 0.0, 5e-3}}) {
    segment.interpolation = c.method;
    segment.degree = c.degree;
    std::string why;
    const double seconds = 15 * 60.0 + 23.0;
    const std::optional<SegmentState> s = InterpolateSegment(segment, seconds, why);
    ASSERT_TRUE(s) << why;
    const double a = n * seconds;
    const double error =
        std::hypot(s->r_m[0] - radius * std::cos(a), s->r_m[1] - radius * std::sin(a));
    const double velocity_error =
        std::hypot(s->v_m_s[0] + radius * n * std::sin(a), s->v_m_s[1] - radius * n * std::cos(a));
    EXPECT_GE(error, c.most_m) << c.degree;
    EXPECT_LT(error, c.least_m) << c.degree;
    EXPECT_LT(velocity_error, c.least_m) << c.degree;
  }
}

TEST(OemFile, InstantsOutsideASegmentOrTooNearItsEndsAreRefused) {
  const OemFile geo = ParseOem(ReadTextFile(Fixture("geo_eme2000_utc")), "geo.oem");
  const OemFile fixed = ParseOem(ReadTextFile(Fixture("geo_itrf_gps")), "fixed.oem");
  struct Case {
    const OemFile* file;
    const char* at;
    const char* message;  // empty: a state
  };
  const Case cases[] = {
      {&geo, "2026-12-21T23:59:59Z", "outside the segment's usable span"},
      {&geo, "2026-12-22T02:30:00Z", "no segment covers the instant"},
      {&geo, "2026-12-22T00:00:00Z", ""},  // a tabulated epoch, at the start
      {&geo, "2026-12-22T00:07:30Z", "too near the start of its segment"},
      {&geo, "2026-12-22T00:17:30Z", ""},
      {&geo, "2026-12-22T01:52:30Z", "too near the end of its segment"},
      {&geo, "2026-12-22T03:30:00Z", ""},  // the second segment, in TAI
      {&geo, "2026-12-22T04:00:30Z", "outside the segment's usable span"},
      {&fixed, "2026-12-22T00:05:00Z", "outside the segment's usable span"},
      {&fixed, "2026-12-22T00:15:00Z", ""},
  };
  for (const Case& c : cases) {
    const UtcInstant t = *ParseUtcInstant(c.at);
    if (*c.message == '\0') {
      EXPECT_NO_THROW(OemStateAt(*c.file, "f.oem", t, {})) << c.at;
    } else {
      EXPECT_THAT([&] { OemStateAt(*c.file, "f.oem", t, {}); },
                  testing::ThrowsMessage<InputError>(testing::HasSubstr(c.message)))
          << c.at;
    }
  }
}

// The covariance is the state's error: its position part keeps its trace
// through the rotations, one segment is one source, a segment without a
// covariance gives none.
TEST(OemFile, TheCovarianceIsTheStatesError) {
  const OemFile geo = ParseOem(ReadTextFile(Fixture("geo_eme2000_utc")), "geo.oem");
  const OemPoint a = OemStateAt(geo, "geo.oem", *ParseUtcInstant("2026-12-22T00:30:00Z"), {});
  const OemPoint b = OemStateAt(geo, "geo.oem", *ParseUtcInstant("2026-12-22T01:00:00Z"), {});
  const OemPoint other = OemStateAt(geo, "geo.oem", *ParseUtcInstant("2026-12-22T03:30:00Z"), {});
  const std::array<double, 36> c = EarthFixedCovariance(a.error);
  EXPECT_NEAR(c[0] + c[7] + c[14], (0.25 + 4.0 + 1.0) * 1e6, 1.0);
  EXPECT_EQ(a.error.source, b.error.source);
  EXPECT_EQ(a.error.origin, "OEM covariance");
  EXPECT_NE(other.error.source, a.error.source);
  EXPECT_TRUE(IsZero(other.error));
}

// A segment that names no interpolation takes Lagrange of degree 5, or of
// one less than its states when it holds fewer.
TEST(OemFile, WithoutAnInterpolationLagrangeOfWhatTheStatesAllow) {
  std::string text = ReadTextFile(Fixture("geo_itrf_gps"));
  for (const char* key : {"INTERPOLATION = LAGRANGE\n", "INTERPOLATION_DEGREE = 3\n"})
    text.erase(text.find(key), std::string(key).size());
  EXPECT_EQ(ParseOem(text, "f.oem").segments[0].degree, 5);
  // Three states only: 00:00, 00:10, 00:20.
  const std::size_t cut = text.find("\n2026-12-22T00:30:00.000");
  text = text.substr(0, cut + 1);
  text.replace(text.find("STOP_TIME = 2026-12-22T01:00:00.000"), 35,
               "STOP_TIME = 2026-12-22T00:20:00.000");
  text.replace(text.find("USEABLE_STOP_TIME = 2026-12-22T00:50:00.000"), 43,
               "USEABLE_STOP_TIME = 2026-12-22T00:20:00.000");
  EXPECT_EQ(ParseOem(text, "f.oem").segments[0].degree, 2);
}

TEST(OemFile, FaultsNameTheLineAndTheKeyword) {
  const std::string good = ReadTextFile(Fixture("geo_itrf_gps"));
  struct Case {
    std::string from, to, message;
  };
  const Case cases[] = {
      {"CCSDS_OEM_VERS = 2.0", "CCSDS_OPM_VERS = 2.0", "f.oem:1: CCSDS_OEM_VERS"},
      {"CENTER_NAME = EARTH", "CENTER_NAME = MOON", "CENTER_NAME: \"MOON\": only EARTH"},
      {"REF_FRAME = ITRF", "REF_FRAME = TOD", "handled frames are"},
      {"TIME_SYSTEM = GPS", "TIME_SYSTEM = TDB", "handled time systems are"},
      {"TIME_SYSTEM = GPS\n", "", "TIME_SYSTEM: missing"},
      {"INTERPOLATION_DEGREE = 3", "INTERPOLATION_DEGREE = 9", "needs 10"},
      {"\n2026-12-22T00:20:00.000 ", "\n2026-12-22T00:05:00.000 ", ":21: state epoch: not after"},
      {"\n2026-12-22T00:20:00.000 ", "\n2026-12-22T00:20:00.000 1.0 ", "expected an epoch and 6"},
      {"\n2026-12-22T01:00:00.000 ", "\n2026-12-22T03:00:00.000 ", "outside the segment's START"},
      {"\n2026-12-22T00:30:00.000 ", "\n2026-12-22T00:30:00.000 x", "is not a number"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    EXPECT_THAT([&] { ParseOem(text, "f.oem"); },
                testing::ThrowsMessage<InputError>(testing::HasSubstr(c.message)))
        << c.from;
  }
}

}  // namespace
}  // namespace tuka_tool
