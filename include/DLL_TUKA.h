/*
 * DLL_TUKA: locating a radio emitter on the Earth from measurements made
 * through satellites.
 *
 * The export names put the set-up first and the product after the underscore:
 *   TwoStar     two satellites receiving the same signal, calibrated by a
 *               reference station of known position
 *   SingleStar  one satellite observed at two or three epochs; no station
 *   SCX         a time-difference line (TDOA): the points whose difference
 *               of ranges to the two satellites, calibrated by the
 *               station's, agrees with the measured one
 *   PCX         a frequency-difference line (FDOA): the same with the
 *               difference of Doppler shifts, between two satellites
 *               (calibrated) or between two epochs of one
 *   DTFO_DW     a fix from one time and one frequency difference: both
 *               lines traced and crossed, the crossings refined
 *   DFO_DW      a fix from two frequency differences (epochs 0 and 1, 0
 *               and 2), in the same way
 *   freeBuff    releases a line returned by SCX or PCX
 * A line of position is every point on the ellipsoid at height 0 that
 * agrees with one measured difference; a fix is where two lines cross.
 *
 * Plain C interface (C99 and C++). Every record is a run of IEEE 754 doubles
 * with nothing between them; records are passed by address. At this boundary
 * angles are in degrees, distances in metres, velocities in metres per second,
 * times in seconds and frequencies in hertz.
 *
 * Frame: satellite states and Cartesian positions are Earth-centred,
 * Earth-fixed; geodetic positions refer to the library's ellipsoid
 * (a = 6378137.4 m, e^2 = 0.006694380069977785).
 *
 * No function returns a status or validates its pointers: every pointer must
 * designate valid storage of the stated type. The functions keep no state
 * between calls; calls on different threads are independent as long as they
 * do not share output records. The only early exit is running out of memory
 * while a line is traced or handed over: it surfaces as the C++ standard
 * out-of-memory exception (std::bad_alloc), which the library does not catch.
 *
 * Stack: a call needs at most 8 KiB of the calling thread's stack (x86-64,
 * optimised build, the C and C++ runtime functions it calls included); the
 * larger working arrays are taken from the heap. Any thread the system lets
 * a program create has that much (the smallest, PTHREAD_STACK_MIN with
 * glibc, is 16 KiB).
 *
 * Floating-point environment: every function computes in the default one
 * (round to nearest, all exceptions masked, x87 at full precision), whatever
 * the caller's, and gives the caller's back unchanged, flags included, on
 * return and when std::bad_alloc leaves it.
 *
 * Ownership of returned arrays: an array delivered through a `points`
 * parameter belongs to the caller from the moment the function returns. It
 * must be released exactly once, with freeBuff and nothing else (not free(),
 * not delete). An empty line is delivered as count 0 with a null address.
 */
#ifndef DLL_TUKA_H
#define DLL_TUKA_H

#include <stdint.h>

/*
 * DLL_TUKA_API marks the exported functions. The library's own build defines
 * DLL_TUKA_LIB_EXPORT; users of the shared library define DLL_TUKA_SHARED
 * (the CMake package does this for them). With neither, the declarations are
 * plain, as for a static build.
 */
#if defined(_WIN32) || defined(__CYGWIN__)
#  if defined(DLL_TUKA_LIB_EXPORT)
#    define DLL_TUKA_API __declspec(dllexport)
#  elif defined(DLL_TUKA_SHARED)
#    define DLL_TUKA_API __declspec(dllimport)
#  else
#    define DLL_TUKA_API
#  endif
#elif defined(DLL_TUKA_LIB_EXPORT) || defined(DLL_TUKA_SHARED)
#  define DLL_TUKA_API __attribute__((visibility("default")))
#else
#  define DLL_TUKA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A satellite's state vector at one epoch, Earth-centred Earth-fixed. 48 bytes. */
typedef struct SatState {
  double x;  /* position, m */
  double y;  /* position, m */
  double z;  /* position, m */
  double vx; /* velocity, m/s */
  double vy; /* velocity, m/s */
  double vz; /* velocity, m/s */
} SatState;

/* A geodetic position on the library's ellipsoid. 24 bytes.
 * Positions that the library computes have lon in (-180, 180]. */
typedef struct GeoPoint {
  double lon;    /* longitude, degrees, east positive */
  double lat;    /* latitude, degrees, north positive */
  double height; /* height above the ellipsoid, m */
} GeoPoint;

/* The window that a line function scans. Output only: it is written before
 * the scan and never read. 32 bytes. The window is the mean of the two
 * sub-satellite points, plus and minus 30 degrees in latitude and longitude;
 * nothing is clamped to +-90 or wrapped at +-180. */
typedef struct SearchBox {
  double latMin; /* degrees */
  double latMax; /* degrees */
  double lonMin; /* degrees */
  double lonMax; /* degrees */
} SearchBox;

/* One sample of a traced line: the longitudes at which the line crosses one
 * scanned latitude, in increasing order. -1 marks a missing longitude; lon1
 * is always filled before lon2 and is never -1 in a returned sample.
 * Longitudes are not wrapped: they run from lonMin to less than one
 * longitude step beyond lonMax, and may pass +-180. 24 bytes. */
typedef struct LinePoint {
  double lat;  /* scanned latitude, degrees */
  double lon1; /* first crossing, degrees; -1: none */
  double lon2; /* second crossing, degrees; -1: none */
} LinePoint;

/* Up to two candidate positions of a fix. A candidate that does not exist
 * holds 999 in all three of its fields. 48 bytes. */
typedef struct FixResult {
  GeoPoint fix1; /* first candidate */
  GeoPoint fix2; /* second candidate */
} FixResult;

