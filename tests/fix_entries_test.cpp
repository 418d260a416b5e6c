// The fix entries that the fix exports and the tool share: the lines they
// keep are the line exports' lines, and every way of laying the exports' own
// windows (specified, the same half-width, the same boxes given) gives the
// exports' bits.
#include "fix_entries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "fix_scenarios.h"

namespace {

// Compares the object bytes, so it is stricter than == for 0.0 against -0.0 and still accepts a
// NaN that has the same bits. T has to be a plain type without padding, since padding bytes would
// be compared too.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A line as a line export delivered it.
struct ExportedLine {
  SearchBox box{};
  std::vector<LinePoint> samples;
};

// Copies the samples before handing the export's buffer to freeBuff, so the returned line owns its
// data and points must not be used afterwards. A null buffer gives a line without samples.
ExportedLine Taken(const SearchBox& box, LinePoint* points, std::int32_t count) {
  ExportedLine line{box, {}};
  if (points != nullptr) line.samples.assign(points, points + count);
  freeBuff(points);
  return line;
}

void ExpectSameLine(const ExportedLine& exported, const SearchBox& window,
                    const tuka::OwnedLine& points, std::int32_t count) {
  EXPECT_TRUE(SameBits(exported.box, window));
  // The size is asserted before the loop because a larger count would index past the end of
  // samples. A failed ASSERT leaves this function alone; the calling test carries on.
  ASSERT_EQ(static_cast<std::size_t>(count), exported.samples.size());
  for (std::int32_t k = 0; k < count; ++k) {
    EXPECT_TRUE(SameBits(exported.samples[k], points.get()[k])) << "sample " << k;
  }
}

// What the exports give for one set-up, and the fix entry run on it.
struct FixSetUp {
  std::string name;
  ExportedLine lineA;
  ExportedLine lineB;
  SearchBox fixBox{};
  FixResult fix{};
  // A plain function pointer, which a lambda converts to only when it captures nothing; that is
  // why the scenarios the lambdas read are at namespace scope.
  void (*entry)(const tuka::FixScanWindows&, SearchBox&, FixResult&, tuka::FixLines*);
};

// Initialised in order of definition within this file, so each scenario has to stand above the
// measurements computed from it.
const TwoStarScenario kPair = GeostationaryPair();
const TwoStarMeasurements kPairMeasured = MeasureTwoStar(kPair, GeoPoint{104.0, 22.0, 0.0});
const SingleStarScenario kLow = LowOrbitThreeEpochs();
const SingleStarMeasurements kLowMeasured = MeasureSingleStar(kLow, GeoPoint{115.0, 25.0, 0.0});

// Records the time-difference line as A and the frequency-difference line as B, then the fix
// export's box and result. The entry is built from the same states, measurements and references,
// so any difference in bits comes from the computation and not from the input.
FixSetUp TwoSatellites() {
  FixSetUp s;
  s.name = "two satellites";
  SearchBox box;
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  TwoStar_SCX(&kPair.sat1, &kPair.sat2, &kPair.station, &box, kPairMeasured.tdoaTarget,
              kPair.tdoaRef, &points, &count);
  s.lineA = Taken(box, points, count);
  // Overwriting points leaks nothing, because Taken has already released the first line's buffer.
  TwoStar_PCX(&kPair.sat1, &kPair.sat2, &kPair.station, &box, kPairMeasured.fdoaTarget,
              kPair.fdoaRef, kPair.freqTarget, kPair.freqRef, &points, &count);
  s.lineB = Taken(box, points, count);
  TwoStarFix(kPair, kPairMeasured, s.fixBox, s.fix);
  s.entry = [](const tuka::FixScanWindows& windows, SearchBox& box, FixResult& result,
               tuka::FixLines* kept) {
    const tuka::TwoStarFixInputs in{kPair.sat1,
                                    kPair.sat2,
                                    kPair.station,
                                    kPairMeasured.tdoaTarget,
                                    kPairMeasured.fdoaTarget,
                                    kPair.tdoaRef,
                                    kPair.fdoaRef,
                                    kPair.freqTarget,
                                    kPair.freqRef};
    tuka::FixTwoStar(in, windows, box, result, kept);
  };
  return s;
}

// Both lines come from the same export here: A pairs s0 with s1, B pairs s0 with s2. The order
// matters, since the test compares A and B with the lines the fix entry keeps under those names.
FixSetUp OneSatellite() {
  FixSetUp s;
  s.name = "one satellite";
  SearchBox box;
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  SingleStar_PCX(&kLow.s0, &kLow.s1, &box, kLowMeasured.fdoa01, kLow.freq, &points, &count);
  s.lineA = Taken(box, points, count);
  SingleStar_PCX(&kLow.s0, &kLow.s2, &box, kLowMeasured.fdoa02, kLow.freq, &points, &count);
  s.lineB = Taken(box, points, count);
  SingleStarFix(kLow, kLowMeasured, s.fixBox, s.fix);
  s.entry = [](const tuka::FixScanWindows& windows, SearchBox& box, FixResult& result,
               tuka::FixLines* kept) {
    const tuka::SingleStarFixInputs in{
        kLow.s0, kLow.s1, kLow.s2, kLowMeasured.fdoa01, kLowMeasured.fdoa02, kLow.freq};
    tuka::FixSingleStar(in, windows, box, result, kept);
  };
  return s;
}

TEST(FixEntries, EveryWayOfLayingTheExportsWindowsGivesTheExportsLinesAndFix) {
  for (const FixSetUp& s : {TwoSatellites(), OneSatellite()}) {
    SCOPED_TRACE(s.name);
    // Two empty lines would compare as equal without checking a single sample, so both exported
    // lines must hold points first.
    ASSERT_FALSE(s.lineA.samples.empty());
    ASSERT_FALSE(s.lineB.samples.empty());
    const tuka::ScanWindow halfWidth{tuka::ScanWindowKind::HalfWidth, 30.0, {}};
    // Three ways to describe the same windows. The last feeds back the boxes the line exports
    // wrote, A's box for line A and B's for line B, so swapping them would search each line in the
    // other's window.
    const struct {
      const char* name;
      tuka::FixScanWindows windows;
    } choices[] = {
        {"specified", tuka::SPECIFIED_FIX_WINDOWS},
        {"half-width 30", {halfWidth, halfWidth}},
        {"given",
         {{tuka::ScanWindowKind::Given, 0.0, s.lineA.box},
          {tuka::ScanWindowKind::Given, 0.0, s.lineB.box}}},
    };
    for (const auto& choice : choices) {
      SCOPED_TRACE(choice.name);
      SearchBox box;
      FixResult result;
      tuka::FixLines kept;
      s.entry(choice.windows, box, result, &kept);
      EXPECT_TRUE(SameBits(box, s.fixBox));
      EXPECT_TRUE(SameBits(result, s.fix));
      ExpectSameLine(s.lineA, kept.windowA, kept.lines.lineA, kept.lines.countA);
      ExpectSameLine(s.lineB, kept.windowB, kept.lines.lineB, kept.lines.countB);
    }
  }
}

}  // namespace
