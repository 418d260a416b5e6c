// The coverage study: how a fix is classified, and that the grid's results
// do not depend on the number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "fix/scenario_windows.h"
#include "fix/visible_region.h"
#include "fix_constants.h"
#include "io/progress_bar.h"
#include "model/geodesic_distance.h"
#include "model/measurement_fit.h"
#include "model/simulate.h"
#include "runs/coverage_accuracy.h"
#include "runs/coverage_grid.h"
#include "runs/coverage_report.h"
#include "scenario/demo_scenarios.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

const GeoPoint kEmitter{100.0, 0.0, 0.0};

// Longitude offsets from kEmitter on the equator: 0.005 degree is 557 m,
// 4.5 degrees about 500 km, 30 degrees about 3340 km.
GeoPoint East(double degrees, double height = 0.0) {
  return {kEmitter.lon + degrees, kEmitter.lat, height};
}

// One row of the table test. The answer in solves goes for every candidate of the row alike, so no
// row can mix one that solves the measurements with one that does not.
struct ClassifyCase {
  const char* name;
  GeoPoint fix1;
  GeoPoint fix2;
  Recovery expected;
  bool solves = true;  // whether a candidate solves the measurements
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failed row prints as raw bytes.
void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << c.name; }

class Classify : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(Classify, NamesWhatTheOperatorGets) {
  const ClassifyCase& c = GetParam();
  FixOutcome fix;
  fix.result = {c.fix1, c.fix2};
  EXPECT_EQ(ClassifyFix(fix, kEmitter, [&c](const GeoPoint&) { return c.solves; }), c.expected);
}

const GeoPoint kNoFix{tuka::NO_FIX, tuka::NO_FIX, tuka::NO_FIX};
// NaN makes every ordered comparison false, so its row checks that a position with no value is not
// taken for one near the emitter.
const GeoPoint kNaN{std::nan(""), std::nan(""), std::nan("")};

// Several rows differ from another in one thing: 0.005 and 0.01 degree (557 m and 1113 m) lie
// either side of the 1 km limit, and 4.5 degrees is ambiguous when the candidates solve the
// measurements but recovered when they do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Classify,
    ::testing::Values(
        ClassifyCase{"OnlyCandidateOnIt", East(0.0), kNoFix, Recovery::Recovered},
        ClassifyCase{"WithinOneKm", East(0.005), kNoFix, Recovery::Recovered},
        ClassifyCase{"SecondCandidateOnIt", East(10.0), East(0.0), Recovery::Recovered},
        ClassifyCase{"BothOnIt", East(0.0), East(0.001), Recovery::Recovered},
        ClassifyCase{"OtherFitsNearby", East(0.0), East(4.5), Recovery::Ambiguous},
        ClassifyCase{"OtherFitsNearbyAsFix1", East(-4.5), East(0.0), Recovery::Ambiguous},
        ClassifyCase{"OtherFarAway", East(0.0), East(30.0), Recovery::Recovered},
        ClassifyCase{"OtherSolvesNothing", East(0.0), East(4.5), Recovery::Recovered, false},
        ClassifyCase{"OffByMoreThanOneKm", East(0.01), kNoFix, Recovery::NotRecovered},
        ClassifyCase{"NoCandidates", kNoFix, kNoFix, Recovery::NotRecovered},
        ClassifyCase{"NotANumber", kNaN, kNaN, Recovery::NotRecovered}),
    [](const ::testing::TestParamInfo<ClassifyCase>& info) {
      // GoogleTest takes only letters, digits and underscores here, and each name once.
      return std::string(info.param.name);
    });

Scenario DemoGeometry(int index) {
  const EmbeddedScenario embedded = DemoScenarios().at(index);
  return ParseScenario(embedded.text, embedded.stem, ScenarioUse::Geometry);
}

TEST(MeasurementFit, BothSolutionsOfTheOneSatelliteDemoSolveItAndPointsOffItDoNot) {
  const EmbeddedScenario embedded = DemoScenarios().at(1);
  const Scenario s = Simulate(ParseScenario(embedded.text, embedded.stem, ScenarioUse::Simulation));
  const FixOutcome fix = RunFix(s);
  // Checked first because the lines below use fix2 as a position, and a lone solution leaves it
  // without one.
  ASSERT_TRUE(IsCandidate(fix.result.fix2));
  EXPECT_TRUE(FitsMeasurements(s, fix.result.fix1));
  EXPECT_TRUE(FitsMeasurements(s, fix.result.fix2));
  EXPECT_GT(GeodesicDistance(fix.result.fix1, fix.result.fix2), 1000.0e3);
  EXPECT_FALSE(FitsMeasurements(s, {s.truth->lon + 0.01, s.truth->lat, 0.0}));
  // Right place, wrong height: the fit has to depend on the height as well as on longitude and
  // latitude.
  EXPECT_FALSE(FitsMeasurements(s, {s.truth->lon, s.truth->lat, 2000.0}));
  const EmbeddedScenario two = DemoScenarios().at(0);
  const Scenario pair = Simulate(ParseScenario(two.text, two.stem, ScenarioUse::Simulation));
  EXPECT_TRUE(FitsMeasurements(pair, *pair.truth));
  EXPECT_FALSE(FitsMeasurements(pair, {pair.truth->lon, pair.truth->lat + 0.01, 0.0}));
}

