// The stack an export needs: each export runs on a stack of exactly the size
// the header states, with an inaccessible page beneath it, and on a thread
// created with the smallest stack the system allows. Overrunning either
// stack is a segmentation fault, so every run happens in a child process
// (a death test) that must exit normally. The deepest byte each export
// touched is printed, to keep the stated figure honest.
//
// The figure is that of the optimised build: unoptimised and instrumented
// builds keep far more on the stack, and skip.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "fix_scenarios.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#  define DLL_TUKA_INSTRUMENTED 1
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
      __has_feature(memory_sanitizer)
#    define DLL_TUKA_INSTRUMENTED 1
#  endif
#endif

namespace {

// What the header promises for one call.
constexpr std::size_t kStatedStackBytes = 8 * 1024;

constexpr unsigned char kPaint = 0xA5;

const TwoStarScenario kPair = GeostationaryPair();
const TwoStarMeasurements kPairMeasured = MeasureTwoStar(kPair, GeoPoint{104.0, 22.0, 0.0});
const SingleStarScenario kLow = LowOrbitThreeEpochs();
const SingleStarMeasurements kLowMeasured = MeasureSingleStar(kLow, GeoPoint{115.0, 25.0, 0.0});

// The line a line export delivered, released on the small stack too.
void Release(LinePoint* points, std::int32_t count) {
  if (count <= 0) std::abort();  // the scenarios trace real lines
  freeBuff(points);
}

struct Export {
  const char* name;
  void (*call)();
};

const Export kExports[] = {
    {"TwoStar_SCX",
     [] {
       SearchBox box;
       LinePoint* points = nullptr;
       std::int32_t count = 0;
       TwoStar_SCX(&kPair.sat1, &kPair.sat2, &kPair.station, &box, kPairMeasured.tdoaTarget,
                   kPair.tdoaRef, &points, &count);
       Release(points, count);
     }},
    {"TwoStar_PCX",
     [] {
       SearchBox box;
       LinePoint* points = nullptr;
       std::int32_t count = 0;
       TwoStar_PCX(&kPair.sat1, &kPair.sat2, &kPair.station, &box, kPairMeasured.fdoaTarget,
                   kPair.fdoaRef, kPair.freqTarget, kPair.freqRef, &points, &count);
       Release(points, count);
     }},
    {"SingleStar_PCX",
     [] {
       SearchBox box;
       LinePoint* points = nullptr;
       std::int32_t count = 0;
       SingleStar_PCX(&kLow.s0, &kLow.s1, &box, kLowMeasured.fdoa01, kLow.freq, &points, &count);
       Release(points, count);
     }},
    {"TwoStar_DTFO_DW",
     [] {
       SearchBox box;
       FixResult result;
       TwoStarFix(kPair, kPairMeasured, box, result);
     }},
    {"SingleStar_DFO_DW",
     [] {
       SearchBox box;
       FixResult result;
       SingleStarFix(kLow, kLowMeasured, box, result);
     }},
};

void PrintTo(const Export& e, std::ostream* os) { *os << e.name; }

// `bytes` of stack with one inaccessible page beneath, painted.
class GuardedStack {
 public:
  explicit GuardedStack(std::size_t bytes) : bytes_(bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t rounded = (bytes + page - 1) / page * page;
    mappedBytes_ = page + rounded;
    void* mapped =
        mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) std::abort();
    mapped_ = static_cast<unsigned char*>(mapped);
    if (mprotect(mapped_, page, PROT_NONE) != 0) std::abort();
    // The stack ends at the top of the mapping and is exactly `bytes` long.
    base_ = mapped_ + mappedBytes_ - bytes_;
    if (base_ - page < mapped_) std::abort();
    std::memset(mapped_ + page, kPaint, mappedBytes_ - page);
  }
  ~GuardedStack() { munmap(mapped_, mappedBytes_); }
  GuardedStack(const GuardedStack&) = delete;
  GuardedStack& operator=(const GuardedStack&) = delete;

  unsigned char* base() const { return base_; }
  std::size_t bytes() const { return bytes_; }

  // Bytes from the top of the stack down to the deepest one written.
  std::size_t Touched() const {
    std::size_t untouched = 0;
    while (untouched < bytes_ && base_[untouched] == kPaint) ++untouched;
    return bytes_ - untouched;
  }

 private:
  std::size_t bytes_;
  std::size_t mappedBytes_ = 0;
  unsigned char* mapped_ = nullptr;
  unsigned char* base_ = nullptr;
};

// makecontext passes only ints: the export to run waits here.
void (*gPendingCall)() = nullptr;

void RunPendingCall() { gPendingCall(); }

// Runs `call` on `stack` and returns how deep it went.
std::size_t RunOnStack(void (*call)(), const GuardedStack& stack) {
  ucontext_t caller;
  ucontext_t callee;
  if (getcontext(&callee) != 0) std::abort();
  callee.uc_stack.ss_sp = stack.base();
  callee.uc_stack.ss_size = stack.bytes();
  callee.uc_link = &caller;
  gPendingCall = call;
  makecontext(&callee, RunPendingCall, 0);
  if (swapcontext(&caller, &callee) != 0) std::abort();
  return stack.Touched();
}

void* RunOnThread(void* call) {
  reinterpret_cast<void (*)()>(call)();
  return nullptr;
}

// Runs `call` on a new thread whose stack, guard page beneath, holds
// `bytes` in all, the thread's own records included.
void RunOnThreadWithStack(void (*call)(), std::size_t bytes) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) std::abort();
  if (pthread_attr_setstacksize(&attributes, bytes) != 0) std::abort();
  pthread_t thread;
  if (pthread_create(&thread, &attributes, RunOnThread, reinterpret_cast<void*>(call)) != 0) {
    std::abort();
  }
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

class StackUse : public testing::TestWithParam<Export> {
 protected:
  void SetUp() override {
#if defined(DLL_TUKA_INSTRUMENTED) || !defined(__OPTIMIZE__)
    GTEST_SKIP() << "the stated stack is that of the optimised, uninstrumented build";
#endif
    testing::FLAGS_gtest_death_test_style = "threadsafe";
  }
};

TEST_P(StackUse, TouchesNoMoreThanTheStatedStack) {
  const Export& e = GetParam();
  const GuardedStack roomy(16 * kStatedStackBytes);
  const std::size_t touched = RunOnStack(e.call, roomy);
  std::printf("%s touched %zu bytes of stack\n", e.name, touched);
  RecordProperty("stack_bytes", std::to_string(touched));
  EXPECT_LE(touched, kStatedStackBytes);
}

TEST_P(StackUse, RunsOnExactlyTheStatedStackAboveAGuardPage) {
  const Export& e = GetParam();
  EXPECT_EXIT(
      {
        const GuardedStack stack(kStatedStackBytes);
        RunOnStack(e.call, stack);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_P(StackUse, RunsOnAThreadWithTheSmallestStackTheSystemAllows) {
  const Export& e = GetParam();
  EXPECT_EXIT(
      {
        RunOnThreadWithStack(e.call, PTHREAD_STACK_MIN);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(EveryComputingExport, StackUse, testing::ValuesIn(kExports),
                         [](const testing::TestParamInfo<Export>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
