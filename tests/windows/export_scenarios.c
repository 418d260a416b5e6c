#include "export_scenarios.h"

#include <float.h>
#include <math.h>

#define GEOSTATIONARY_ASIA_SAT1 \
  { -14766138.406587532, 39493831.1645569, 36757.76588783196, 1.2, -0.8, 3.0 }
#define GEOSTATIONARY_ASIA_SAT2 \
  { -16474785.045580627, 38812161.326068446, -22054.66131881658, -0.9, 1.1, -2.5 }
#define GEOSTATIONARY_ASIA_MEASUREMENTS                                 \
  .station = {116.3, 39.9, 50.0}, .tdoaTarget = 0.00014733526875009356, \
  .tdoaRef = -4.231604476151922e-05, .fdoaTarget = 37.867096980998255,  \
  .fdoaRef = 40.84388850032313, .freqTarget = 3900000000.0, .freqRef = 3950000000.0

#define LOW_ORBIT_EPOCH0                                                          \
  {                                                                               \
    -1261735.8055122383, 6933181.269924529, 2185390.52087604, -3453.435422387876, \
        -2513.895399419432, 5981.525612233885                                     \
  }
#define LOW_ORBIT_EPOCH1                                                          \
  {                                                                               \
    -1666156.7580227752, 6582750.042653823, 2885868.15826969, -3278.884726790574, \
        -3319.667865813311, 5679.19493896287                                      \
  }
#define LOW_ORBIT_EPOCH2                                                            \
  {                                                                                 \
    -2046795.1481963932, 6138357.270358055, 3545153.189361622, -3057.5315439513115, \
        -4078.0557103362785, 5295.799979868184                                      \
  }

/* Positions and velocities are Earth-fixed, m and m/s; the measurements are
 * those that the named emitter would produce (computed once, offline, with
 * the library's ellipsoid and constants), so every realistic line passes
 * near it and every fix finds it. */
