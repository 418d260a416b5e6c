/*
 * The host's own forward model of a scenario: where a geodetic point lies,
 * what the satellites would measure from it, and how far apart two points
 * are. It uses the library's ellipsoid and pi, so the simulated measurements
 * are the ones the library expects for the true emitter.
 */
#ifndef HOST_MODEL_H
#define HOST_MODEL_H

#include "DLL_TUKA.h"

#define HOST_PI 3.1415926535898
#define HOST_DEGREE (HOST_PI / 180.0)
#define SEMI_MAJOR_AXIS 6378137.4
#define ECCENTRICITY_SQUARED 0.006694380069977785
#define SPEED_OF_LIGHT 299792458.0

typedef struct Vec3 {
  double x, y, z;
} Vec3;

/* Earth-centred, Earth-fixed position of a geodetic point (degrees, m). */
Vec3 to_cartesian(double lon_deg, double lat_deg, double height);

/* Straight-line distance between two geodetic points, m. */
double distance_between(const GeoPoint* a, const GeoPoint* b);

/* f * (rateB - rateA) / c, where rateS is the rate at which the distance
 * from p to satellite S grows: the Doppler difference seen at p, Hz. */
double doppler_difference(Vec3 p, const SatState* a, const SatState* b, double carrier);

/* Time difference (s) and frequency difference (Hz) seen at p. */
void observe(Vec3 p, const SatState* sat1, const SatState* sat2, double carrier, double* tdoa,
             double* fdoa);

/* The two-satellite scenario of the examples: two geostationary satellites
 * over 110.5 E and 113 E with a slight drift, a reference station at
 * 116.3 E 39.9 N, an emitter at 104 E 22 N, and the measurements both would
 * produce. */
typedef struct TwoStarScenario {
  SatState sat1, sat2;
  GeoPoint reference, emitter;
  double freq_target, freq_ref; /* Hz */
  double tdoa_target, tdoa_ref; /* s */
  double fdoa_target, fdoa_ref; /* Hz */
} TwoStarScenario;

TwoStarScenario geostationary_pair(void);

#endif /* HOST_MODEL_H */
