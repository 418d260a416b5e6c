/*
 * Turns geodetic points into Earth-fixed positions and derives the delay and Doppler differences
 * that two satellites would see from them. The ranges and range rates work on plain vectors in
 * metres, so degrees end at to_cartesian. geostationary_pair runs observe once for the emitter and
 * once for the reference, and no state is kept between calls.
 */
#include "host_model.h"

#include <math.h>

#define GEOSTATIONARY_HEIGHT 35786000.0

Vec3 to_cartesian(double lon_deg, double lat_deg, double height) {
  const double sin_lat = sin(lat_deg * HOST_DEGREE);
  const double radius = SEMI_MAJOR_AXIS / sqrt(1.0 - ECCENTRICITY_SQUARED * sin_lat * sin_lat);
  Vec3 p;
  p.x = (radius + height) * cos(lat_deg * HOST_DEGREE) * cos(lon_deg * HOST_DEGREE);
  p.y = (radius + height) * cos(lat_deg * HOST_DEGREE) * sin(lon_deg * HOST_DEGREE);
  /* The polar axis is shorter: at 90 degrees and height 0 this gives about 6356752.7 m, against
     6378137.4 m at the equator. */
  p.z = (radius * (1.0 - ECCENTRICITY_SQUARED) + height) * sin_lat;
  return p;
}

double distance_between(const GeoPoint* a, const GeoPoint* b) {
  const Vec3 p = to_cartesian(a->lon, a->lat, a->height);
  const Vec3 q = to_cartesian(b->lon, b->lat, b->height);
  const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return sqrt(dx * dx + dy * dy + dz * dz);
}

/* Distance from p to the satellite, m. */
static double range_to(Vec3 p, const SatState* s) {
  const double dx = s->x - p.x, dy = s->y - p.y, dz = s->z - p.z;
  return sqrt(dx * dx + dy * dy + dz * dz);
}

/* The rate at which the distance from p to the satellite grows, m/s. */
static double range_rate(Vec3 p, const SatState* s) {
  const double dx = s->x - p.x, dy = s->y - p.y, dz = s->z - p.z;
  /* Projects the velocity onto the line of sight; p must not coincide with the satellite, or this
     divides by zero. */
  return (s->vx * dx + s->vy * dy + s->vz * dz) / range_to(p, s);
}

double doppler_difference(Vec3 p, const SatState* a, const SatState* b, double carrier) {
  /* Swapping a and b flips the sign. At 3.9 GHz, 1 m/s of rate difference gives about 13 Hz. */
  return carrier * (range_rate(p, b) - range_rate(p, a)) / SPEED_OF_LIGHT;
}

void observe(Vec3 p, const SatState* sat1, const SatState* sat2, double carrier, double* tdoa,
             double* fdoa) {
  *tdoa = (range_to(p, sat2) - range_to(p, sat1)) / SPEED_OF_LIGHT;
  *fdoa = doppler_difference(p, sat1, sat2, carrier);
}

static SatState geostationary(double lon_deg, double lat_deg, double vx, double vy, double vz) {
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

TwoStarScenario geostationary_pair(void) {
  TwoStarScenario s;
  s.sat1 = geostationary(110.5, 0.05, 1.2, -0.8, 3.0);
  s.sat2 = geostationary(113.0, -0.03, -0.9, 1.1, -2.5);
  s.reference.lon = 116.3;
  s.reference.lat = 39.9;
  s.reference.height = 50.0;
  s.emitter.lon = 104.0;
  s.emitter.lat = 22.0;
  s.emitter.height = 0.0;
  s.freq_target = 3.9e9;
  s.freq_ref = 3.95e9;
  /* Reads the positions, satellites and carrier set above, so it must follow them. */
  observe(to_cartesian(s.emitter.lon, s.emitter.lat, s.emitter.height), &s.sat1, &s.sat2,
          s.freq_target, &s.tdoa_target, &s.fdoa_target);
  observe(to_cartesian(s.reference.lon, s.reference.lat, s.reference.height), &s.sat1, &s.sat2,
          s.freq_ref, &s.tdoa_ref, &s.fdoa_ref);
  return s;
}
