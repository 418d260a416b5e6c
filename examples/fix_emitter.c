/*
 * A small host of DLL_TUKA: fixes the emitter of two embedded scenarios and
 * prints each candidate beside the true emitter, with the distance between
 * them.
 *
 * Two satellites: the scenario of trace_lines.c, fixed from one time
 * difference and one frequency difference (TwoStar_DTFO_DW). One satellite: a
 * low circular orbit seen at three epochs, fixed from two frequency
 * differences (SingleStar_DFO_DW). The measurements are simulated on the host
 * side (host_model.c).
 */
#include <math.h>
#include <stdio.h>

#include "DLL_TUKA.h"
#include "host_model.h"

#define EARTH_MU 3.986004418e14 /* m^3/s^2 */
#define ORBIT_RADIUS (6378137.0 + 1000e3)
#define ORBIT_INCLINATION 60.0  /* degrees */
#define ORBIT_NODE 90.0         /* longitude of the ascending node, degrees */
#define ORBIT_LATITUDE_ARG 20.0 /* argument of latitude at epoch 0, degrees */
#define EPOCH_STEP 120.0        /* s */

/* (a, b) in the orbit plane, turned by the inclination about x and then by
 * the node about z. */
static Vec3 from_orbit_plane(double a, double b) {
  const double i = ORBIT_INCLINATION * HOST_DEGREE, node = ORBIT_NODE * HOST_DEGREE;
  Vec3 v;
  v.x = cos(node) * a - sin(node) * cos(i) * b;
  v.y = sin(node) * a + cos(node) * cos(i) * b;
  v.z = sin(i) * b;
  return v;
}

/* The satellite at time t (s) on its circular orbit, moving at the mean
 * motion of its radius. */
static SatState orbit_state(double t) {
  const double n = sqrt(EARTH_MU / (ORBIT_RADIUS * ORBIT_RADIUS * ORBIT_RADIUS));
  const double u = ORBIT_LATITUDE_ARG * HOST_DEGREE + n * t;
  const Vec3 p = from_orbit_plane(cos(u), sin(u));
  const Vec3 v = from_orbit_plane(-sin(u), cos(u));
  SatState s;
  s.x = ORBIT_RADIUS * p.x;
  s.y = ORBIT_RADIUS * p.y;
  s.z = ORBIT_RADIUS * p.z;
  s.vx = ORBIT_RADIUS * n * v.x;
  s.vy = ORBIT_RADIUS * n * v.y;
  s.vz = ORBIT_RADIUS * n * v.z;
  return s;
}

static void print_candidate(const char* name, const GeoPoint* c, const GeoPoint* emitter) {
  if (c->lon == 999.0) { /* 999 in all three fields: no such candidate */
    printf("  %-5s %11s\n", name, "none");
  } else {
    printf("  %-5s %11.6f %10.6f %10.3g %14.3f\n", name, c->lon, c->lat, c->height,
           distance_between(c, emitter));
  }
}

static void print_fix(const SearchBox* box, const FixResult* result, const GeoPoint* emitter) {
  printf("window     lat %.4f to %.4f, lon %.4f to %.4f\n", box->latMin, box->latMax, box->lonMin,
         box->lonMax);
  printf("  %-5s %11s %10s %10s %14s\n", "", "lon", "lat", "height m", "to emitter m");
  print_candidate("fix1", &result->fix1, emitter);
  print_candidate("fix2", &result->fix2, emitter);
}

static void two_satellites(void) {
  const TwoStarScenario s = geostationary_pair();
  SearchBox box;
  FixResult result;

  printf("two satellites, one time and one frequency difference (TwoStar_DTFO_DW)\n");
  printf("emitter    lon %.4f  lat %.4f\n", s.emitter.lon, s.emitter.lat);
  printf("measured   tdoa %.9e s, fdoa %.6f Hz\n", s.tdoa_target, s.fdoa_target);
  printf("reference  tdoa %.9e s, fdoa %.6f Hz\n", s.tdoa_ref, s.fdoa_ref);
  TwoStar_DTFO_DW(&s.sat1, &s.sat2, &s.reference, &box, s.tdoa_target, s.fdoa_target, s.tdoa_ref,
                  s.fdoa_ref, s.freq_target, s.freq_ref, &result);
  print_fix(&box, &result, &s.emitter);
}

static void one_satellite(void) {
  const SatState s0 = orbit_state(0.0);
  const SatState s1 = orbit_state(EPOCH_STEP);
  const SatState s2 = orbit_state(2.0 * EPOCH_STEP);
  const GeoPoint emitter = {115.0, 25.0, 0.0};
  const double freq = 2.2e9;
  const Vec3 p = to_cartesian(emitter.lon, emitter.lat, emitter.height);
  const double fdoa01 = doppler_difference(p, &s0, &s1, freq);
  const double fdoa02 = doppler_difference(p, &s0, &s2, freq);
  SearchBox box;
  FixResult result;

  printf("one satellite at 0, %.0f and %.0f s, two frequency differences (SingleStar_DFO_DW)\n",
         EPOCH_STEP, 2.0 * EPOCH_STEP);
  printf("emitter    lon %.4f  lat %.4f\n", emitter.lon, emitter.lat);
  printf("measured   fdoa01 %.6f Hz, fdoa02 %.6f Hz\n", fdoa01, fdoa02);
  SingleStar_DFO_DW(&s0, &s1, &s2, &box, fdoa01, fdoa02, freq, &result);
  print_fix(&box, &result, &emitter);
}

int main(void) {
  two_satellites();
  printf("\n");
  one_satellite();
  return 0;
}
