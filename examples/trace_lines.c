/*
 * A small host of DLL_TUKA: traces the time-difference and the
 * frequency-difference line of an embedded scenario and shows that both pass
 * the emitter.
 *
 * Scenario: two geostationary satellites over 110.5 E and 113 E with a slight
 * drift, a reference station at 116.3 E 39.9 N, and an emitter at 104 E
 * 22 N. The measured differences are simulated on the host side
 * (host_model.c), with the same ellipsoid and measurement models as the
 * library's.
 */
#include <math.h>
#include <stdio.h>

#include "DLL_TUKA.h"
#include "host_model.h"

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
  const TwoStarScenario s = geostationary_pair();
  SearchBox box;
  LinePoint* points = NULL;
  int32_t count = 0;

  printf("emitter   lon %.4f  lat %.4f\n", s.emitter.lon, s.emitter.lat);
  printf("measured  tdoa %.9e s (reference %.9e s)\n", s.tdoa_target, s.tdoa_ref);
  printf("          fdoa %.6f Hz (reference %.6f Hz)\n\n", s.fdoa_target, s.fdoa_ref);

  TwoStar_SCX(&s.sat1, &s.sat2, &s.reference, &box, s.tdoa_target, s.tdoa_ref, &points, &count);
  printf("window    lat %.4f to %.4f, lon %.4f to %.4f\n", box.latMin, box.latMax, box.lonMin,
         box.lonMax);
  print_near("time-difference line (TwoStar_SCX)", points, count, s.emitter.lat);
  freeBuff(points);

  TwoStar_PCX(&s.sat1, &s.sat2, &s.reference, &box, s.fdoa_target, s.fdoa_ref, s.freq_target,
              s.freq_ref, &points, &count);
  print_near("frequency-difference line (TwoStar_PCX)", points, count, s.emitter.lat);
  freeBuff(points);
  return 0;
}