TEST(CoverageGrid, EmittersAreTheGridPointsEverySatelliteSees) {
  const Scenario s = DemoGeometry(0);
  const std::vector<GeoPoint> emitters = CoverageEmitters(s, 10.0);
  ASSERT_FALSE(emitters.empty());
  for (const GeoPoint& p : emitters) {
    EXPECT_TRUE(SeenByAll(ObservingPositions(s), p));
    // Points are cell centres: -85, -75 and so on for a step of 10. Adding 90 keeps fmod's
    // argument positive, and these values are exact in double, so the test can ask for equality.
    EXPECT_EQ(std::fmod(p.lat + 90.0, 10.0), 5.0);
    EXPECT_EQ(std::fmod(p.lon + 180.0, 10.0), 5.0);
  }
  // The footprints of a pair over 111 E reach 81 degrees out: not 180 W
  // to 0, nor the poles.
  for (const GeoPoint& p : emitters) {
    EXPECT_LT(std::fabs(p.lat), 82.0);
    // The eastern edge is near 111 + 81 = 192 degrees, which is 168 W, so points just past the
    // date line are allowed and the empty span starts at 160 W.
    EXPECT_FALSE(p.lon < 0.0 && p.lon > -160.0) << p.lon;
  }
}

TEST(CoverageGrid, SameSitesOnAnyNumberOfThreadsAndAutoFindsMore) {
  const Scenario s = DemoGeometry(0);
  const std::vector<CoverageSite> one = RunCoverage(s, 30.0, 1);
  const std::vector<CoverageSite> three = RunCoverage(s, 30.0, 3);
  // Equal lengths first, as the loop indexes both lists; equal entries at each index then show
  // that the order does not depend on the threads either.
  ASSERT_EQ(one.size(), three.size());
  ASSERT_EQ(one.size(), CoverageEmitters(s, 30.0).size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(one[i].emitter.lon, three[i].emitter.lon);
    EXPECT_EQ(one[i].emitter.lat, three[i].emitter.lat);
    EXPECT_EQ(one[i].specified, three[i].specified);
    EXPECT_EQ(one[i].automatic, three[i].automatic);
  }
  const CoverageShares specified = SharesOf(one, false);
  const CoverageShares automatic = SharesOf(one, true);
  // Multiplied out to avoid a division: of 100 emitters at most 49 may be recovered as specified,
  // and at least 91 with the automatic choice.
  EXPECT_LT(specified.recovered * 2, specified.emitters);
  EXPECT_GT(automatic.recovered * 10, automatic.emitters * 9);
  const std::string table = CoverageTable(s, 30.0, one);
  EXPECT_NE(table.find("\n  all "), std::string::npos) << table;
}

TEST(CoverageAccuracy, ClassesSpanTheCepsOnTheOneThreeTenLadder) {
  const auto sites = [](std::initializer_list<double> ceps) {
    std::vector<CoverageSite> out;
    for (const double cep : ceps) {
      CoverageSite site;
      site.cep95 = cep;
      out.push_back(site);
    }
    out.push_back(CoverageSite{});  // not recovered: no CEP95
    return out;
  };
  // 40 m to 2.5 km: 30 m to 3 km in four classes.
  const CepClasses narrow = CepClassesOf(sites({40.0, 700.0, 2500.0}));
  ASSERT_EQ(narrow.Count(), 4u);
  EXPECT_EQ(CepClassName(narrow, 0), "30-100 m");
  EXPECT_EQ(CepClassName(narrow, 2), "300 m-1 km");
  EXPECT_EQ(CepClassName(narrow, 3), "1-3 km");
  EXPECT_EQ(CepClassOf(narrow, 700.0), 2u);
  // 5 m to 40 km would take nine classes: seven, the last open above.
  const CepClasses wide = CepClassesOf(sites({5.0, 40e3}));
  // The bounds run 3, 10, 30, 100, 300 m, 1 and 3 km; keeping the fine end and opening the top
  // puts 40 km in the same class as 4 km.
  ASSERT_EQ(wide.Count(), CEP_CLASS_COUNT);
  EXPECT_EQ(CepClassName(wide, 0), "3-10 m");
  EXPECT_EQ(CepClassName(wide, CEP_CLASS_COUNT - 1), "above 3 km");
  EXPECT_EQ(CepClassOf(wide, 40e3), CEP_CLASS_COUNT - 1);
  EXPECT_NE(std::string(CepColour(wide, 0)), CepColour(wide, CEP_CLASS_COUNT - 1));
  EXPECT_EQ(CepClassesOf(sites({})).Count(), 0u);
}

TEST(ProgressBar, ShowsTheShareDone) {
  EXPECT_EQ(ProgressBarText(1, 4, "emitters", 8), "[##......] 1/4 emitters");
  EXPECT_EQ(ProgressBarText(4, 4, "emitters", 8), "[########] 4/4 emitters");
  // A total of zero shows as a full bar, so the share cannot come from a plain division by the
  // total.
  EXPECT_EQ(ProgressBarText(0, 0, "trials", 4), "[####] 0/0 trials");
}

}  // namespace
}  // namespace tuka_tool
