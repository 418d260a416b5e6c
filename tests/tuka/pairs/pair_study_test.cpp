// The pair study's grid, its ranking rules (calibrated pairs first, the best
// station, elements that fail skipped) on the example catalogue.
#include "pairs/pair_study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/input_error.h"
#include "io/read_text_file.h"
#include "orbits/tle_file.h"

namespace tuka_tool {
namespace {

PairStudy ExampleStudy() {
  PairStudy study;
  study.source = "catalogue.tle";
  // Both files are joined into one text and parsed under one source name, so the first must end in
  // a newline or its last line would run into the next record. The second file supplies the
  // elements that the ranking has to skip.
  study.catalogue = ParseElementSets(
      ReadTextFile(TUKA_SATELLITES_TLE) + ReadTextFile(TUKA_DECAYING_TLE), study.source);
  study.target = "91001";
  study.at = *ParseUtcInstant("2026-12-22T00:00:00Z");
  // The order is south, north, west, east, whereas a station's position below starts with its
  // longitude.
  study.region = {15.0, 30.0, 95.0, 112.0};
  study.stepDeg = 2.0;
  study.stations = {{116.3, 39.9, 50.0}};
  study.freqTarget = 3.9e9;
  study.freqRef = 3.95e9;
  study.noise.tdoa = 2e-7;
  study.noise.fdoa = 0.01;
  return study;
}

TEST(RegionGrid, TakesBothEndsAndRefusesWhatIsNoRegion) {
  // Both ends count: 15 to 30 gives 16 latitudes and 95 to 112 gives 18 longitudes. The next case
  // has a single latitude and five longitudes from -5 to 5, so a region of no height is allowed.
  EXPECT_EQ(RegionGrid({15.0, 30.0, 95.0, 112.0}, 1.0, "f").size(), 16u * 18u);
  EXPECT_EQ(RegionGrid({10.0, 10.0, -5.0, 5.0}, 2.5, "f").size(), 5u);
  // NaN needs its own case because it compares false with everything, so a test for a step of zero
  // or less would let it through. The last case asks for 1601 * 3591 points, over five million.
  const struct {
    SearchBox box;
    double step;
    const char* message;
  } refused[] = {
      {{30.0, 15.0, 95.0, 112.0}, 1.0, "f: region: latitudes from south to north"},
      {{-91.0, 0.0, 0.0, 10.0}, 1.0, "f: region: latitudes"},
      {{0.0, 10.0, 20.0, 10.0}, 1.0, "f: region: longitudes from west to east"},
      {{0.0, 10.0, 0.0, 361.0}, 1.0, "f: region: longitudes"},
      {{0.0, 10.0, 0.0, 10.0}, 0.0, "f: step: a positive number"},
      {{0.0, 10.0, 0.0, 10.0}, std::nan(""), "f: step"},
      {{-80.0, 80.0, 0.0, 359.0}, 0.1, "more than 100000; choose a longer step"},
  };
  for (const auto& r : refused) {
    // The exception is caught by hand so that its message can be searched; ADD_FAILURE is reached
    // only if nothing was thrown.
    try {
      RegionGrid(r.box, r.step, "f");
      ADD_FAILURE() << r.message;
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
}

TEST(RankPairs, CalibratedPairsFirstAndFailingElementsSkipped) {
  const PairRanking ranking = RankPairs(ExampleStudy());
  EXPECT_EQ(ranking.targetCatalogueNumber, 91001);
  // With a step of 2 degrees, the 15 degrees of latitude give 8 values and the 17 of longitude
  // give 9.
  EXPECT_EQ(ranking.points, 8u * 9u);
  ASSERT_EQ(ranking.ranked.size(), 2u);
  // The neighbour over 113 E sees the whole region with the station; the
  // low satellite sees neither from there at that instant.
  const PairCandidate& neighbour = ranking.ranked[0];
  EXPECT_EQ(neighbour.catalogueNumber, 91002);
  EXPECT_TRUE(neighbour.calibrated);
  EXPECT_EQ(neighbour.coverage, 1.0);
  EXPECT_LE(neighbour.cep95Min, neighbour.cep95Median);
  EXPECT_LE(neighbour.cep95Median, neighbour.cep95Max);
  EXPECT_NEAR(neighbour.separationDeg, 2.51, 0.01);
  const PairCandidate& low = ranking.ranked[1];
  EXPECT_EQ(low.catalogueNumber, 25544);
  EXPECT_FALSE(low.calibrated);
  EXPECT_FALSE(low.warning.empty());  // elements of 2008
  // Elements that cannot be used are reported with a reason and do not stop the ranking of the
  // others.
  ASSERT_EQ(ranking.skipped.size(), 1u);
  EXPECT_EQ(ranking.skipped[0].catalogueNumber, 29141);
  EXPECT_FALSE(ranking.skipped[0].why.empty());
}

TEST(RankPairs, TakesTheStationThatGivesTheBestFigures) {
  // With ephemeris errors the station matters: its own measurement carries
  // them too. Each station alone, then both.
  PairStudy study = ExampleStudy();
  study.noise.position = 500.0;
  study.noise.velocity = 0.01;
  const std::vector<GeoPoint> stations = {{116.3, 39.9, 50.0}, {103.0, 22.0, 0.0}};
  double alone[2];
  // Each station is ranked on its own first, to give the figures that the run with both stations
  // must reproduce.
  for (int k = 0; k < 2; ++k) {
    study.stations = {stations[k]};
    alone[k] = RankPairs(study).ranked[0].cep95Median;
  }
  // If the two figures were equal, the checks below could not tell which station had been chosen.
  ASSERT_NE(alone[0], alone[1]);
  study.stations = stations;
  const PairCandidate best = RankPairs(study).ranked[0];
  // The station is an index into study.stations, which has the order used for alone. The figure is
  // compared exactly, so adding a second station must not alter the calculation for the first.
  EXPECT_EQ(best.station, alone[1] < alone[0] ? 1 : 0);
  EXPECT_EQ(best.cep95Median, std::min(alone[0], alone[1]));
  EXPECT_EQ(best.stationsSeeingBoth, (std::vector<int>{0, 1}));
}

TEST(RankPairs, RefusesAStudyWithoutStationOrTarget) {
  // The study is built afresh before each case, so that only one thing is wrong with it at a time.
  PairStudy study = ExampleStudy();
  study.stations.clear();
  EXPECT_THROW(RankPairs(study), InputError);
  study = ExampleStudy();
  study.target = "nosuch";
  EXPECT_THROW(RankPairs(study), InputError);
  study = ExampleStudy();
  study.freqRef = 0.0;
  EXPECT_THROW(RankPairs(study), InputError);
}

}  // namespace
}  // namespace tuka_tool