const ExportScenario EXPORT_SCENARIOS[] = {
    /* Realistic. */

    /* Geostationary over 110.5 E and 113 E, station 116.3 E 39.9 N, emitter
     * 104 E 22 N: the example hosts' scenario. */
    {.name = "geostationary_asia",
     .setup = TWO_SATELLITES,
     .sat = {GEOSTATIONARY_ASIA_SAT1, GEOSTATIONARY_ASIA_SAT2},
     GEOSTATIONARY_ASIA_MEASUREMENTS},
    /* Inclined geostationary over 98.7 E and 111.2 E, station 103.4 E
     * 18.2 N, emitter 107.1 E 9.6 N. */
    {.name = "inclined_asia",
     .setup = TWO_SATELLITES,
     .sat = {{-6376121.310339053, 41668139.353729546, 955620.283980023, 120.2, -80.7, 30.5},
             {-15246053.608895177, 39306672.80421149, -588105.2768876255, -60.4, 150.9, -43.1}},
     .station = {103.4, 18.2, 35.0},
     .tdoaTarget = -5.3503140492766664e-05,
     .tdoaRef = 0.000416602877555668,
     .fdoaTarget = 1299.0125170189485,
     .fdoaRef = 1400.834980041439,
     .freqTarget = 1500000000.0,
     .freqRef = 1600000000.0},
    /* Over 172 E and 176.5 E, station 174.8 E 36.9 S, emitter 179.5 E 15 S:
     * the window reaches 204 E, and the lines' longitudes run beyond 180. */
    {.name = "antimeridian_pacific",
     .setup = TWO_SATELLITES,
     .sat = {{-41753660.309217006, 5868094.271737199, 14703.107917985524, 2.1, -1.5, 4.2},
             {-42085345.39509983, 2574049.994302138, -29406.214049853606, -1.7, 2.3, -3.6}},
     .station = {174.8, -36.9, 40.0},
     .tdoaTarget = -0.0001792933596168593,
     .tdoaRef = -2.9567372099933138e-05,
     .fdoaTarget = 152.64559186400598,
     .fdoaRef = 133.4685956408052,
     .freqTarget = 12000000000.0,
     .freqRef = 12100000000.0},
    /* Ku band over 13 E and 19.2 E, station 8.68 E 50.11 N (outside the
     * window, which only the emitter needs to be in), emitter 3.38 E
     * 6.52 N. */
    {.name = "west_africa_ku",
     .setup = TWO_SATELLITES,
     .sat = {{41083316.90795676, 9484831.05997826, 44109.31660948701, 0.6, 1.9, -2.2},
             {39818670.12821637, 13866328.018524386, -36757.76588783196, -1.1, -0.7, 2.8}},
     .station = {8.68, 50.11, 110.0},
     .tdoaTarget = 0.0005945456131019078,
     .tdoaRef = 0.00024376211802396757,
     .fdoaTarget = -95.36480736082487,
     .fdoaRef = -114.28743753214697,
     .freqTarget = 11700000000.0,
     .freqRef = 11750000000.0},
    /* On the equator over exactly 0 E and 90 E (x and y axes), station 30 E
     * 20 N, emitter 45 E 10 N. The sub-satellite points are exact on every
     * platform (the arc tangent of 0 and of infinity, the arc sine of 0),
     * so the window is too. */
    {.name = "equatorial_axes",
     .setup = TWO_SATELLITES,
     .sat = {{42164000.0, 0.0, 0.0, 0.0, 3074.66, 0.5},
             {0.0, 42164000.0, 0.0, -3074.66, 0.0, -0.4}},
     .station = {30.0, 20.0, 0.0},
     .tdoaTarget = -4.9704923510276086e-17,
     .tdoaRef = 0.008045984649208218,
     .fdoaTarget = 14387.31895150577,
     .fdoaRef = 13258.713645744843,
     .freqTarget = 6000000000.0,
     .freqRef = 6100000000.0,
     .exactWindow = 1},
    /* 1000 km, 60 degrees inclination, seen at 0, 120 and 240 s, emitter
     * 115 E 25 N. */
    {.name = "low_orbit_east_asia",
     .setup = ONE_SATELLITE,
     .sat = {LOW_ORBIT_EPOCH0, LOW_ORBIT_EPOCH1, LOW_ORBIT_EPOCH2},
     .fdoa01 = 11694.56156745002,
     .fdoa02 = 37447.18802635313,
     .freq = 2200000000.0},
    /* 800 km, 98 degrees, seen at 0, 90 and 180 s, emitter 10 E 45 N, UHF. */
    {.name = "polar_orbit_europe",
     .setup = ONE_SATELLITE,
     .sat = {{6216449.340255181, -499501.82053771045, 3554140.1301298183, -3725.915562930249,
              -898.1501360278365, 6390.670284047731},
             {5854491.207624046, -578039.1729615781, 4112962.4296428245, -4311.746347996094,
              -845.8545685317953, 6018.567986471498},
             {5441463.681677617, -651534.223872177, 4635906.889637186, -4859.96527879272,
              -786.1805153371788, 5593.96503515858}},
     .fdoa01 = 1606.546485534284,
     .fdoa02 = 4219.7805317274215,
     .freq = 400000000.0},

    /* Hostile: non-finite, extreme and degenerate input. */

    /* Over 178.5 E and 177 W: the mean of the sub-satellite longitudes is
     * 0.75 E, so the window lies on the far side of the Earth, and so do
     * the lines and the fix. */
    {.name = "pair_straddling_antimeridian",
     .setup = TWO_SATELLITES,
     .sat = {{-42149548.88497231, 1103724.781278207, 14703.107917985524, 2.1, -1.5, 4.2},
             {-42106205.45275377, -2206692.721814023, -29406.214049853606, -1.7, 2.3, -3.6}},
     .station = {174.8, -36.9, 40.0},
     .tdoaTarget = 3.449385428694282e-05,
     .tdoaRef = 0.000141755662404324,
     .fdoaTarget = 133.5984377241348,
     .fdoaRef = 114.6726481360859,
     .freqTarget = 12000000000.0,
     .freqRef = 12100000000.0},
    {.name = "nan_satellite_position",
     .setup = TWO_SATELLITES,
     .sat = {{NAN, 39493831.1645569, 36757.76588783196, 1.2, -0.8, 3.0}, GEOSTATIONARY_ASIA_SAT2},
     GEOSTATIONARY_ASIA_MEASUREMENTS},
    {.name = "infinite_velocity",
     .setup = TWO_SATELLITES,
     .sat = {GEOSTATIONARY_ASIA_SAT1,
             {-16474785.045580627, 38812161.326068446, -22054.66131881658, -0.9, INFINITY, -2.5}},
     GEOSTATIONARY_ASIA_MEASUREMENTS},
    {.name = "satellite_at_earth_centre",
     .setup = TWO_SATELLITES,
     .sat = {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, GEOSTATIONARY_ASIA_SAT2},
     GEOSTATIONARY_ASIA_MEASUREMENTS},
    /* Every range and Doppler difference is exactly zero, and so is every
     * residual: the crossing search meets exact zeros everywhere. */
    {.name = "identical_satellites",
     .setup = TWO_SATELLITES,
     .sat = {GEOSTATIONARY_ASIA_SAT1, GEOSTATIONARY_ASIA_SAT1},
     .station = {116.3, 39.9, 50.0},
     .freqTarget = 3900000000.0,
     .freqRef = 3950000000.0},
    /* A time difference of a whole second: no line, no fix. */
    {.name = "impossible_time_difference",
     .setup = TWO_SATELLITES,
     .sat = {GEOSTATIONARY_ASIA_SAT1, GEOSTATIONARY_ASIA_SAT2},
     .station = {116.3, 39.9, 50.0},
     .tdoaTarget = 1.0,
     .fdoaTarget = 37.867096980998255,
     .fdoaRef = 40.84388850032313,
     .freqTarget = 3900000000.0,
     .freqRef = 3950000000.0},
    {.name = "nan_station_and_zero_carriers",
     .setup = TWO_SATELLITES,
     .sat = {GEOSTATIONARY_ASIA_SAT1, GEOSTATIONARY_ASIA_SAT2},
     .station = {116.3, NAN, 50.0},
     .tdoaTarget = 0.00014733526875009356,
     .tdoaRef = -4.231604476151922e-05},
    /* Overflowing positions, a subnormal and a negative zero difference. */
    {.name = "huge_positions_tiny_differences",
     .setup = TWO_SATELLITES,
     .sat = {{1e300, -1e300, 1e300, 0.0, 0.0, 0.0}, {DBL_MAX, 0.0, -DBL_MAX, 1e300, 0.0, 0.0}},
     .station = {-0.0, 0.0, -0.0},
     .tdoaTarget = 4.9406564584124654e-324,
     .tdoaRef = -0.0,
     .fdoaTarget = -4.9406564584124654e-324,
     .fdoaRef = 0.0,
     .freqTarget = 1e-300,
     .freqRef = 1e300},
    {.name = "nan_epoch_velocity",
     .setup = ONE_SATELLITE,
     .sat = {LOW_ORBIT_EPOCH0,
             {-1666156.7580227752, 6582750.042653823, 2885868.15826969, NAN, -3319.667865813311,
              5679.19493896287},
             LOW_ORBIT_EPOCH2},
     .fdoa01 = 11694.56156745002,
     .fdoa02 = 37447.18802635313,
     .freq = 2200000000.0},
    {.name = "epoch_at_earth_centre",
     .setup = ONE_SATELLITE,
     .sat = {LOW_ORBIT_EPOCH0, LOW_ORBIT_EPOCH1, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
     .fdoa01 = 11694.56156745002,
     .fdoa02 = 37447.18802635313,
     .freq = 2200000000.0},
    /* One state at all three epochs: every Doppler difference is exactly
     * zero, and so is every residual. */
    {.name = "identical_epochs",
     .setup = ONE_SATELLITE,
     .sat = {LOW_ORBIT_EPOCH0, LOW_ORBIT_EPOCH0, LOW_ORBIT_EPOCH0},
     .freq = 2200000000.0},
    {.name = "zero_carrier_infinite_difference",
     .setup = ONE_SATELLITE,
     .sat = {LOW_ORBIT_EPOCH0, LOW_ORBIT_EPOCH1, LOW_ORBIT_EPOCH2},
     .fdoa01 = 0.0,
     .fdoa02 = -INFINITY,
     .freq = 0.0},
};

const size_t EXPORT_SCENARIO_COUNT = sizeof EXPORT_SCENARIOS / sizeof EXPORT_SCENARIOS[0];

const char* export_call_name(ExportCall call) {
  static const char* const names[EXPORT_CALL_COUNT] = {
      "TwoStar_SCX",           "TwoStar_PCX",           "TwoStar_DTFO_DW",
      "SingleStar_PCX (0, 1)", "SingleStar_PCX (0, 2)", "SingleStar_DFO_DW"};
  return names[call];
}

const char* output_kind_name(OutputKind kind) {
  static const char* const names[OUTPUT_KIND_COUNT] = {
      "window latitude",  "window longitude", "count",        "sample latitude",
      "sample longitude", "fix longitude",    "fix latitude", "fix height"};
  return names[kind];
}

static void report(const ExportOutputSink* sink, size_t scenario, ExportCall call, OutputKind kind,
                   double value) {
  sink->value(sink->context, scenario, call, kind, value);
}

static void report_window(const ExportOutputSink* sink, size_t scenario, ExportCall call,
                          const SearchBox* box) {
  report(sink, scenario, call, OUTPUT_WINDOW_LAT, box->latMin);
  report(sink, scenario, call, OUTPUT_WINDOW_LAT, box->latMax);
  report(sink, scenario, call, OUTPUT_WINDOW_LON, box->lonMin);
  report(sink, scenario, call, OUTPUT_WINDOW_LON, box->lonMax);
}

/* Reports a returned line and releases it. */
static void report_line(const DllTukaExports* exports, const ExportOutputSink* sink,
                        size_t scenario, ExportCall call, const SearchBox* box, LinePoint* points,
                        int32_t count) {
  int32_t i;
  report_window(sink, scenario, call, box);
  report(sink, scenario, call, OUTPUT_COUNT, (double)count);
  for (i = 0; i < count; ++i) {
    report(sink, scenario, call, OUTPUT_SAMPLE_LAT, points[i].lat);
    report(sink, scenario, call, OUTPUT_SAMPLE_LON, points[i].lon1);
    report(sink, scenario, call, OUTPUT_SAMPLE_LON, points[i].lon2);
  }
  exports->freeBuff(points);
}

static void report_fix(const ExportOutputSink* sink, size_t scenario, ExportCall call,
                       const SearchBox* box, const FixResult* result) {
  report_window(sink, scenario, call, box);
  report(sink, scenario, call, OUTPUT_FIX_LON, result->fix1.lon);
  report(sink, scenario, call, OUTPUT_FIX_LAT, result->fix1.lat);
  report(sink, scenario, call, OUTPUT_FIX_HEIGHT, result->fix1.height);
  report(sink, scenario, call, OUTPUT_FIX_LON, result->fix2.lon);
  report(sink, scenario, call, OUTPUT_FIX_LAT, result->fix2.lat);
  report(sink, scenario, call, OUTPUT_FIX_HEIGHT, result->fix2.height);
}

void run_export_scenario(const DllTukaExports* exports, size_t index,
                         const ExportOutputSink* sink) {
  const ExportScenario* s = &EXPORT_SCENARIOS[index];
  SearchBox box;
  LinePoint* points;
  int32_t count;
  FixResult result;
  if (s->setup == TWO_SATELLITES) {
    exports->TwoStar_SCX(&s->sat[0], &s->sat[1], &s->station, &box, s->tdoaTarget, s->tdoaRef,
                         &points, &count);
    report_line(exports, sink, index, CALL_TWO_STAR_SCX, &box, points, count);
    exports->TwoStar_PCX(&s->sat[0], &s->sat[1], &s->station, &box, s->fdoaTarget, s->fdoaRef,
                         s->freqTarget, s->freqRef, &points, &count);
    report_line(exports, sink, index, CALL_TWO_STAR_PCX, &box, points, count);
    exports->TwoStar_DTFO_DW(&s->sat[0], &s->sat[1], &s->station, &box, s->tdoaTarget,
                             s->fdoaTarget, s->tdoaRef, s->fdoaRef, s->freqTarget, s->freqRef,
                             &result);
    report_fix(sink, index, CALL_TWO_STAR_DTFO_DW, &box, &result);
  } else {
    exports->SingleStar_PCX(&s->sat[0], &s->sat[1], &box, s->fdoa01, s->freq, &points, &count);
    report_line(exports, sink, index, CALL_SINGLE_STAR_PCX_01, &box, points, count);
    exports->SingleStar_PCX(&s->sat[0], &s->sat[2], &box, s->fdoa02, s->freq, &points, &count);
    report_line(exports, sink, index, CALL_SINGLE_STAR_PCX_02, &box, points, count);
    exports->SingleStar_DFO_DW(&s->sat[0], &s->sat[1], &s->sat[2], &box, s->fdoa01, s->fdoa02,
                               s->freq, &result);
    report_fix(sink, index, CALL_SINGLE_STAR_DFO_DW, &box, &result);
  }
}
