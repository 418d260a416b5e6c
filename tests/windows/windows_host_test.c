/*
 * A Windows host of DLL_TUKA.dll, as a real one is built: the DLL is loaded
 * with LoadLibrary and its six exports found with GetProcAddress (no import
 * library, no header-declared imports).
 *
 * 1. Every export on the scenario table, compared output by output with the
 *    vectors that the Linux build computed from the same table.
 * 2. The same calls under a caller's changed floating-point environment:
 *    the same bits, and the caller's environment untouched afterwards.
 * 3. A few thousand trace and release cycles: the process's memory does not
 *    grow.
 *
 * Usage: windows_host_test [DLL]   (default: DLL_TUKA.dll beside the program)
 */
/* windows.h first: psapi.h builds on its types. */
/* clang-format off */
#include <windows.h>
#include <psapi.h>
/* clang-format on */

#include <fenv.h>
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "DLL_TUKA.h"
#include "export_scenarios.h"
#include "reference_vectors.h"

static int failures = 0;

static void fail(const char* what) {
  fprintf(stderr, "FAILED: %s\n", what);
  ++failures;
}

/* ---- Loading ------------------------------------------------------------ */

static DllTukaExports dll;

/* GetProcAddress returns a FARPROC; going through void (*)(void) converts it
 * to the export's real type without a cast warning. */
typedef void (*AnyFunction)(void);

static AnyFunction find_export(HMODULE module, const char* name) {
  AnyFunction function = (AnyFunction)(void (*)(void))GetProcAddress(module, name);
  if (function == NULL) {
    fprintf(stderr, "FAILED: %s is not exported (error %lu)\n", name, GetLastError());
    exit(1);
  }
  return function;
}

static void load_dll(const char* path) {
  char loaded[MAX_PATH];
  HMODULE module = LoadLibraryA(path);
  if (module == NULL) {
    fprintf(stderr, "FAILED: cannot load %s (error %lu)\n", path, GetLastError());
    exit(1);
  }
  dll.TwoStar_SCX = (void (*)(const SatState*, const SatState*, const GeoPoint*, SearchBox*, double,
                              double, LinePoint**, int32_t*))find_export(module, "TwoStar_SCX");
  dll.TwoStar_PCX =
      (void (*)(const SatState*, const SatState*, const GeoPoint*, SearchBox*, double, double,
                double, double, LinePoint**, int32_t*))find_export(module, "TwoStar_PCX");
  dll.SingleStar_PCX = (void (*)(const SatState*, const SatState*, SearchBox*, double, double,
                                 LinePoint**, int32_t*))find_export(module, "SingleStar_PCX");
  dll.TwoStar_DTFO_DW =
      (void (*)(const SatState*, const SatState*, const GeoPoint*, SearchBox*, double, double,
                double, double, double, double, FixResult*))find_export(module, "TwoStar_DTFO_DW");
  dll.SingleStar_DFO_DW =
      (void (*)(const SatState*, const SatState*, const SatState*, SearchBox*, double, double,
                double, FixResult*))find_export(module, "SingleStar_DFO_DW");
  dll.freeBuff = (void (*)(LinePoint*))find_export(module, "freeBuff");
  if (GetModuleFileNameA(module, loaded, sizeof loaded) > 0) {
    printf("loaded %s\n", loaded);
  }
}

/* ---- Collected outputs --------------------------------------------------- */

typedef struct Output {
  size_t scenario;
  ExportCall call;
  OutputKind kind;
  double value;
} Output;

typedef struct OutputList {
  Output* items;
  size_t count;
  size_t capacity;
} OutputList;

/* Stores one output. Uses no floating-point arithmetic, so it may run under
 * any caller environment. */
static void collect(void* context, size_t scenario, ExportCall call, OutputKind kind,
                    double value) {
  OutputList* list = (OutputList*)context;
  if (list->count == list->capacity) {
    const size_t capacity = list->capacity == 0 ? 4096 : 2 * list->capacity;
    Output* items = (Output*)realloc(list->items, capacity * sizeof *items);
    if (items == NULL) {
      fprintf(stderr, "FAILED: out of memory collecting outputs\n");
      exit(1);
    }
    list->items = items;
    list->capacity = capacity;
  }
  list->items[list->count].scenario = scenario;
  list->items[list->count].call = call;
  list->items[list->count].kind = kind;
  list->items[list->count].value = value;
  ++list->count;
}

