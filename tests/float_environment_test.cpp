// The exports under a caller's floating-point environment: another rounding
// mode, trapping exceptions, 53-bit x87 precision or raised flags give the
// same bits as the default environment, and the caller finds its own
// environment, flags included, after every call, also when std::bad_alloc
// leaves the export.
//
// Its own executable: it replaces the global operator new to make
// allocations fail on demand.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "bit_pattern.h"
#include "fix_scenarios.h"

#if defined(__x86_64__) && defined(__GLIBC__)
#  define FLOAT_ENVIRONMENT_TESTS 1
#endif

namespace {

// Allocation number `failingAllocation` (counted from 1 after arming)
// throws std::bad_alloc; 0 disarms.
int allocationsSinceArmed = 0;
int failingAllocation = 0;

void ArmAllocationFailure(int allocation) {
  allocationsSinceArmed = 0;
  failingAllocation = allocation;
}

}  // namespace

// malloc and free behind new and delete, on purpose: GCC sees free() reach
// memory from operator new once these are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (failingAllocation != 0 && ++allocationsSinceArmed == failingAllocation) {
    failingAllocation = 0;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

#ifdef FLOAT_ENVIRONMENT_TESTS

namespace {

// What a caller can see of the environment: the x87 control word and
// exception flags, and the SSE control and status register.
struct FloatState {
  std::uint16_t x87Control;
  std::uint16_t x87Flags;
  std::uint32_t mxcsr;
};

FloatState ReadFloatState() {
  FloatState state;
  std::uint16_t status;
  __asm__ __volatile__("fnstcw %0" : "=m"(state.x87Control));
  __asm__ __volatile__("fnstsw %0" : "=m"(status));
  __asm__ __volatile__("stmxcsr %0" : "=m"(state.mxcsr));
  state.x87Flags = status & 0x3F;
  return state;
}

bool operator==(const FloatState& a, const FloatState& b) {
  return a.x87Control == b.x87Control && a.x87Flags == b.x87Flags && a.mxcsr == b.mxcsr;
}

std::string Describe(const FloatState& s) {
  char text[96];
  std::snprintf(text, sizeof text, "x87 control %04x flags %02x, MXCSR %08x", s.x87Control,
                s.x87Flags, s.mxcsr);
  return text;
}

struct CallerEnvironment {
  const char* name;
  int rounding;         // FE_TONEAREST, FE_UPWARD, ...
  int traps;            // exceptions unmasked with feenableexcept
  bool x87Precision53;  // x87 precision control at 53 bits
  int raised;           // flags raised before the calls
};

std::ostream& operator<<(std::ostream& out, const CallerEnvironment& e) { return out << e.name; }

constexpr int kTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Every setting a host may leave behind, one at a time and all together.
const CallerEnvironment kCallerEnvironments[] = {
    {"round_upward", FE_UPWARD, 0, false, 0},
    {"round_downward", FE_DOWNWARD, 0, false, 0},
    {"round_toward_zero", FE_TOWARDZERO, 0, false, 0},
    {"invalid_divide_overflow_trapping", FE_TONEAREST, kTraps, false, 0},
    {"x87_precision_53_bits", FE_TONEAREST, 0, true, 0},
    {"invalid_and_divide_flags_raised", FE_TONEAREST, 0, false, FE_INVALID | FE_DIVBYZERO},
    {"all_at_once", FE_DOWNWARD, kTraps, true, FE_INEXACT},
};

void EnterDefaultEnvironment() {
  std::fesetenv(FE_DFL_ENV);
  ASSERT_EQ(ReadFloatState(), (FloatState{0x037F, 0, 0x1F80}));
}

void EnterCallerEnvironment(const CallerEnvironment& e) {
  std::fesetenv(FE_DFL_ENV);
  std::feraiseexcept(e.raised);  // while masked: flags only
  std::fesetround(e.rounding);
  if (e.x87Precision53) {
    std::uint16_t control;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    control = (control & ~0x0300) | 0x0200;
    __asm__ __volatile__("fldcw %0" : : "m"(control));
  }
  feenableexcept(e.traps);
}

// Everything the six exports write, in call order, and the caller's state
// before and after each call. Runs without assertions, so that nothing but
// the exports computes under the caller's environment.
struct ExportRun {
  std::vector<double> outputs;
  std::vector<FloatState> before;
  std::vector<FloatState> after;
  std::vector<const char*> calls;
};

struct Inputs {
  TwoStarScenario two;
  TwoStarMeasurements twoMeasured;
  SingleStarScenario one;
  SingleStarMeasurements oneMeasured;
};

// A realistic scenario of each kind, and one whose NaN satellite position
// makes NaNs throughout the computation.
std::vector<Inputs> ScenarioInputs() {
  Inputs realistic;
  realistic.two = GeostationaryPair();
  realistic.twoMeasured = MeasureTwoStar(realistic.two, GeoPoint{104.0, 22.0, 0.0});
  realistic.one = LowOrbitThreeEpochs();
  realistic.oneMeasured = MeasureSingleStar(realistic.one, GeoPoint{115.0, 25.0, 0.0});
  Inputs hostile = realistic;
  hostile.two.sat1.x = std::numeric_limits<double>::quiet_NaN();
  hostile.one.s1.vx = std::numeric_limits<double>::quiet_NaN();
  return {realistic, hostile};
}

template <class Call>
void Record(ExportRun& run, const char* name, const Call& call) {
  run.calls.push_back(name);
  run.before.push_back(ReadFloatState());
  call();
  run.after.push_back(ReadFloatState());
}

void Keep(ExportRun& run, const SearchBox& box) {
  for (double v : {box.latMin, box.latMax, box.lonMin, box.lonMax}) run.outputs.push_back(v);
}

void Keep(ExportRun& run, const LinePoint* points, std::int32_t count) {
  run.outputs.push_back(count);
  for (std::int32_t i = 0; i < count; ++i) {
    for (double v : {points[i].lat, points[i].lon1, points[i].lon2}) run.outputs.push_back(v);
  }
}

void Keep(ExportRun& run, const FixResult& r) {
  for (double v : {r.fix1.lon, r.fix1.lat, r.fix1.height, r.fix2.lon, r.fix2.lat, r.fix2.height})
    run.outputs.push_back(v);
}

ExportRun RunEveryExport(const std::vector<Inputs>& scenarios) {
  ExportRun run;
  run.outputs.reserve(10000);
  run.before.reserve(64);
  run.after.reserve(64);
  run.calls.reserve(64);
  for (const Inputs& in : scenarios) {
    const TwoStarScenario& s = in.two;
    const TwoStarMeasurements& m = in.twoMeasured;
    SearchBox box;
    LinePoint* points = nullptr;
    std::int32_t count = 0;
    FixResult result;

    Record(run, "TwoStar_SCX", [&] {
      TwoStar_SCX(&s.sat1, &s.sat2, &s.station, &box, m.tdoaTarget, s.tdoaRef, &points, &count);
    });
    Keep(run, box);
    Keep(run, points, count);
    Record(run, "freeBuff", [&] { freeBuff(points); });

    Record(run, "TwoStar_PCX", [&] {
      TwoStar_PCX(&s.sat1, &s.sat2, &s.station, &box, m.fdoaTarget, s.fdoaRef, s.freqTarget,
                  s.freqRef, &points, &count);
    });
    Keep(run, box);
    Keep(run, points, count);
    Record(run, "freeBuff", [&] { freeBuff(points); });

    Record(run, "TwoStar_DTFO_DW", [&] { TwoStarFix(s, m, box, result); });
    Keep(run, box);
    Keep(run, result);

    const SingleStarScenario& o = in.one;
    const SingleStarMeasurements& om = in.oneMeasured;
    Record(run, "SingleStar_PCX",
           [&] { SingleStar_PCX(&o.s0, &o.s1, &box, om.fdoa01, o.freq, &points, &count); });
    Keep(run, box);
    Keep(run, points, count);
    Record(run, "freeBuff", [&] { freeBuff(points); });

    Record(run, "SingleStar_DFO_DW", [&] { SingleStarFix(o, om, box, result); });
    Keep(run, box);
    Keep(run, result);
  }
  return run;
}

class CallerEnvironmentTest : public ::testing::TestWithParam<CallerEnvironment> {};

TEST_P(CallerEnvironmentTest, SameBitsAndTheCallersEnvironmentIntact) {
  const std::vector<Inputs> scenarios = ScenarioInputs();
  EnterDefaultEnvironment();
  const ExportRun expected = RunEveryExport(scenarios);

  EnterCallerEnvironment(GetParam());
  const FloatState caller = ReadFloatState();
  const ExportRun run = RunEveryExport(scenarios);
  EnterDefaultEnvironment();

  // The environment was really changed, or the test shows nothing.
  EXPECT_FALSE(caller == (FloatState{0x037F, 0, 0x1F80})) << Describe(caller);

  ASSERT_EQ(run.outputs.size(), expected.outputs.size());
  int differing = 0;
  for (std::size_t i = 0; i < run.outputs.size(); ++i) {
    differing += Bits(run.outputs[i]) != Bits(expected.outputs[i]);
  }
  EXPECT_EQ(differing, 0) << "of " << run.outputs.size() << " outputs";

  ASSERT_EQ(run.calls.size(), run.after.size());
  for (std::size_t i = 0; i < run.calls.size(); ++i) {
    EXPECT_EQ(run.before[i], caller) << run.calls[i] << ": " << Describe(run.before[i]);
    EXPECT_EQ(run.after[i], run.before[i]) << run.calls[i] << " left " << Describe(run.after[i])
                                           << ", was " << Describe(run.before[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Environments, CallerEnvironmentTest,
                         ::testing::ValuesIn(kCallerEnvironments),
                         [](const ::testing::TestParamInfo<CallerEnvironment>& info) {
                           return std::string(info.param.name);
                         });

// Allocation `failing` inside the export throws: the caller's environment is
// back when the exception arrives.
struct FailingCall {
  const char* name;
  int failing;  // which allocation fails, counted from the call
};

std::ostream& operator<<(std::ostream& out, const FailingCall& c) {
  return out << c.name << "_allocation_" << c.failing;
}

// The line trace allocates its sample list, then the array it hands over;
// the two-satellite fix does so for each of its two lines.
const FailingCall kFailingCalls[] = {
    {"TwoStar_SCX", 1},
    {"TwoStar_SCX", 2},
    {"TwoStar_DTFO_DW", 1},
    {"TwoStar_DTFO_DW", 4},
};

class OutOfMemoryTest : public ::testing::TestWithParam<FailingCall> {};

TEST_P(OutOfMemoryTest, TheCallersEnvironmentIsBackWhenStdBadAllocArrives) {
  const TwoStarScenario s = GeostationaryPair();
  const TwoStarMeasurements m = MeasureTwoStar(s, GeoPoint{104.0, 22.0, 0.0});
  const std::string call = GetParam().name;
  SearchBox box;
  LinePoint* points = nullptr;
  std::int32_t count = 0;
  FixResult result;

  EnterCallerEnvironment(kCallerEnvironments[6]);  // all at once
  const FloatState caller = ReadFloatState();
  bool thrown = false;
  ArmAllocationFailure(GetParam().failing);
  try {
    if (call == "TwoStar_SCX") {
      TwoStar_SCX(&s.sat1, &s.sat2, &s.station, &box, m.tdoaTarget, s.tdoaRef, &points, &count);
    } else {
      TwoStarFix(s, m, box, result);
    }
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  ArmAllocationFailure(0);
  const FloatState after = ReadFloatState();
  EnterDefaultEnvironment();

  EXPECT_TRUE(thrown);
  EXPECT_EQ(after, caller) << "left " << Describe(after) << ", was " << Describe(caller);
}

INSTANTIATE_TEST_SUITE_P(Allocations, OutOfMemoryTest, ::testing::ValuesIn(kFailingCalls),
                         [](const ::testing::TestParamInfo<FailingCall>& info) {
                           return std::string(info.param.name) + "_allocation_" +
                                  std::to_string(info.param.failing);
                         });

}  // namespace

#else

TEST(FloatEnvironmentTest, NeedsX86_64WithGlibc) { GTEST_SKIP() << "x86-64 with glibc only"; }

#endif