/* Record layouts are part of the binary interface (C99 has no static_assert). */
typedef char DLL_TUKA_SatState_is_48_bytes[sizeof(SatState) == 48 ? 1 : -1];
typedef char DLL_TUKA_GeoPoint_is_24_bytes[sizeof(GeoPoint) == 24 ? 1 : -1];
typedef char DLL_TUKA_SearchBox_is_32_bytes[sizeof(SearchBox) == 32 ? 1 : -1];
typedef char DLL_TUKA_LinePoint_is_24_bytes[sizeof(LinePoint) == 24 ? 1 : -1];
typedef char DLL_TUKA_FixResult_is_48_bytes[sizeof(FixResult) == 48 ? 1 : -1];

/*
 * TwoStar_SCX: the time-difference line of two satellites, calibrated by a
 * reference station.
 *
 * Reads the positions of sat1 and sat2 (velocities unused) and all of
 * refStation. Writes box, then *points and *count. A point X at height 0 lies
 * on the line when
 *   RangeDifference(X) - RangeDifference(refStation)
 *     = (tdoaTarget - tdoaRef) * 299792458,
 * where RangeDifference(P) = |sat2 - P| - |sat1 - P|, in metres.
 * Latitudes are scanned every 0.1 degree, at most 601 samples.
 *
 * Degenerate input (NaN, infinities, a satellite at the Earth's centre)
 * still writes box and yields a valid, possibly empty, line.
 */
DLL_TUKA_API void TwoStar_SCX(const SatState* sat1, const SatState* sat2,
                              const GeoPoint* refStation, SearchBox* box, double tdoaTarget,
                              double tdoaRef, LinePoint** points, int32_t* count);

/*
 * TwoStar_PCX: the frequency-difference line of two satellites, calibrated by
 * a reference station.
 *
 * Reads positions and velocities of sat1 and sat2 and all of refStation.
 * Writes box, then *points and *count. A point X at height 0 lies on the line
 * when
 *   DopplerDifference(X, freqTarget) - DopplerDifference(refStation, freqRef)
 *     = fdoaTarget - fdoaRef,
 * where DopplerDifference(P, f) = f * (rate2 - rate1) / 299792458 and rateS
 * is the rate at which the distance from P to satellite S grows, in hertz.
 * Latitudes are scanned every 0.3 degree, at most 201 samples.
 *
 * Degenerate input behaves as for TwoStar_SCX.
 */
DLL_TUKA_API void TwoStar_PCX(const SatState* sat1, const SatState* sat2,
                              const GeoPoint* refStation, SearchBox* box, double fdoaTarget,
                              double fdoaRef, double freqTarget, double freqRef, LinePoint** points,
                              int32_t* count);

/*
 * SingleStar_PCX: the frequency-difference line of one satellite observed at
 * two epochs (satA first, satB second). No reference station.
 *
 * Reads positions and velocities of satA and satB. Writes box, then *points
 * and *count. A point X at height 0 lies on the line when
 * DopplerDifference(X, satA, satB, freq) = fdoa (hertz, as for TwoStar_PCX).
 * Latitudes are scanned every 0.3 degree, at most 201 samples.
 *
 * Degenerate input behaves as for TwoStar_SCX.
 */
DLL_TUKA_API void SingleStar_PCX(const SatState* satA, const SatState* satB, SearchBox* box,
                                 double fdoa, double freq, LinePoint** points, int32_t* count);

/*
 * TwoStar_DTFO_DW: fixes the emitter from one time difference and one
 * frequency difference measured through two satellites, calibrated by a
 * reference station. The measurements are interleaved: target time
 * difference (s), target frequency difference (Hz), reference time
 * difference (s), reference frequency difference (Hz), then the carriers of
 * the emitter and of the station (Hz).
 *
 * Traces the time-difference line as TwoStar_SCX and the frequency-difference
 * line as TwoStar_PCX (both write the same window into box), takes the
 * closest pair of samples as the first candidate and the closest pair
 * outside +-1.5 degrees of it as the second, and refines each with 20
 * Gauss-Newton passes on both measurements and the ellipsoid. Writes box and
 * all six fields of *result; releases both lines itself.
 *
 * Degenerate input: either line empty gives 999 in all six fields of result.
 * No second crossing within 1.2 degrees gives 999 in all three fields of
 * fix2. A refinement reports nothing: from a hopeless start a candidate can
 * hold NaN.
 */
DLL_TUKA_API void TwoStar_DTFO_DW(const SatState* sat1, const SatState* sat2,
                                  const GeoPoint* refStation, SearchBox* box, double tdoaTarget,
                                  double fdoaTarget, double tdoaRef, double fdoaRef,
                                  double freqTarget, double freqRef, FixResult* result);

/*
 * SingleStar_DFO_DW: fixes the emitter from two frequency differences of one
 * satellite observed at three epochs (s0, s1, s2): fdoa01 between epochs 0
 * and 1, fdoa02 between epochs 0 and 2, both on carrier freq (Hz). No
 * reference station.
 *
 * Traces the line of (s0, s1) and then that of (s0, s2) as SingleStar_PCX,
 * so box is left holding the window of (s0, s2). Candidates, refinement,
 * outputs and degenerate input as for TwoStar_DTFO_DW.
 */
DLL_TUKA_API void SingleStar_DFO_DW(const SatState* s0, const SatState* s1, const SatState* s2,
                                    SearchBox* box, double fdoa01, double fdoa02, double freq,
                                    FixResult* result);

/*
 * freeBuff: releases an array that a line function delivered through
 * `points`. A null address is accepted and does nothing. Any other address,
 * or a second release of the same array, is undefined behaviour.
 */
DLL_TUKA_API void freeBuff(LinePoint* buffer);

#ifdef __cplusplus
}
#endif

#endif /* DLL_TUKA_H */
