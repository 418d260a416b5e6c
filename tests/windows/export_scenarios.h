/*
 * The scenario table that drives both the reference generator (a native
 * Linux program) and the Windows host test: every export called on the same
 * inputs in the same order, every output reported to a sink. The inputs are
 * literal doubles, so that no host-side sine or cosine can make the two
 * platforms disagree about what was asked.
 */
#ifndef EXPORT_SCENARIOS_H
#define EXPORT_SCENARIOS_H

#include <stddef.h>

#include "DLL_TUKA.h"

/* The six exports, reached through addresses (GetProcAddress on Windows,
 * the linked functions on Linux). */
typedef struct DllTukaExports {
  void (*TwoStar_SCX)(const SatState*, const SatState*, const GeoPoint*, SearchBox*, double, double,
                      LinePoint**, int32_t*);
  void (*TwoStar_PCX)(const SatState*, const SatState*, const GeoPoint*, SearchBox*, double, double,
                      double, double, LinePoint**, int32_t*);
  void (*SingleStar_PCX)(const SatState*, const SatState*, SearchBox*, double, double, LinePoint**,
                         int32_t*);
  void (*TwoStar_DTFO_DW)(const SatState*, const SatState*, const GeoPoint*, SearchBox*, double,
                          double, double, double, double, double, FixResult*);
  void (*SingleStar_DFO_DW)(const SatState*, const SatState*, const SatState*, SearchBox*, double,
                            double, double, FixResult*);
  void (*freeBuff)(LinePoint*);
} DllTukaExports;

typedef enum SatelliteSetup { TWO_SATELLITES, ONE_SATELLITE } SatelliteSetup;

/* Everything the exports read. Two satellites: sat[0] and sat[1] with the
 * station and the calibrated measurements. One satellite: sat[0..2] are the
 * epochs, fdoa01 and fdoa02 the differences on carrier freq. */
typedef struct ExportScenario {
  const char* name;
  SatelliteSetup setup;
  SatState sat[3];
  GeoPoint station;
  double tdoaTarget, tdoaRef;  /* s */
  double fdoaTarget, fdoaRef;  /* Hz */
  double freqTarget, freqRef;  /* Hz */
  double fdoa01, fdoa02, freq; /* Hz */
  /* The sub-satellite points, and so the windows, are exact on every
   * platform: the arc tangent and arc sine see only 0 or infinity. */
  int exactWindow;
} ExportScenario;

extern const ExportScenario EXPORT_SCENARIOS[];
extern const size_t EXPORT_SCENARIO_COUNT;

/* The export calls a scenario makes: the first three for two satellites,
 * the last three for one. */
typedef enum ExportCall {
  CALL_TWO_STAR_SCX,
  CALL_TWO_STAR_PCX,
  CALL_TWO_STAR_DTFO_DW,
  CALL_SINGLE_STAR_PCX_01,
  CALL_SINGLE_STAR_PCX_02,
  CALL_SINGLE_STAR_DFO_DW,
  EXPORT_CALL_COUNT
} ExportCall;

const char* export_call_name(ExportCall call);

/* What an output value is. A line call reports its window, its count and
 * then lat, lon1, lon2 of each sample; a fix call its window and then lon,
 * lat, height of fix1 and of fix2. */
typedef enum OutputKind {
  OUTPUT_WINDOW_LAT,
  OUTPUT_WINDOW_LON,
  OUTPUT_COUNT,
  OUTPUT_SAMPLE_LAT,
  OUTPUT_SAMPLE_LON,
  OUTPUT_FIX_LON,
  OUTPUT_FIX_LAT,
  OUTPUT_FIX_HEIGHT,
  OUTPUT_KIND_COUNT
} OutputKind;

const char* output_kind_name(OutputKind kind);

typedef struct ExportOutputSink {
  void* context;
  void (*value)(void* context, size_t scenario, ExportCall call, OutputKind kind, double value);
} ExportOutputSink;

/* Runs scenario `index` through `exports` and reports every output, in
 * order. Returned lines are released with the DLL's freeBuff. */
void run_export_scenario(const DllTukaExports* exports, size_t index, const ExportOutputSink* sink);

#endif /* EXPORT_SCENARIOS_H */