static void run_scenarios(const DllTukaExports* exports, OutputList* list) {
  ExportOutputSink sink;
  size_t i;
  sink.context = list;
  sink.value = collect;
  for (i = 0; i < EXPORT_SCENARIO_COUNT; ++i) {
    run_export_scenario(exports, i, &sink);
  }
}

static uint64_t bits_of(double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

static double double_of(uint64_t bits) {
  double value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

/* Distance in units in the last place between two finite doubles: the
 * number of representable doubles from one to the other. */
static uint64_t ulps_between(double a, double b) {
  const uint64_t sign = (uint64_t)1 << 63;
  const uint64_t ua = bits_of(a), ub = bits_of(b);
  /* Map the sign-magnitude encoding onto one monotonic unsigned line. */
  const uint64_t ka = (ua & sign) ? sign - (ua & ~sign) : sign + ua;
  const uint64_t kb = (ub & sign) ? sign - (ub & ~sign) : sign + ub;
  return ka > kb ? ka - kb : kb - ka;
}

/* ---- 1. Outputs against the Linux reference ------------------------------ */

/* What the platform's sine, cosine, arc tangent and arc sine may move.
 * The window's edges are means of sub-satellite coordinates plus or minus
 * 30: an ulp in an arc tangent or arc sine moves them by an ulp or two.
 * Sample latitudes are running sums from latMin: identical with it, and
 * otherwise shifted with it, gaining at most an ulp of 90 degrees a step
 * over 601 steps. Crossing longitudes are running sums from lonMin and
 * bisection midpoints: they move by the window's shift in degrees (a few
 * ulps of an edge up to 360 degrees, whatever their own size near 0) and a
 * few roundings more; 1e-12 degrees is 16 ulps at 360. (Should an ulp ever
 * flip the sign test of a bisection step, a crossing would move by up to
 * 0.3 / 2^6 degrees: that is not allowed here, and would show up as a
 * failure to be looked at.) A fix converges over its 20 refinement passes
 * to the same position within the arithmetic's noise; 1e-9 degrees is a
 * tenth of a millimetre. */
#define WINDOW_TOLERANCE_ULPS 8
#define SAMPLE_LAT_SHIFT_TOLERANCE_DEG 1e-11
#define SAMPLE_LON_TOLERANCE_DEG 1e-12
#define FIX_ANGLE_TOLERANCE_DEG 1e-9
#define FIX_HEIGHT_TOLERANCE_M 1e-4

typedef struct KindFigures {
  unsigned long compared;
  unsigned long differing;
  uint64_t max_ulps;
  double max_difference;
} KindFigures;

static int is_marker(OutputKind kind, double value) {
  if (kind == OUTPUT_SAMPLE_LON) return value == -1.0;
  if (kind == OUTPUT_FIX_LON || kind == OUTPUT_FIX_LAT || kind == OUTPUT_FIX_HEIGHT) {
    return value == 999.0;
  }
  return 0;
}

static double fix_tolerance_of(OutputKind kind) {
  return kind == OUTPUT_FIX_HEIGHT ? FIX_HEIGHT_TOLERANCE_M : FIX_ANGLE_TOLERANCE_DEG;
}

static void report_mismatch(const Output* out, double expected, const char* rule) {
  char what[512];
  snprintf(what, sizeof what, "%s, %s, %s: %.17g on Windows, %.17g on Linux (%s)",
           EXPORT_SCENARIOS[out->scenario].name, export_call_name(out->call),
           output_kind_name(out->kind), out->value, expected, rule);
  fail(what);
}

/* Compares one call's outputs. Bit identity is required where an output
 * cannot depend on the platform's transcendental functions: the count and
 * the -1 and 999 markers (constants, and the structure of the result), NaN
 * against non-NaN, the sample latitudes whenever the window's latMin agrees
 * (they are its running sums), and every window of a scenario whose
 * sub-satellite points are exact. Everything else may differ within the
 * tolerances above. */
static void compare_call(const Output* host, const ReferenceValue* reference, size_t count,
                         KindFigures figures[OUTPUT_KIND_COUNT]) {
  const ExportScenario* scenario = &EXPORT_SCENARIOS[host[0].scenario];
  const int same_lat_min = bits_of(host[0].value) == reference[0].bits;
  size_t k;
  for (k = 0; k < count; ++k) {
    const Output* out = &host[k];
    const double expected = double_of(reference[k].bits);
    const uint64_t ulps = ulps_between(out->value, expected);
    const double difference = fabs(out->value - expected);
    KindFigures* f = &figures[out->kind];
    ++f->compared;
    if (bits_of(out->value) == reference[k].bits) continue;
    if (isnan(out->value) && isnan(expected)) continue;
    ++f->differing;
    if (isnan(out->value) || isnan(expected)) {
      report_mismatch(out, expected, "NaN on one platform only");
      continue;
    }
    if (ulps > f->max_ulps) f->max_ulps = ulps;
    if (difference > f->max_difference) f->max_difference = difference;
    if (out->kind == OUTPUT_COUNT || is_marker(out->kind, out->value) ||
        is_marker(out->kind, expected)) {
      report_mismatch(out, expected, "must be identical");
    } else if (out->kind == OUTPUT_SAMPLE_LAT && same_lat_min) {
      report_mismatch(out, expected, "a running sum from an identical latMin");
    } else if (out->kind == OUTPUT_WINDOW_LAT || out->kind == OUTPUT_WINDOW_LON) {
      if (scenario->exactWindow) {
        report_mismatch(out, expected, "a window from exact sub-satellite points");
      } else if (ulps > WINDOW_TOLERANCE_ULPS) {
        report_mismatch(out, expected, "beyond the window tolerance");
      }
    } else if (out->kind == OUTPUT_SAMPLE_LAT) {
      if (difference > SAMPLE_LAT_SHIFT_TOLERANCE_DEG) {
        report_mismatch(out, expected, "beyond the shift of its window");
      }
    } else if (out->kind == OUTPUT_SAMPLE_LON) {
      if (difference > SAMPLE_LON_TOLERANCE_DEG) {
        report_mismatch(out, expected, "beyond the longitude tolerance");
      }
    } else if (difference > fix_tolerance_of(out->kind)) {
      report_mismatch(out, expected, "beyond the fix tolerance");
    }
  }
}

static void compare_with_reference(const OutputList* host) {
  KindFigures figures[OUTPUT_KIND_COUNT];
  size_t h = 0, r = 0, calls = 0, differing_calls = 0;
  int kind;
  memset(figures, 0, sizeof figures);
  while (h < host->count && r < REFERENCE_VALUE_COUNT) {
    const size_t scenario = host->items[h].scenario;
    const ExportCall call = host->items[h].call;
    size_t he = h, re = r, k;
    unsigned long before = 0, after = 0;
    while (he < host->count && host->items[he].scenario == scenario &&
           host->items[he].call == call) {
      ++he;
    }
    while (re < REFERENCE_VALUE_COUNT && REFERENCE_VALUES[re].scenario == scenario &&
           REFERENCE_VALUES[re].call == call) {
      ++re;
    }
    if (re == r) {
      fail("the reference vectors are out of step with the scenario table; rebuild them");
      return;
    }
    ++calls;
    for (k = 0; k < OUTPUT_KIND_COUNT; ++k) before += figures[k].differing;
    if (he - h != re - r) {
      char what[256];
      snprintf(what, sizeof what, "%s, %s: %u outputs on Windows, %u on Linux",
               EXPORT_SCENARIOS[scenario].name, export_call_name(call), (unsigned)(he - h),
               (unsigned)(re - r));
      fail(what);
    } else {
      compare_call(&host->items[h], &REFERENCE_VALUES[r], he - h, figures);
    }
    for (k = 0; k < OUTPUT_KIND_COUNT; ++k) after += figures[k].differing;
    if (after != before) {
      ++differing_calls;
      printf("  %s, %s: %lu of %u outputs differ\n", EXPORT_SCENARIOS[scenario].name,
             export_call_name(call), after - before, (unsigned)(he - h));
    }
    h = he;
    r = re;
  }
  if (h != host->count || r != REFERENCE_VALUE_COUNT) {
    fail("the reference vectors are out of step with the scenario table; rebuild them");
  }

  printf(
      "\nplatform differences against the Linux reference (%u scenarios, %u calls, %u calls "
      "with a difference)\n",
      (unsigned)EXPORT_SCENARIO_COUNT, (unsigned)calls, (unsigned)differing_calls);
  printf("  %-18s %9s %9s %10s %12s\n", "output", "compared", "differing", "max ulps",
         "max |diff|");
  for (kind = 0; kind < OUTPUT_KIND_COUNT; ++kind) {
    const KindFigures* f = &figures[kind];
    char ulps[32] = "-";
    /* In ulps for the window edges; the other outputs are sums and
     * positions whose size says nothing of their error (a longitude near 0
     * carries the error of an edge near 30). */
    if (kind == OUTPUT_WINDOW_LAT || kind == OUTPUT_WINDOW_LON) {
      snprintf(ulps, sizeof ulps, "%llu", (unsigned long long)f->max_ulps);
    }
    printf("  %-18s %9lu %9lu %10s %12.3g\n", output_kind_name((OutputKind)kind), f->compared,
           f->differing, ulps, f->max_difference);
  }
}

/* ---- 2. The caller's floating-point environment --------------------------- */

/* The caller-visible state: the x87 control word and exception flags, and
 * the SSE control and status register. */
typedef struct FloatState {
  unsigned short x87_control;
  unsigned short x87_flags;
  unsigned int mxcsr;
} FloatState;

static FloatState read_float_state(void) {
  FloatState state;
  unsigned short status;
  __asm__ __volatile__("fnstcw %0" : "=m"(state.x87_control));
  __asm__ __volatile__("fnstsw %0" : "=m"(status));
  __asm__ __volatile__("stmxcsr %0" : "=m"(state.mxcsr));
  state.x87_flags = (unsigned short)(status & 0x3F);
  return state;
}

static int same_state(FloatState a, FloatState b) {
  return a.x87_control == b.x87_control && a.x87_flags == b.x87_flags && a.mxcsr == b.mxcsr;
}

/* The environment a Windows x64 program normally runs in. */
static void set_default_float_state(void) {
  const unsigned short control = 0x037F;
  const unsigned int mxcsr = 0x1F80;
  __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(control));
  __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
}

/* Every export wrapped: the state before the call must be the state after. */
static unsigned long checked_calls = 0;
static unsigned long changed_calls = 0;
static const char* first_changed = NULL;
static FloatState changed_before, changed_after;

static void check_unchanged(FloatState before, const char* name) {
  const FloatState after = read_float_state();
  ++checked_calls;
  if (!same_state(before, after)) {
    if (changed_calls == 0) {
      first_changed = name;
      changed_before = before;
      changed_after = after;
    }
    ++changed_calls;
  }
}

static void checked_TwoStar_SCX(const SatState* a, const SatState* b, const GeoPoint* station,
                                SearchBox* box, double t, double tr, LinePoint** points,
                                int32_t* count) {
  const FloatState before = read_float_state();
  dll.TwoStar_SCX(a, b, station, box, t, tr, points, count);
  check_unchanged(before, "TwoStar_SCX");
}

static void checked_TwoStar_PCX(const SatState* a, const SatState* b, const GeoPoint* station,
                                SearchBox* box, double f, double fr, double ft, double ff,
                                LinePoint** points, int32_t* count) {
  const FloatState before = read_float_state();
  dll.TwoStar_PCX(a, b, station, box, f, fr, ft, ff, points, count);
  check_unchanged(before, "TwoStar_PCX");
}

static void checked_SingleStar_PCX(const SatState* a, const SatState* b, SearchBox* box, double f,
                                   double carrier, LinePoint** points, int32_t* count) {
  const FloatState before = read_float_state();
  dll.SingleStar_PCX(a, b, box, f, carrier, points, count);
  check_unchanged(before, "SingleStar_PCX");
}

static void checked_TwoStar_DTFO_DW(const SatState* a, const SatState* b, const GeoPoint* station,
                                    SearchBox* box, double t, double f, double tr, double fr,
                                    double ft, double ff, FixResult* result) {
  const FloatState before = read_float_state();
  dll.TwoStar_DTFO_DW(a, b, station, box, t, f, tr, fr, ft, ff, result);
  check_unchanged(before, "TwoStar_DTFO_DW");
}

static void checked_SingleStar_DFO_DW(const SatState* s0, const SatState* s1, const SatState* s2,
                                      SearchBox* box, double f01, double f02, double carrier,
                                      FixResult* result) {
  const FloatState before = read_float_state();
  dll.SingleStar_DFO_DW(s0, s1, s2, box, f01, f02, carrier, result);
  check_unchanged(before, "SingleStar_DFO_DW");
}

static void checked_freeBuff(LinePoint* points) {
  const FloatState before = read_float_state();
  dll.freeBuff(points);
  check_unchanged(before, "freeBuff");
}

typedef struct CallerEnvironment {
  const char* name;
  unsigned int rounding;    /* _RC_NEAR, _RC_DOWN, _RC_UP or _RC_CHOP */
  unsigned int unmasked;    /* _EM_ bits whose traps are enabled */
  int x87_double_precision; /* 53-bit x87 precision control */
  int flags_raised;         /* invalid and divide-by-zero raised beforehand */
} CallerEnvironment;

static const CallerEnvironment CALLER_ENVIRONMENTS[] = {
    {"round down, 53-bit x87 precision", _RC_DOWN, 0, 1, 0},
    {"round up", _RC_UP, 0, 0, 0},
    {"round toward zero", _RC_CHOP, 0, 0, 0},
    {"invalid, divide-by-zero and overflow trapping", _RC_NEAR,
     _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW, 0, 0},
    {"invalid and divide-by-zero flags raised", _RC_NEAR, 0, 0, 1},
    {"all of it: round up, 53-bit, trapping", _RC_UP, _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW,
     1, 0},
};

/* The x87 rounding-control bits of an _RC_ mode. */
static unsigned int x87_rounding_bits(unsigned int rounding) {
  switch (rounding) {
    case _RC_DOWN:
      return 1;
    case _RC_UP:
      return 2;
    case _RC_CHOP:
      return 3;
    default:
      return 0;
  }
}

/* Sets up the environment as a host would: the SSE unit with the C
 * runtime's _controlfp_s (which on x64 leaves the x87 unit alone), and the
 * x87 unit, where MinGW's sine and cosine run, with fldcw: the same rounding
 * and traps, and the precision control. Returns 0 if the state read back is
 * not the one asked for. */
static int enter_caller_environment(const CallerEnvironment* environment) {
  const unsigned int rc_bits = x87_rounding_bits(environment->rounding);
  unsigned int control;
  unsigned short x87 = 0x037F;
  FloatState state;
  set_default_float_state();
  if (environment->flags_raised) {
    feraiseexcept(FE_INVALID | FE_DIVBYZERO);
  }
  if (_controlfp_s(&control, environment->rounding, _MCW_RC) != 0) return 0;
  if (_controlfp_s(&control, _MCW_EM & ~environment->unmasked, _MCW_EM) != 0) return 0;
  x87 = (unsigned short)((x87 & ~0x0C00u) | (rc_bits << 10));
  if (environment->unmasked & _EM_INVALID) x87 &= (unsigned short)~0x0001u;
  if (environment->unmasked & _EM_ZERODIVIDE) x87 &= (unsigned short)~0x0004u;
  if (environment->unmasked & _EM_OVERFLOW) x87 &= (unsigned short)~0x0008u;
  if (environment->x87_double_precision) x87 = (unsigned short)((x87 & ~0x0300u) | 0x0200u);
  __asm__ __volatile__("fldcw %0" : : "m"(x87));

  state = read_float_state();
  if (state.x87_control != x87 || ((state.mxcsr >> 13) & 3u) != rc_bits) return 0;
  if (environment->unmasked != 0 && (state.mxcsr & 0x280) != 0) return 0; /* IM, ZM clear */
  if (environment->flags_raised && (state.mxcsr & 0x5) == 0 && (state.x87_flags & 0x5) == 0) {
    return 0;
  }
  return 1;
}

static void check_caller_environments(const OutputList* reference_run) {
  static const DllTukaExports checked = {checked_TwoStar_SCX,       checked_TwoStar_PCX,
                                         checked_SingleStar_PCX,    checked_TwoStar_DTFO_DW,
                                         checked_SingleStar_DFO_DW, checked_freeBuff};
  size_t e;
  printf("\ncaller environments (every scenario, every export)\n");
  for (e = 0; e < sizeof CALLER_ENVIRONMENTS / sizeof CALLER_ENVIRONMENTS[0]; ++e) {
    const CallerEnvironment* environment = &CALLER_ENVIRONMENTS[e];
    OutputList run = {NULL, 0, 0};
    size_t k, differing = 0;
    int entered;
    checked_calls = 0;
    changed_calls = 0;
    entered = enter_caller_environment(environment);
    if (entered) {
      run_scenarios(&checked, &run);
    }
    set_default_float_state();
    if (!entered) {
      char what[256];
      snprintf(what, sizeof what, "the host could not set up \"%s\"", environment->name);
      fail(what);
      continue;
    }
    if (run.count != reference_run->count) {
      differing = run.count > reference_run->count ? run.count : reference_run->count;
    } else {
      for (k = 0; k < run.count; ++k) {
        if (bits_of(run.items[k].value) != bits_of(reference_run->items[k].value)) ++differing;
      }
    }
    printf("  %-46s %6lu calls, %lu changed the caller's state, %u of %u outputs differ\n",
           environment->name, checked_calls, changed_calls, (unsigned)differing,
           (unsigned)reference_run->count);
    if (differing != 0) {
      char what[256];
      snprintf(what, sizeof what, "\"%s\" changes results", environment->name);
      fail(what);
    }
    if (changed_calls != 0) {
      char what[256];
      snprintf(what, sizeof what,
               "\"%s\": %s changed the caller's state (x87 control %04x flags %02x, MXCSR "
               "%08x before; %04x %02x %08x after)",
               environment->name, first_changed, changed_before.x87_control,
               changed_before.x87_flags, changed_before.mxcsr, changed_after.x87_control,
               changed_after.x87_flags, changed_after.mxcsr);
      fail(what);
    }
    free(run.items);
  }
}

/* Whether GCC's merging of sin and cos of one argument into sincos (which
 * it does in the library's geodetic conversion) gives other bits than the
 * two separate calls, on this platform's runtime. The calls through
 * volatile pointers cannot be merged. */
static void measure_sincos_merging(void) {
  double (*volatile separate_sin)(double) = sin;
  double (*volatile separate_cos)(double) = cos;
  const long samples = 200001;
  long i, differing = 0;
  for (i = 0; i < samples; ++i) {
    /* -3.8 to 3.8 radians: every latitude and window longitude in radians. */
    const double x = -3.8 + (double)i * (7.6 / (double)(samples - 1));
    double s, c;
    __builtin_sincos(x, &s, &c);
    if (bits_of(s) != bits_of(separate_sin(x)) || bits_of(c) != bits_of(separate_cos(x))) {
      ++differing;
    }
  }
  printf("\nsincos against separate sin and cos: %ld of %ld arguments differ\n", differing,
         samples);
}

/* ---- 3. Memory across the boundary ---------------------------------------- */

/* Bytes in busy blocks over all of the process's heaps, the C runtime's
 * (which the DLL's operator new draws on) included. */
static unsigned long long heap_bytes_in_use(void) {
  HANDLE heaps[256];
  const DWORD found = GetProcessHeaps(256, heaps);
  unsigned long long total = 0;
  DWORD i;
  for (i = 0; i < found && i < 256; ++i) {
    PROCESS_HEAP_ENTRY entry;
    if (!HeapLock(heaps[i])) continue;
    entry.lpData = NULL;
    while (HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    }
    HeapUnlock(heaps[i]);
  }
  return total;
}

/* The commit charge (PagefileUsage, which Windows also reports as
 * PrivateUsage; Wine fills only the former). */
static unsigned long long private_bytes(void) {
  PROCESS_MEMORY_COUNTERS_EX counters;
  memset(&counters, 0, sizeof counters);
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&counters,
                            sizeof counters)) {
    return 0;
  }
  return counters.PagefileUsage;
}

