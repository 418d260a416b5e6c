/* The public header as a C99 host sees it: it compiles strictly as C, the
 * records have the documented layout, and every export links and runs
 * through the shared library. */
#include <math.h>
#include <stddef.h>
#include <stdio.h>

#include "DLL_TUKA.h"

static int failures = 0;

static void check(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* A satellite on the equator at longitude lon_deg, geostationary radius. */
static SatState equatorial_satellite(double lon_deg, double vz) {
  const double radius = 42164000.0;
  const double rad = lon_deg * 3.14159265358979 / 180.0;
  SatState s;
  s.x = radius * cos(rad);
  s.y = radius * sin(rad);
  s.z = 0.0;
  s.vx = 0.0;
  s.vy = 0.0;
  s.vz = vz;
  return s;
}

/* A candidate is a position or 999 in all three fields, never a mixture. */
static int whole_candidate(const GeoPoint* c) {
  const int missing = (c->lon == 999.0) + (c->lat == 999.0) + (c->height == 999.0);
  return missing == 0 || missing == 3;
}

/* A returned line: either empty with a null address, or ascending samples
 * within the bound, each with a first longitude. */
static int valid_line(const LinePoint* points, int32_t count, int32_t most) {
  int32_t i;
  if (count == 0) return points == NULL;
  if (count < 0 || count > most || points == NULL) return 0;
  for (i = 0; i < count; ++i) {
    if (points[i].lon1 == -1.0) return 0;
    if (i > 0 && !(points[i].lat > points[i - 1].lat)) return 0;
  }
  return 1;
}

int main(void) {
  const SatState sat1 = equatorial_satellite(100.0, 2.0);
  const SatState sat2 = equatorial_satellite(110.0, -2.0);
  const GeoPoint station = {105.0, 20.0, 0.0};
  SearchBox box;
  LinePoint* points = NULL;
  int32_t count = -1;
  FixResult result;

  check(offsetof(SatState, vz) == 40, "SatState.vz at byte 40");
  check(offsetof(GeoPoint, height) == 16, "GeoPoint.height at byte 16");
  check(offsetof(SearchBox, lonMax) == 24, "SearchBox.lonMax at byte 24");
  check(offsetof(LinePoint, lon2) == 16, "LinePoint.lon2 at byte 16");
  check(offsetof(FixResult, fix2) == 24, "FixResult.fix2 at byte 24");

  TwoStar_SCX(&sat1, &sat2, &station, &box, 0.0, 0.0, &points, &count);
  check(count > 0 && valid_line(points, count, 601), "TwoStar_SCX traces a valid line");
  check(box.latMin == -30.0 && box.latMax == 30.0, "TwoStar_SCX writes the window");
  freeBuff(points);

  TwoStar_SCX(&sat1, &sat2, &station, &box, 1.0, 0.0, &points, &count);
  check(count == 0 && points == NULL, "an impossible time difference gives the empty line");
  freeBuff(points);

  TwoStar_PCX(&sat1, &sat2, &station, &box, 0.0, 0.0, 4e9, 4e9, &points, &count);
  check(count > 0 && valid_line(points, count, 201), "TwoStar_PCX traces a valid line");
  freeBuff(points);

  SingleStar_PCX(&sat1, &sat2, &box, 0.0, 4e9, &points, &count);
  check(valid_line(points, count, 201), "SingleStar_PCX traces a valid line");
  freeBuff(points);

  freeBuff(NULL);

  TwoStar_DTFO_DW(&sat1, &sat2, &station, &box, 0.0, 0.0, 0.0, 0.0, 4e9, 4e9, &result);
  check(result.fix1.lon != 999.0 && whole_candidate(&result.fix1) && whole_candidate(&result.fix2),
        "TwoStar_DTFO_DW fixes a candidate");
  TwoStar_DTFO_DW(&sat1, &sat2, &station, &box, 1.0, 0.0, 0.0, 0.0, 4e9, 4e9, &result);
  check(result.fix1.lat == 999.0 && result.fix2.height == 999.0,
        "an impossible time difference gives no candidate");

  SingleStar_DFO_DW(&sat1, &sat2, &sat1, &box, 0.0, 0.0, 4e9, &result);
  check(whole_candidate(&result.fix1) && whole_candidate(&result.fix2),
        "SingleStar_DFO_DW writes whole candidates");

  if (failures == 0) printf("C host: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
