// Runs the shipped exports and their plain reference form on a seeded corpus
// and requires every output to match bit for bit: the window, the count, every
// double of every line point and of every fix (NaN equal to NaN, -0 told from
// +0). Standard C++ only, so that it runs wherever the library is built.
//
//   dll_tuka_differential [--seed S] [--first I] [--cases N] [--seconds T]
//
// Cases I, I+1, ... are generated from the seed alone, so a failing case can
// be rerun with --first and --cases 1. --seconds stops after that many
// seconds instead (at the latest after --cases cases). Exits 1 and prints the
// case at the first mismatch.
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "DLL_TUKA.h"
#include "bit_pattern.h"
#include "circular_orbit.h"
#include "doppler_bisections.h"
#include "forward_model.h"
#include "geodetic_conversion.h"
#include "grid_row.h"
#include "grid_row_sign_bound.h"
#include "grid_search.h"
#include "line_window.h"
#include "longitude_grid.h"
#include "measurement_models.h"
#include "reference_exports.h"
#include "satellite_above.h"
#include "test_constants.h"

namespace {

// splitmix64: the same sequence on every platform and standard library.
struct Random {
  std::uint64_t state;

  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi).
  double Uniform(double lo, double hi) {
    const double unit = static_cast<double>(Next() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
};

enum class Export { TwoStarScx, TwoStarPcx, SingleStarPcx, TwoStarDtfoDw, SingleStarDfoDw };

const char* NameOf(Export which) {
  switch (which) {
    case Export::TwoStarScx:
      return "TwoStar_SCX";
    case Export::TwoStarPcx:
      return "TwoStar_PCX";
    case Export::SingleStarPcx:
      return "SingleStar_PCX";
    case Export::TwoStarDtfoDw:
      return "TwoStar_DTFO_DW";
    case Export::SingleStarDfoDw:
      return "SingleStar_DFO_DW";
  }
  return "?";
}

// Every input of every export. Two-satellite cases use sat[0], sat[1] and
// the station; single-satellite cases use sat[0..2] as the three epochs.
struct Case {
  const char* kind;
  Export which;
  SatState sat[3];
  GeoPoint station;
  double tdoaTarget, fdoaTarget, tdoaRef, fdoaRef, freqTarget, freqRef;  // two satellites
  double fdoa01, fdoa02, freq;                                           // one satellite
};

double WrapLon(double lon) {
  while (lon > 180.0) lon -= 360.0;
  while (lon <= -180.0) lon += 360.0;
  return lon;
}

// Target measurements that `emitter` satisfies exactly, with a chance of an
// offset that moves or empties the lines.
void MeasureTwoStar(Random& random, const GeoPoint& emitter, Case& c) {
  const tuka::TwoStarDifferences d = tuka::PredictTwoStarDifferences(
      emitter, c.sat[0], c.sat[1], c.station, c.tdoaRef, c.fdoaRef, c.freqTarget, c.freqRef);
  c.tdoaTarget = d.tdoaTarget_s;
  c.fdoaTarget = d.fdoaTarget_hz;
  if (random.Chance(0.15)) c.tdoaTarget += random.Uniform(-0.02, 0.02);
  if (random.Chance(0.15)) c.fdoaTarget += random.Uniform(-500.0, 500.0);
}

void MeasureSingleStar(Random& random, const GeoPoint& emitter, Case& c) {
  const tuka::SingleStarDifferences d =
      tuka::PredictSingleStarDifferences(emitter, c.sat[0], c.sat[1], c.sat[2], c.freq);
  c.fdoa01 = d.fdoa01_hz;
  c.fdoa02 = d.fdoa02_hz;
  if (random.Chance(0.15)) c.fdoa01 += random.Uniform(-2000.0, 2000.0);
  if (random.Chance(0.15)) c.fdoa02 += random.Uniform(-2000.0, 2000.0);
}

Export TwoStarExport(Random& random) {
  const Export choices[] = {Export::TwoStarScx, Export::TwoStarPcx, Export::TwoStarDtfoDw};
  return choices[random.Below(3)];
}

Export SingleStarExport(Random& random) {
  return random.Chance(0.5) ? Export::SingleStarPcx : Export::SingleStarDfoDw;
}

void CommonTwoStarMeasurements(Random& random, Case& c) {
  c.freqTarget = random.Uniform(1.0e9, 1.4e10);
  c.freqRef = c.freqTarget + random.Uniform(-1.0e8, 1.0e8);
  c.tdoaRef = random.Uniform(-0.01, 0.01);
  c.fdoaRef = random.Uniform(-1000.0, 1000.0);
}

// Two drifting geostationary satellites anywhere around the equator, the
// pair straddling +-180 now and then.
Case GeostationaryPair(Random& random) {
  Case c{};
  c.kind = "geostationary pair";
  c.which = TwoStarExport(random);
  const double lon1 =
      random.Chance(0.2) ? 180.0 + random.Uniform(-4.0, 4.0) : random.Uniform(-180.0, 180.0);
  const double lon2 = lon1 + (random.Chance(0.5) ? 1.0 : -1.0) * random.Uniform(0.3, 8.0);
  const double height = kGeostationaryRadius - tuka::EARTH_A;
  c.sat[0] =
      SatelliteAbove(WrapLon(lon1), random.Uniform(-0.1, 0.1), height, random.Uniform(-3.0, 3.0),
                     random.Uniform(-3.0, 3.0), random.Uniform(-3.0, 3.0));
  c.sat[1] =
      SatelliteAbove(WrapLon(lon2), random.Uniform(-0.1, 0.1), height, random.Uniform(-3.0, 3.0),
                     random.Uniform(-3.0, 3.0), random.Uniform(-3.0, 3.0));
  c.station = GeoPoint{WrapLon(lon1 + random.Uniform(-20.0, 20.0)), random.Uniform(-50.0, 50.0),
                       random.Uniform(0.0, 2000.0)};
  CommonTwoStarMeasurements(random, c);
  const GeoPoint emitter{WrapLon(lon1 + random.Uniform(-25.0, 25.0)), random.Uniform(-28.0, 28.0),
                         0.0};
  MeasureTwoStar(random, emitter, c);
  return c;
}

CircularOrbit RandomOrbit(Random& random) {
  double radius;
  switch (random.Below(4)) {
    case 0:
      radius = tuka::EARTH_A + random.Uniform(4.0e5, 2.0e6);
      break;
    case 1:
      radius = tuka::EARTH_A + random.Uniform(1.0e7, 2.5e7);
      break;
    default:
      radius = kGeostationaryRadius + random.Uniform(-1.0e5, 1.0e5);
      break;
  }
  return CircularOrbit{radius, random.Uniform(0.0, 180.0), random.Uniform(-180.0, 180.0),
                       random.Uniform(0.0, 360.0)};
}

// A point within 25 degrees of the point beneath `satellite`.
GeoPoint EmitterNear(Random& random, const SatState& satellite) {
  const GeoPoint below = tuka::SubSatellitePoint(satellite);
  return GeoPoint{WrapLon(below.lon + random.Uniform(-25.0, 25.0)),
                  below.lat + random.Uniform(-25.0, 25.0), 0.0};
}

// One inclined or low satellite at three epochs; high inclinations give
// windows reaching past a pole.
Case InclinedSatellite(Random& random) {
  Case c{};
  c.kind = "inclined satellite";
  c.which = SingleStarExport(random);
  const CircularOrbit orbit = RandomOrbit(random);
  const double scale = orbit.radius > 3.0e7 ? 30.0 : 1.0;
  const double t1 = random.Uniform(30.0, 600.0) * scale;
  const double t2 = t1 + random.Uniform(30.0, 600.0) * scale;
  c.sat[0] = OrbitState(orbit, 0.0);
  c.sat[1] = OrbitState(orbit, t1);
  c.sat[2] = OrbitState(orbit, t2);
  c.freq = random.Uniform(1.0e8, 1.2e10);
  MeasureSingleStar(random, EmitterNear(random, c.sat[0]), c);
  return c;
}

// Two satellites on nearby inclined orbits: lines of many shapes, some with
// two crossings per latitude, some past a pole.
Case InclinedPair(Random& random) {
  Case c{};
  c.kind = "inclined pair";
  c.which = TwoStarExport(random);
  CircularOrbit orbit = RandomOrbit(random);
  c.sat[0] = OrbitState(orbit, 0.0);
  orbit.latitudeArgDeg += random.Uniform(-6.0, 6.0);
  orbit.nodeLonDeg += random.Uniform(-4.0, 4.0);
  c.sat[1] = OrbitState(orbit, random.Uniform(-60.0, 60.0));
  const GeoPoint below = tuka::SubSatellitePoint(c.sat[0]);
  c.station = GeoPoint{WrapLon(below.lon + random.Uniform(-20.0, 20.0)),
                       below.lat + random.Uniform(-20.0, 20.0), random.Uniform(0.0, 500.0)};
  CommonTwoStarMeasurements(random, c);
  MeasureTwoStar(random, EmitterNear(random, c.sat[0]), c);
  return c;
}

// Residuals that are exactly 0 everywhere: the same satellite twice with equal
// time differences, or zero carriers, or satellites at rest.
Case ExactZeros(Random& random) {
  Case c = random.Chance(0.5) ? GeostationaryPair(random) : InclinedSatellite(random);
  c.kind = "exact zeros";
  switch (random.Below(4)) {
    case 0:
      c.sat[1] = c.sat[0];
      c.tdoaTarget = c.tdoaRef;
      break;
    case 1:
      c.freqTarget = 0.0;
      c.freqRef = random.Chance(0.5) ? 0.0 : -0.0;
      c.fdoaTarget = c.fdoaRef;
      c.freq = 0.0;
      c.fdoa01 = 0.0;
      c.fdoa02 = random.Chance(0.5) ? 0.0 : -0.0;
      break;
    case 2:
      for (SatState& s : c.sat) s.vx = s.vy = s.vz = 0.0;
      c.fdoaTarget = c.fdoaRef;
      c.fdoa01 = 0.0;
      c.fdoa02 = 0.0;
      break;
    default:
      c.sat[1] = c.sat[0];
      c.sat[2] = c.sat[0];
      c.fdoa01 = 0.0;
      c.fdoa02 = 0.0;
      c.fdoaTarget = c.fdoaRef;
      break;
  }
  return c;
}

// Cases aimed at the shortcuts of the shipped scan: a measurement that makes
// the residual exactly 0 at one grid point (the point is built as the scan
// builds it, from the running sums of the window), and satellites so low,
// or below the surface, that the bound on the residual's slope is weak or
// void.
Case Adversarial(Random& random) {
  Case c = InclinedSatellite(random);
  c.kind = "adversarial";
  if (random.Chance(0.5)) {
    c.which = Export::SingleStarPcx;
    const SearchBox window = tuka::LineWindow(tuka::SubSatellitePoint(c.sat[0]),
                                              tuka::SubSatellitePoint(c.sat[1]), 30.0);
    double lon = window.lonMin;
    for (int k = random.Below(200); k > 0; --k) lon = lon + 0.3;
    double lat = window.latMin;
    for (int k = random.Below(200); k > 0; --k) lat = lat + 0.3;
    c.fdoa01 = tuka::PredictSingleStarDifferences(GeoPoint{lon, lat, 0.0}, c.sat[0], c.sat[1],
                                                  c.sat[2], c.freq)
                   .fdoa01_hz;
    if (c.fdoa02 < c.fdoa01) c.fdoa02 = c.fdoa01;  // keep the epochs 0 and 1
    return c;
  }
  const double radius = random.Chance(0.5) ? tuka::EARTH_A + random.Uniform(1.0e5, 3.0e5)
                                           : random.Uniform(1.0e3, 7.0e6);
  CircularOrbit orbit{radius, random.Uniform(0.0, 180.0), random.Uniform(-180.0, 180.0),
                      random.Uniform(0.0, 360.0)};
  c.sat[0] = OrbitState(orbit, 0.0);
  c.sat[1] = OrbitState(orbit, random.Uniform(20.0, 200.0));
  c.sat[2] = OrbitState(orbit, random.Uniform(200.0, 400.0));
  c.which = random.Chance(0.5) ? SingleStarExport(random) : TwoStarExport(random);
  c.station = GeoPoint{random.Uniform(-180.0, 180.0), random.Uniform(-80.0, 80.0), 0.0};
  CommonTwoStarMeasurements(random, c);
  const GeoPoint emitter = EmitterNear(random, c.sat[0]);
  MeasureTwoStar(random, emitter, c);
  MeasureSingleStar(random, emitter, c);
  return c;
}

double HostileValue(Random& random) {
  const double values[] = {kNaN,   kInf,   -kInf, 0.0,    -0.0,     1.0e300, -1.0e300,
                           1e-300, 5e-324, 1e154, -1e154, 1e-154,   1e30,    -7.5e20,
                           90.0,   -90.0,  180.0, -180.0, 6378137.4};
  if (random.Chance(0.1)) {
    const std::uint64_t bits = random.Next();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    return any;
  }
  return values[random.Below(static_cast<int>(sizeof values / sizeof values[0]))];
}

// A realistic case with one to three inputs replaced by hostile values, or a
// satellite at the Earth's centre.
Case Hostile(Random& random) {
  Case c;
  switch (random.Below(3)) {
    case 0:
      c = GeostationaryPair(random);
      break;
    case 1:
      c = InclinedSatellite(random);
      break;
    default:
      c = InclinedPair(random);
      break;
  }
  c.kind = "hostile";
  if (random.Chance(0.2)) {
    SatState& s = c.sat[random.Below(3)];
    s.x = s.y = s.z = 0.0;
    return c;
  }
  double* fields[] = {
      &c.sat[0].x,    &c.sat[0].y,    &c.sat[0].z,       &c.sat[0].vx,  &c.sat[0].vy,  &c.sat[0].vz,
      &c.sat[1].x,    &c.sat[1].y,    &c.sat[1].z,       &c.sat[1].vx,  &c.sat[1].vy,  &c.sat[1].vz,
      &c.sat[2].x,    &c.sat[2].y,    &c.sat[2].z,       &c.sat[2].vx,  &c.sat[2].vy,  &c.sat[2].vz,
      &c.station.lon, &c.station.lat, &c.station.height, &c.tdoaTarget, &c.fdoaTarget, &c.tdoaRef,
      &c.fdoaRef,     &c.freqTarget,  &c.freqRef,        &c.fdoa01,     &c.fdoa02,     &c.freq};
  const int fieldCount = static_cast<int>(sizeof fields / sizeof fields[0]);
  const int replaced = 1 + random.Below(3);
  for (int k = 0; k < replaced; ++k) {
    *fields[random.Below(fieldCount)] = HostileValue(random);
  }
  return c;
}

Case MakeCase(std::uint64_t seed, std::uint64_t index) {
  Random random{seed ^ (index * 0xd1342543de82ef95ULL)};
  random.Next();
  const int kind = random.Below(100);
  if (kind < 30) return GeostationaryPair(random);
  if (kind < 55) return InclinedSatellite(random);
  if (kind < 65) return InclinedPair(random);
  if (kind < 72) return ExactZeros(random);
  if (kind < 80) return Adversarial(random);
  return Hostile(random);
}

// The outputs of one call.
struct Outputs {
  SearchBox box;
  std::int32_t count = 0;
  LinePoint* points = nullptr;
  FixResult result;
};

// Fills what the call writes with a pattern the call must overwrite or leave.
void Prefill(Outputs& out) {
  out.box = {123.25, -456.5, 789.75, -1011.125};
  out.result = {{11.0, 12.0, 13.0}, {14.0, 15.0, 16.0}};
}

template <bool kShipped>
void Run(const Case& c, Outputs& out) {
  Prefill(out);
  const SatState* s = c.sat;
  switch (c.which) {
    case Export::TwoStarScx:
      if (kShipped) {
        TwoStar_SCX(&s[0], &s[1], &c.station, &out.box, c.tdoaTarget, c.tdoaRef, &out.points,
                    &out.count);
      } else {
        tuka::reference::TwoStar_SCX(&s[0], &s[1], &c.station, &out.box, c.tdoaTarget, c.tdoaRef,
                                     &out.points, &out.count);
      }
      break;
    case Export::TwoStarPcx:
      if (kShipped) {
        TwoStar_PCX(&s[0], &s[1], &c.station, &out.box, c.fdoaTarget, c.fdoaRef, c.freqTarget,
                    c.freqRef, &out.points, &out.count);
      } else {
        tuka::reference::TwoStar_PCX(&s[0], &s[1], &c.station, &out.box, c.fdoaTarget, c.fdoaRef,
                                     c.freqTarget, c.freqRef, &out.points, &out.count);
      }
      break;
    case Export::SingleStarPcx: {
      // The first or the second pair of epochs.
      const SatState* later = c.fdoa02 < c.fdoa01 ? &s[2] : &s[1];
      if (kShipped) {
        SingleStar_PCX(&s[0], later, &out.box, c.fdoa01, c.freq, &out.points, &out.count);
      } else {
        tuka::reference::SingleStar_PCX(&s[0], later, &out.box, c.fdoa01, c.freq, &out.points,
                                        &out.count);
      }
      break;
    }
    case Export::TwoStarDtfoDw:
      if (kShipped) {
        TwoStar_DTFO_DW(&s[0], &s[1], &c.station, &out.box, c.tdoaTarget, c.fdoaTarget, c.tdoaRef,
                        c.fdoaRef, c.freqTarget, c.freqRef, &out.result);
      } else {
        tuka::reference::TwoStar_DTFO_DW(&s[0], &s[1], &c.station, &out.box, c.tdoaTarget,
                                         c.fdoaTarget, c.tdoaRef, c.fdoaRef, c.freqTarget,
                                         c.freqRef, &out.result);
      }
      break;
    case Export::SingleStarDfoDw:
      if (kShipped) {
        SingleStar_DFO_DW(&s[0], &s[1], &s[2], &out.box, c.fdoa01, c.fdoa02, c.freq, &out.result);
      } else {
        tuka::reference::SingleStar_DFO_DW(&s[0], &s[1], &s[2], &out.box, c.fdoa01, c.fdoa02,
                                           c.freq, &out.result);
      }
      break;
  }
}

void PrintDouble(const char* name, double value) {
  std::printf("  %-12s %.17g (0x%016" PRIx64 ")\n", name, value, Bits(value));
}

void PrintCase(std::uint64_t seed, std::uint64_t index, const Case& c) {
  std::printf("case %" PRIu64 " of seed %" PRIu64 " (%s), %s\n", index, seed, c.kind,
              NameOf(c.which));
  for (int k = 0; k < 3; ++k) {
    const SatState& s = c.sat[k];
    std::printf(" sat[%d]\n", k);
    PrintDouble("x", s.x);
    PrintDouble("y", s.y);
    PrintDouble("z", s.z);
    PrintDouble("vx", s.vx);
    PrintDouble("vy", s.vy);
    PrintDouble("vz", s.vz);
  }
  std::printf(" station and measurements\n");
  PrintDouble("lon", c.station.lon);
  PrintDouble("lat", c.station.lat);
  PrintDouble("height", c.station.height);
  PrintDouble("tdoaTarget", c.tdoaTarget);
  PrintDouble("fdoaTarget", c.fdoaTarget);
  PrintDouble("tdoaRef", c.tdoaRef);
  PrintDouble("fdoaRef", c.fdoaRef);
  PrintDouble("freqTarget", c.freqTarget);
  PrintDouble("freqRef", c.freqRef);
  PrintDouble("fdoa01", c.fdoa01);
  PrintDouble("fdoa02", c.fdoa02);
  PrintDouble("freq", c.freq);
}

// The SIMD row kernels against ResidualAt, lane by lane, on one parallel of
// the case's window: every kernel the processor can run, not only the one a
// trace would choose. Returns the first mismatch, or an empty string.
std::string CheckRowKernels(const Case& c, Random& random) {
  using namespace tuka;
  const TimeDifferenceResidual timeDifference = MakeTimeDifferenceResidual(
      c.sat[0], c.sat[1], GeodeticToEcef(c.station), c.tdoaTarget, c.tdoaRef);
  const CalibratedDopplerResidual calibrated =
      MakeCalibratedDopplerResidual(c.sat[0], c.sat[1], GeodeticToEcef(c.station), c.fdoaTarget,
                                    c.fdoaRef, c.freqTarget, c.freqRef);
  const SingleStarDopplerResidual single{c.sat[0], c.sat[1], c.freq, c.fdoa01};
  const Parallel parallel = MakeParallel(random.Uniform(-120.0, 120.0));
  constexpr int kPoints = 13;
  double cosLambda[kPoints];
  double sinLambda[kPoints];
  double lon = random.Uniform(-210.0, 150.0);
  for (int k = 0; k < kPoints; ++k) {
    cosLambda[k] = std::cos(DEG2RAD * lon);
    sinLambda[k] = std::sin(DEG2RAD * lon);
    lon = lon + 0.1;
  }
  GridRowKernel kernels[3] = {nullptr, nullptr, nullptr};
  const char* names[3] = {"SSE2", "AVX2", "AVX-512"};
#if defined(__x86_64__) || defined(_M_X64)
  kernels[0] = GridRowSse2;
#  if defined(__GNUC__)
  if (__builtin_cpu_supports("avx2")) kernels[1] = GridRowAvx2;
  if (__builtin_cpu_supports("avx512f")) kernels[2] = GridRowAvx512;
#  endif
#endif
  const GridRowResidual rows[3] = {GridRowResidualOf(timeDifference), GridRowResidualOf(calibrated),
                                   GridRowResidualOf(single)};
  for (int kernel = 0; kernel < 3; ++kernel) {
    if (kernels[kernel] == nullptr) continue;
    for (int row = 0; row < 3; ++row) {
      double out[kPoints];
      const int done = kernels[kernel](rows[row], parallel, cosLambda, sinLambda, kPoints, out);
      for (int k = 0; k < done; ++k) {
        const EcefPoint x = PointOnParallel(parallel, cosLambda[k], sinLambda[k]);
        const double want = row == 0   ? ResidualAt(timeDifference, x)
                            : row == 1 ? ResidualAt(calibrated, x)
                                       : ResidualAt(single, x);
        if (Bits(out[k]) != Bits(want)) {
          return std::string(names[kernel]) + " row kernel, residual " + std::to_string(row) +
                 ", lane " + std::to_string(k);
        }
      }
    }
  }
  // The points kernels, each point on a parallel of its own.
  PointResidualsKernel pointKernels[3] = {nullptr, nullptr, nullptr};
#if defined(__x86_64__) || defined(_M_X64)
  pointKernels[0] = PointResidualsSse2;
#  if defined(__GNUC__)
  if (__builtin_cpu_supports("avx2")) pointKernels[1] = PointResidualsAvx2;
  if (__builtin_cpu_supports("avx512f")) pointKernels[2] = PointResidualsAvx512;
#  endif
#endif
  ParallelPoints points;
  Parallel parallels[POINT_LANES];
  for (int k = 0; k < POINT_LANES; ++k) {
    parallels[k] = MakeParallel(random.Uniform(-120.0, 120.0));
    points.radiusPlusHeight[k] = parallels[k].radiusPlusHeight;
    points.cosPhi[k] = parallels[k].cosPhi;
    points.z[k] = parallels[k].z;
    points.cosLambda[k] = cosLambda[k];
    points.sinLambda[k] = sinLambda[k];
  }
  for (int kernel = 0; kernel < 3; ++kernel) {
    if (pointKernels[kernel] == nullptr) continue;
    for (int row = 0; row < 3; ++row) {
      double out[POINT_LANES];
      pointKernels[kernel](rows[row], points, POINT_LANES, out);
      for (int k = 0; k < POINT_LANES; ++k) {
        const EcefPoint x = PointOnParallel(parallels[k], cosLambda[k], sinLambda[k]);
        const double want = row == 0   ? ResidualAt(timeDifference, x)
                            : row == 1 ? ResidualAt(calibrated, x)
                                       : ResidualAt(single, x);
        if (Bits(out[k]) != Bits(want)) {
          return std::string(names[kernel]) + " points kernel, residual " + std::to_string(row) +
                 ", lane " + std::to_string(k);
        }
      }
    }
  }
  return "";
}

// The sign kernels against ResidualAt on a run of grid points of one
// parallel, with measurements that put a zero of the residual among them
// and others within a few bounds of one: every point a kernel certifies has
// the computed residual of that strict sign, and every whole register whose
// computed residuals all clear twice the bound (so the estimates clear it)
// with that sign is certified. `residual`: either Doppler kind, its
// measurement replaced; `caseMeasured`: the case's own. Returns the first
// failure, or an empty string.
template <class Residual>
std::string CheckSignKernelsOf(Residual residual, double caseMeasured, Random& random) {
  using namespace tuka;
  GridRowSignKernel kernels[3] = {nullptr, nullptr, nullptr};
  const char* names[3] = {"SSE2", "AVX2", "AVX-512"};
  const int lanes[3] = {2, 4, 8};
  const double errors[3] = {SIGN_ESTIMATE_ERROR_REFINED, SIGN_ESTIMATE_ERROR_REFINED,
                            SIGN_ESTIMATE_ERROR_AVX512};
#if defined(__x86_64__) || defined(_M_X64)
  kernels[0] = GridRowSignSse2;
#  if defined(__GNUC__)
  if (__builtin_cpu_supports("avx2")) kernels[1] = GridRowSignAvx2;
  if (__builtin_cpu_supports("avx512f")) kernels[2] = GridRowSignAvx512;
#  endif
#endif
  const Parallel parallel = MakeParallel(random.Uniform(-89.0, 89.0));
  constexpr int kPoints = 40;
  double cosLambda[kPoints];
  double sinLambda[kPoints];
  double geometry[kPoints];  // the residual with nothing measured
  residual.measured = 0.0;
  // Whether every squared range lies well inside the kernels' [2^-100, 2^100].
  bool inRange = true;
  double lon = random.Uniform(-180.0, 180.0);
  for (int k = 0; k < kPoints; ++k) {
    cosLambda[k] = std::cos(DEG2RAD * lon);
    sinLambda[k] = std::sin(DEG2RAD * lon);
    const EcefPoint x = PointOnParallel(parallel, cosLambda[k], sinLambda[k]);
    geometry[k] = ResidualAt(residual, x);
    const GridRowResidual row = GridRowResidualOf(residual);
    for (const double* sat : {row.a, row.b}) {
      const double squared = (sat[0] - x.x) * (sat[0] - x.x) + (sat[1] - x.y) * (sat[1] - x.y) +
                             (sat[2] - x.z) * (sat[2] - x.z);
      inRange = inRange && squared > 0x1p-90 && squared < 0x1p90;
    }
    lon = lon + 0.1;
  }
  const int zeroAt = random.Below(kPoints);
  const double spread =
      SignCertaintyBound(GridRowResidualOf(residual), errors[0]) * random.Uniform(-4.0, 4.0);
  const double measuredCases[3] = {caseMeasured, geometry[zeroAt], geometry[zeroAt] + spread};
  for (const double measured : measuredCases) {
    residual.measured = measured;
    const GridRowResidual row = GridRowResidualOf(residual);
    double value[kPoints];
    for (int k = 0; k < kPoints; ++k) {
      value[k] = ResidualAt(residual, PointOnParallel(parallel, cosLambda[k], sinLambda[k]));
    }
    for (int kernel = 0; kernel < 3; ++kernel) {
      const double bound = SignCertaintyBound(row, errors[kernel]);
      if (kernels[kernel] == nullptr || !(bound > 0.0)) continue;
      for (int start = 0; start < kPoints; start += 3) {
        for (const bool positive : {true, false}) {
          const int count = kPoints - start;
          const int reach = kernels[kernel](row, bound, parallel, cosLambda + start,
                                            sinLambda + start, count, positive);
          const std::string at = std::string(names[kernel]) + " sign kernel, start " +
                                 std::to_string(start) + (positive ? ", positive" : ", negative");
          for (int i = 0; i < reach; ++i) {
            const double v = value[start + i];
            if (!(positive ? v > 0.0 : v < 0.0)) return at + ", point " + std::to_string(i);
          }
          int clear = 0;
          while (clear < count && (positive ? value[start + clear] > 2.0 * bound
                                            : value[start + clear] < -2.0 * bound)) {
            ++clear;
          }
          if (inRange && reach < clear - clear % lanes[kernel]) return at + ", reach short";
        }
      }
    }
  }
  return "";
}

// Both Doppler kinds' sign kernels: the single-satellite residual, then the
// calibrated one (with the case's reference).
std::string CheckSignKernels(const Case& c, Random& random) {
  using namespace tuka;
  const std::string single = CheckSignKernelsOf(
      SingleStarDopplerResidual{c.sat[0], c.sat[1], c.freq, 0.0}, c.fdoa01, random);
  if (!single.empty()) return "single-satellite " + single;
  const CalibratedDopplerResidual calibrated =
      MakeCalibratedDopplerResidual(c.sat[0], c.sat[1], GeodeticToEcef(c.station), c.fdoaTarget,
                                    c.fdoaRef, c.freqTarget, c.freqRef);
  const std::string twoSatellites = CheckSignKernelsOf(calibrated, calibrated.measured, random);
  return twoSatellites.empty() ? "" : "calibrated " + twoSatellites;
}

// The estimated Doppler bisections against the plain ones on the sign
// changes of a grid row, with the case's measurement and with measurements
// that put a zero of the residual at a midpoint (where the estimate cannot
// settle the sign and the plain steps stop) or within a few bounds of one.
// `residual`: either Doppler kind, its measurement replaced; `caseMeasured`:
// the case's own. Returns the first difference, or an empty string.
template <class Residual>
std::string CheckDopplerBisectionsOf(Residual residual, double caseMeasured, Random& random) {
  using namespace tuka;
  const std::unique_ptr<LongitudeGrid> laid(new LongitudeGrid);
  LongitudeGrid& grid = *laid;
  const double lonMin = random.Uniform(-180.0, 150.0);
  if (!MakeLongitudeGrid(lonMin, lonMin + 30.0, 0.1, grid)) return "grid";
  const Parallel parallel = MakeParallel(random.Uniform(-80.0, 80.0));
  residual.measured = 0.0;
  const double bound =
      MidpointSignBound(GridRowResidualOf(residual), 0.5 * grid.largestStep * (1.0 + 0x1p-30));
  // A midpoint of some bisection of the grid's intervals, and the residual
  // there with nothing measured.
  const int k = random.Below(grid.intervals);
  double lo = grid.lon[k];
  double hi = grid.lon[k + 1];
  const int steps = random.Below(BISECTION_STEPS);
  for (int s = 0; s < steps; ++s) {
    if (random.Chance(0.5)) {
      lo = (hi + lo) * 0.5;
    } else {
      hi = (hi + lo) * 0.5;
    }
  }
  const double mid = (hi + lo) * 0.5;
  const double atMid = ResidualAt(
      residual, PointOnParallel(parallel, std::cos(DEG2RAD * mid), std::sin(DEG2RAD * mid)));
  const double measuredCases[3] = {caseMeasured, atMid, atMid + bound * random.Uniform(-4.0, 4.0)};
  for (const double measured : measuredCases) {
    residual.measured = measured;
    const GridRowResidual row = GridRowResidualOf(residual);
    // The bracket of interval k where it is one, as the grid search leaves it.
    const double residualA = ResidualAtGridPoint(residual, grid, parallel, k);
    const double residualB = ResidualAtGridPoint(residual, grid, parallel, k + 1);
    if (!(residualA * residualB < 0.0)) continue;
    ScanRow plain{};
    plain.parallel = parallel;
    plain.bisections[0] =
        Bisection{true, true, grid.lon[k], grid.lon[k + 1], residualA, grid.lon[k]};
    const int slot = 1;
    ScanRow estimated = plain;
    TrigTable trigPlain;
    TrigTable trigEstimated;
    ResetTrigTable(trigPlain);
    ResetTrigTable(trigEstimated);
    FinishBisections(residual, row, nullptr, &plain, 1, trigPlain);
    FinishDopplerBisections(residual, row, SelectPointResidualsKernel(), grid, bound, &estimated, 1,
                            trigEstimated);
    for (int i = 0; i < slot; ++i) {
      if (Bits(plain.crossings[i]) != Bits(estimated.crossings[i])) {
        return "bisection, crossing " + std::to_string(i);
      }
    }
  }
  return "";
}

// The same for both Doppler kinds.
std::string CheckDopplerBisections(const Case& c, Random& random) {
  using namespace tuka;
  const std::string single = CheckDopplerBisectionsOf(
      SingleStarDopplerResidual{c.sat[0], c.sat[1], c.freq, 0.0}, c.fdoa01, random);
  if (!single.empty()) return "single-satellite " + single;
  const CalibratedDopplerResidual calibrated =
      MakeCalibratedDopplerResidual(c.sat[0], c.sat[1], GeodeticToEcef(c.station), c.fdoaTarget,
                                    c.fdoaRef, c.freqTarget, c.freqRef);
  const std::string twoSatellites =
      CheckDopplerBisectionsOf(calibrated, calibrated.measured, random);
  return twoSatellites.empty() ? "" : "calibrated " + twoSatellites;
}

// The first field in which the two outputs differ, or an empty string.
std::string FirstDifference(const Outputs& shipped, const Outputs& reference, double& got,
                            double& want) {
  const auto differs = [&](double a, double b) {
    got = a;
    want = b;
    return Bits(a) != Bits(b);
  };
  if (differs(shipped.box.latMin, reference.box.latMin)) return "box.latMin";
  if (differs(shipped.box.latMax, reference.box.latMax)) return "box.latMax";
  if (differs(shipped.box.lonMin, reference.box.lonMin)) return "box.lonMin";
  if (differs(shipped.box.lonMax, reference.box.lonMax)) return "box.lonMax";
  if (differs(shipped.count, reference.count)) return "count";
  if ((shipped.points == nullptr) != (reference.points == nullptr)) return "points (null or not)";
  for (std::int32_t k = 0; k < shipped.count; ++k) {
    const LinePoint& a = shipped.points[k];
    const LinePoint& b = reference.points[k];
    const std::string at = "points[" + std::to_string(k) + "].";
    if (differs(a.lat, b.lat)) return at + "lat";
    if (differs(a.lon1, b.lon1)) return at + "lon1";
    if (differs(a.lon2, b.lon2)) return at + "lon2";
  }
  const GeoPoint* fixes[2][2] = {{&shipped.result.fix1, &reference.result.fix1},
                                 {&shipped.result.fix2, &reference.result.fix2}};
  for (int k = 0; k < 2; ++k) {
    const std::string at = k == 0 ? "fix1." : "fix2.";
    if (differs(fixes[k][0]->lon, fixes[k][1]->lon)) return at + "lon";
    if (differs(fixes[k][0]->lat, fixes[k][1]->lat)) return at + "lat";
    if (differs(fixes[k][0]->height, fixes[k][1]->height)) return at + "height";
  }
  return "";
}

bool ParseNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value >= 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  double seed = 20261222.0;
  double first = 0.0;
  double cases = 3000.0;
  double seconds = 0.0;
  // Each option takes the value after it.
  for (int k = 1; k < argc; k += 2) {
    const std::string option = argv[k];
    double* target = option == "--seed"      ? &seed
                     : option == "--first"   ? &first
                     : option == "--cases"   ? &cases
                     : option == "--seconds" ? &seconds
                                             : nullptr;
    if (target == nullptr || k + 1 == argc || !ParseNumber(argv[k + 1], *target)) {
      std::fprintf(stderr, "usage: %s [--seed S] [--first I] [--cases N] [--seconds T]\n", argv[0]);
      return 2;
    }
  }

  const auto start = std::chrono::steady_clock::now();
  const auto seedBits = static_cast<std::uint64_t>(seed);
  const auto begin = static_cast<std::uint64_t>(first);
  const auto end = begin + static_cast<std::uint64_t>(cases);
  std::uint64_t index = begin;
  for (; index < end; ++index) {
    if (seconds > 0.0) {
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      if (elapsed.count() >= seconds) break;
    }
    const Case c = MakeCase(seedBits, index);
    Random kernelRandom{seedBits + index};
    std::string kernelMismatch = CheckRowKernels(c, kernelRandom);
    if (kernelMismatch.empty()) kernelMismatch = CheckSignKernels(c, kernelRandom);
    if (kernelMismatch.empty()) kernelMismatch = CheckDopplerBisections(c, kernelRandom);
    if (!kernelMismatch.empty()) {
      std::printf("MISMATCH in the %s\n", kernelMismatch.c_str());
      PrintCase(seedBits, index, c);
      return 1;
    }
    Outputs shipped;
    Outputs reference;
    Run<true>(c, shipped);
    Run<false>(c, reference);
    double got = 0.0;
    double want = 0.0;
    const std::string field = FirstDifference(shipped, reference, got, want);
    freeBuff(shipped.points);
    freeBuff(reference.points);
    if (!field.empty()) {
      std::printf("MISMATCH in %s: shipped %.17g (0x%016" PRIx64 "), reference %.17g (0x%016" PRIx64
                  ")\n",
                  field.c_str(), got, Bits(got), want, Bits(want));
      PrintCase(seedBits, index, c);
      return 1;
    }
  }
  std::printf("%" PRIu64 " cases (from %" PRIu64 ", seed %" PRIu64 ") bit-identical\n",
              index - begin, begin, seedBits);
  return 0;
}