/* Mostly the exact-zero line of identical epochs, which is quick to trace
 * (its search ends at the first interval of each latitude) and delivers the
 * longest frequency-difference line there is, 201 samples; some realistic
 * traces and fixes besides. */
#define QUICK_CYCLES 3000
#define REALISTIC_CYCLES 300
#define FIX_CYCLES 100
#define KEPT_LINES 200
#define HEAP_SLACK_BYTES (64 * 1024)
#define PRIVATE_SLACK_BYTES (2 * 1024 * 1024)

static const ExportScenario* scenario_named(const char* name) {
  size_t i;
  for (i = 0; i < EXPORT_SCENARIO_COUNT; ++i) {
    if (strcmp(EXPORT_SCENARIOS[i].name, name) == 0) return &EXPORT_SCENARIOS[i];
  }
  fprintf(stderr, "FAILED: scenario %s is missing\n", name);
  exit(1);
}

static LinePoint* trace(const ExportScenario* s, int32_t* count) {
  SearchBox box;
  LinePoint* points = NULL;
  dll.SingleStar_PCX(&s->sat[0], &s->sat[1], &box, s->fdoa01, s->freq, &points, count);
  return points;
}

static void check_memory(void) {
  const ExportScenario* quick = scenario_named("identical_epochs");
  const ExportScenario* realistic = scenario_named("low_orbit_east_asia");
  LinePoint* kept[KEPT_LINES];
  unsigned long long heap0, heap1, heap2, heap3, private0, private1;
  int32_t quick_count = 0, realistic_count = 0;
  size_t i;
  SearchBox box;
  FixResult result;
  /* Warm up: the runtime's heap takes what it needs for the first calls. */
  for (i = 0; i < 20; ++i) {
    dll.freeBuff(trace(quick, &quick_count));
    dll.freeBuff(trace(realistic, &realistic_count));
  }
  heap0 = heap_bytes_in_use();
  private0 = private_bytes();
  for (i = 0; i < QUICK_CYCLES; ++i) dll.freeBuff(trace(quick, &quick_count));
  for (i = 0; i < REALISTIC_CYCLES; ++i) dll.freeBuff(trace(realistic, &realistic_count));
  for (i = 0; i < FIX_CYCLES; ++i) {
    dll.SingleStar_DFO_DW(&realistic->sat[0], &realistic->sat[1], &realistic->sat[2], &box,
                          realistic->fdoa01, realistic->fdoa02, realistic->freq, &result);
  }
  heap1 = heap_bytes_in_use();
  private1 = private_bytes();

  /* The probe must see the DLL's allocations: lines kept, not released. */
  for (i = 0; i < KEPT_LINES; ++i) kept[i] = trace(quick, &quick_count);
  heap2 = heap_bytes_in_use();
  for (i = 0; i < KEPT_LINES; ++i) dll.freeBuff(kept[i]);
  heap3 = heap_bytes_in_use();

  printf("\nmemory: %d + %d trace/freeBuff cycles (%d and %d samples), %d fixes\n", QUICK_CYCLES,
         REALISTIC_CYCLES, (int)quick_count, (int)realistic_count, FIX_CYCLES);
  printf("  heap in use  %llu -> %llu bytes (%+lld)\n", heap0, heap1,
         (long long)heap1 - (long long)heap0);
  printf("  committed    %llu -> %llu bytes (%+lld)\n", private0, private1,
         (long long)private1 - (long long)private0);
  printf("  %d lines kept: heap %+lld bytes (%d x %d samples x 24 = %d), after freeBuff %+lld\n",
         KEPT_LINES, (long long)heap2 - (long long)heap1, KEPT_LINES, (int)quick_count,
         KEPT_LINES * (int)quick_count * 24, (long long)heap3 - (long long)heap1);

  if (quick_count != 201 || realistic_count <= 0) fail("memory: unexpected line lengths");
  if (heap2 < heap1 + (unsigned long long)KEPT_LINES * (unsigned long long)quick_count * 24u) {
    fail("memory: the heap probe does not see the DLL's allocations");
  }
  if (heap1 > heap0 + HEAP_SLACK_BYTES) fail("memory: the heap grows across release cycles");
  if (heap3 > heap1 + HEAP_SLACK_BYTES) fail("memory: freeBuff does not return kept lines");
  if (private0 == 0) {
    fail("memory: GetProcessMemoryInfo reports nothing");
  } else if (private1 > private0 + PRIVATE_SLACK_BYTES) {
    fail("memory: committed memory grows across release cycles");
  }
}

static void print_time(const char* what, DWORD* since) {
  const DWORD now = GetTickCount();
  printf("(%s: %.1f s)\n", what, (double)(now - *since) / 1000.0);
  *since = now;
}

int main(int argc, char** argv) {
  OutputList host = {NULL, 0, 0};
  DWORD start = GetTickCount();
  set_default_float_state();
  load_dll(argc > 1 ? argv[1] : "DLL_TUKA.dll");

  run_scenarios(&dll, &host);
  compare_with_reference(&host);
  print_time("scenarios", &start);
  check_caller_environments(&host);
  print_time("caller environments", &start);
  measure_sincos_merging();
  check_memory();
  print_time("sincos and memory", &start);
  free(host.items);

  if (failures == 0) printf("Windows host: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
