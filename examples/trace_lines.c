/*
 * A small host of DLL_TUKA: traces the time-difference and the
 * frequency-difference line of an embedded scenario and shows that both pass
 * the emitter.
 *
 * Scenario: two geostationary satellites over 110.5 E and 113 E with a slight
 * drift, a reference station at 116.3 E 39.9 N, and an emitter at 104 E
 * 22 N. The measured differences are simulated here, on the host side, with
 * the same ellipsoid and measurement models as the library's.
 */
#include <math.h>
#include <stdio.h>

#include "DLL_TUKA.h"

#define SEMI_MAJOR_AXIS 6378137.4
#define ECCENTRICITY_SQUARED 0.006694380069977785
#define SPEED_OF_LIGHT 299792458.0
#define GEOSTATIONARY_HEIGHT 35786000.0

typedef struct Vec3 {
  double x, y, z;
} Vec3;

static Vec3 to_cartesian(double lon_deg, double lat_deg, double height) {
  const double deg = 3.1415926535898 / 180.0;
  const double sin_lat = sin(lat_deg * deg);
  const double radius = SEMI_MAJOR_AXIS / sqrt(1.0 - ECCENTRICITY_SQUARED * sin_lat * sin_lat);
  Vec3 p;
  p.x = (radius + height) * cos(lat_deg * deg) * cos(lon_deg * deg);
  p.y = (radius + height) * cos(lat_deg * deg) * sin(lon_deg * deg);
  p.z = (radius * (1.0 - ECCENTRICITY_SQUARED) + height) * sin_lat;
  return p;
}

static SatState satellite(double lon_deg, double lat_deg, double vx, double vy, double vz) {
  const Vec3 p = to_cartesian(lon_deg, lat_deg, GEOSTATIONARY_HEIGHT);
  SatState s;
  s.x = p.x;
  s.y = p.y;
  s.z = p.z;
  s.vx = vx;
  s.vy = vy;
  s.vz = vz;
  return s;
}

/* Distance from p to the satellite, and the rate at which it grows. */
static double distance_to(Vec3 p, const SatState* s, double* rate) {
  const double dx = s->x - p.x, dy = s->y - p.y, dz = s->z - p.z;
  const double d = sqrt(dx * dx + dy * dy + dz * dz);
  *rate = (s->vx * dx + s->vy * dy + s->vz * dz) / d;
  return d;
}

/* Time difference (s) and frequency difference (Hz) seen at p. */
static void observe(Vec3 p, const SatState* sat1, const SatState* sat2, double carrier,
                    double* tdoa, double* fdoa) {
  double rate1, rate2;
  const double d1 = distance_to(p, sat1, &rate1);
  const double d2 = distance_to(p, sat2, &rate2);
  *tdoa = (d2 - d1) / SPEED_OF_LIGHT;
  *fdoa = carrier * (rate2 - rate1) / SPEED_OF_LIGHT;
}

/* Prints the samples within half a degree of latitude of the emitter. */
static void print_near(const char* name, const LinePoint* points, int32_t count,
                       double emitter_lat) {
  int32_t i;
  printf("%s: %d samples\n", name, (int)count);
  for (i = 0; i < count; ++i) {
    if (fabs(points[i].lat - emitter_lat) < 0.5) {
      printf("  lat %9.4f  lon1 %10.5f", points[i].lat, points[i].lon1);
      if (points[i].lon2 == -1.0) {
        printf("  lon2       none\n"); /* -1 marks a missing longitude */
      } else {
        printf("  lon2 %10.5f\n", points[i].lon2);
      }
    }
  }
}

int main(void) {
  const SatState sat1 = satellite(110.5, 0.05, 1.2, -0.8, 3.0);
  const SatState sat2 = satellite(113.0, -0.03, -0.9, 1.1, -2.5);
  const GeoPoint reference = {116.3, 39.9, 50.0};
  const GeoPoint emitter = {104.0, 22.0, 0.0};
  const double freq_target = 3.9e9, freq_ref = 3.95e9;

  double tdoa_target, fdoa_target, tdoa_ref, fdoa_ref;
  SearchBox box;
  LinePoint* points = NULL;
  int32_t count = 0;

  observe(to_cartesian(emitter.lon, emitter.lat, emitter.height), &sat1, &sat2, freq_target,
          &tdoa_target, &fdoa_target);
  observe(to_cartesian(reference.lon, reference.lat, reference.height), &sat1, &sat2, freq_ref,
          &tdoa_ref, &fdoa_ref);

  printf("emitter   lon %.4f  lat %.4f\n", emitter.lon, emitter.lat);
  printf("measured  tdoa %.9e s (reference %.9e s)\n", tdoa_target, tdoa_ref);
  printf("          fdoa %.6f Hz (reference %.6f Hz)\n\n", fdoa_target, fdoa_ref);

  TwoStar_SCX(&sat1, &sat2, &reference, &box, tdoa_target, tdoa_ref, &points, &count);
  printf("window    lat %.4f to %.4f, lon %.4f to %.4f\n", box.latMin, box.latMax, box.lonMin,
         box.lonMax);
  print_near("time-difference line (TwoStar_SCX)", points, count, emitter.lat);
  freeBuff(points);

  TwoStar_PCX(&sat1, &sat2, &reference, &box, fdoa_target, fdoa_ref, freq_target, freq_ref, &points,
              &count);
  print_near("frequency-difference line (TwoStar_PCX)", points, count, emitter.lat);
  freeBuff(points);
  return 0;
}
