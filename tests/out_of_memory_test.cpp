// Running out of memory inside an export: every allocation that a call
// makes is made to fail in turn. The std::bad_alloc must reach the caller,
// the window must already be in box, the outputs must not be half written,
// and nothing the call allocated may stay behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "failing_allocator.h"
#include "fix_scenarios.h"

namespace {

using failing_allocator::Allocations;
using failing_allocator::FailAllocation;
using failing_allocator::FailureHappened;
using failing_allocator::LiveAllocations;

constexpr double kUnwritten = -123456.789;
constexpr SearchBox kPoisonedBox{kUnwritten, kUnwritten, kUnwritten, kUnwritten};
constexpr std::int32_t kUnwrittenCount = -7;

bool SameBox(const SearchBox& a, const SearchBox& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

using LineCall = std::function<void(SearchBox*, LinePoint**, std::int32_t*)>;
using FixCall = std::function<void(SearchBox*, FixResult*)>;

struct LineExport {
  std::string name;
  LineCall call;
};

const TwoStarScenario kPair = GeostationaryPair();
const TwoStarMeasurements kPairMeasured = MeasureTwoStar(kPair, GeoPoint{104.0, 22.0, 0.0});
const SingleStarScenario kLow = LowOrbitThreeEpochs();
const SingleStarMeasurements kLowMeasured = MeasureSingleStar(kLow, GeoPoint{115.0, 25.0, 0.0});

std::vector<LineExport> LineExports() {
  return {
      {"TwoStar_SCX",
       [](SearchBox* box, LinePoint** points, std::int32_t* count) {
         TwoStar_SCX(&kPair.sat1, &kPair.sat2, &kPair.station, box, kPairMeasured.tdoaTarget,
                     kPair.tdoaRef, points, count);
       }},
      {"TwoStar_PCX",
       [](SearchBox* box, LinePoint** points, std::int32_t* count) {
         TwoStar_PCX(&kPair.sat1, &kPair.sat2, &kPair.station, box, kPairMeasured.fdoaTarget,
                     kPair.fdoaRef, kPair.freqTarget, kPair.freqRef, points, count);
       }},
      {"SingleStar_PCX",
       [](SearchBox* box, LinePoint** points, std::int32_t* count) {
         SingleStar_PCX(&kLow.s0, &kLow.s1, box, kLowMeasured.fdoa01, kLow.freq, points, count);
       }},
  };
}

// How a call went when one of its allocations was made to fail.
struct FailedCall {
  bool threwBadAlloc = false;
  bool failureHappened = false;
  std::int64_t leaked = 0;
};

template <class Call>
FailedCall CallFailingAllocation(std::int64_t nth, const Call& call) {
  FailedCall outcome;
  const std::int64_t liveBefore = LiveAllocations();
  FailAllocation(nth);
  try {
    call();
  } catch (const std::bad_alloc&) {
    outcome.threwBadAlloc = true;
  }
  outcome.failureHappened = FailureHappened();
  FailAllocation(0);
  outcome.leaked = LiveAllocations() - liveBefore;
  return outcome;
}

TEST(OutOfMemory, AReplacedOperatorNewSeesTheLibrarysAllocations) {
  // Otherwise the tests below would fail nothing inside the library.
  SearchBox box;
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  const std::int64_t before = Allocations();
  LineExports()[0].call(&box, &points, &count);
  EXPECT_GT(Allocations(), before);
  EXPECT_GT(count, 0);
  freeBuff(points);
}

// Each allocation of a line export fails in turn. A failure while the
// samples are collected leaves count and points as the caller left them; a
// failure in the hand-over leaves count written and points null. Both must
// occur, and box always holds the window.
TEST(OutOfMemory, EveryLineExportPassesTheFailureOnWithBoxWrittenAndNothingLeaked) {
  for (const LineExport& line : LineExports()) {
    SCOPED_TRACE(line.name);
    SearchBox expectedBox;
    LinePoint* expectedPoints = nullptr;
    std::int32_t expectedCount = 0;
    const std::int64_t before = Allocations();
    line.call(&expectedBox, &expectedPoints, &expectedCount);
    const std::int64_t allocations = Allocations() - before;
    freeBuff(expectedPoints);
    ASSERT_GT(expectedCount, 0);

    bool failedWhileCollecting = false;
    bool failedInTheHandOver = false;
    LinePoint untouched{};
    for (std::int64_t nth = 1; nth <= allocations; ++nth) {
      SCOPED_TRACE("allocation " + std::to_string(nth));
      SearchBox box = kPoisonedBox;
      LinePoint* points = &untouched;
      std::int32_t count = kUnwrittenCount;
      const FailedCall outcome =
          CallFailingAllocation(nth, [&] { line.call(&box, &points, &count); });
      EXPECT_TRUE(outcome.failureHappened);
      EXPECT_TRUE(outcome.threwBadAlloc);
      EXPECT_EQ(outcome.leaked, 0);
      EXPECT_TRUE(SameBox(box, expectedBox));
      if (count == kUnwrittenCount && points == &untouched) {
        failedWhileCollecting = true;
      } else if (count == expectedCount && points == nullptr) {
        failedInTheHandOver = true;
      } else {
        ADD_FAILURE() << "half-written outputs: count " << count;
      }
    }
    EXPECT_TRUE(failedWhileCollecting);
    EXPECT_TRUE(failedInTheHandOver);
  }
}

struct FixExport {
  std::string name;
  FixCall call;
  // The trace whose window box holds while the first line is traced.
  LineCall firstTrace;
};

std::vector<FixExport> FixExports() {
  return {
      {"TwoStar_DTFO_DW",
       [](SearchBox* box, FixResult* result) { TwoStarFix(kPair, kPairMeasured, *box, *result); },
       LineExports()[0].call},
      {"SingleStar_DFO_DW",
       [](SearchBox* box, FixResult* result) { SingleStarFix(kLow, kLowMeasured, *box, *result); },
       LineExports()[2].call},
  };
}

// Each allocation of a fix export fails in turn, in either of its traces:
// the exception reaches the caller, box holds the window of the trace that
// failed, and a line already traced is released.
TEST(OutOfMemory, EveryFixExportPassesTheFailureOnAndReleasesItsLines) {
  for (const FixExport& fix : FixExports()) {
    SCOPED_TRACE(fix.name);
    SearchBox firstBox;
    LinePoint* points = nullptr;
    std::int32_t count = 0;
    std::int64_t before = Allocations();
    fix.firstTrace(&firstBox, &points, &count);
    const std::int64_t firstTraceAllocations = Allocations() - before;
    freeBuff(points);

    SearchBox finalBox;
    FixResult result;
    before = Allocations();
    fix.call(&finalBox, &result);
    const std::int64_t allocations = Allocations() - before;
    ASSERT_GT(allocations, firstTraceAllocations);
    ASSERT_NE(result.fix1.lon, 999.0);

    for (std::int64_t nth = 1; nth <= allocations; ++nth) {
      SCOPED_TRACE("allocation " + std::to_string(nth));
      SearchBox box = kPoisonedBox;
      const FailedCall outcome = CallFailingAllocation(nth, [&] { fix.call(&box, &result); });
      EXPECT_TRUE(outcome.failureHappened);
      EXPECT_TRUE(outcome.threwBadAlloc);
      EXPECT_EQ(outcome.leaked, 0);
      EXPECT_TRUE(SameBox(box, nth <= firstTraceAllocations ? firstBox : finalBox));
    }
  }
}

}  // namespace
