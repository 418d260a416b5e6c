/*
 * Reads a station-keeping record field by field into a GeostationaryStation, throwing at the first
 * figure outside its range.
 */
#include "scenario/geostationary_record.h"

#include <cmath>

namespace tuka_tool {
namespace {

double Bounded(const ObjectView& view, const char* key, double low, double high, const char* what) {
  if (!Has(view, key)) return 0.0;
  const double value = Number(view, key);
  // Both limits are allowed: an inclination of exactly 15 passes.
  if (value < low || value > high) FieldError(view, key, what);
  return value;
}

}  // namespace

GeostationaryStation ReadGeostationaryRecord(const ObjectView& view) {
  RejectUnknownFields(view, {"name", "epoch", "longitude", "driftRate", "inclination",
                             "ascendingNode", "eccentricityX", "eccentricityY"});
  GeostationaryStation g;
  if (Has(view, "name")) g.name = Text(view, "name");
  const std::optional<UtcInstant> epoch = ParseUtcInstant(Text(view, "epoch"));
  if (!epoch)
    FieldError(view, "epoch", "expected an ISO 8601 time with a zone, e.g. 2026-12-22T00:00:00Z");
  g.epoch = *epoch;
  g.longitude_deg = Number(view, "longitude");
  if (std::fabs(g.longitude_deg) > 180.0) FieldError(view, "longitude", "beyond +-180 degrees");
  g.driftRate_deg_day = Bounded(view, "driftRate", -10.0, 10.0,
                                "beyond +-10 degrees a day: not a geostationary satellite");
  g.inclination_deg = Bounded(view, "inclination", 0.0, 15.0,
                              "expected 0 to 15 degrees for a geostationary satellite");
  g.ascendingNode_deg = Bounded(view, "ascendingNode", -360.0, 360.0, "beyond +-360 degrees");
  g.eccentricityX = Bounded(view, "eccentricityX", -0.1, 0.1, "0.1 or more: not geostationary");
  g.eccentricityY = Bounded(view, "eccentricityY", -0.1, 0.1, "0.1 or more: not geostationary");
  // The components can pass one by one while the eccentricity they form is too large: 0.08 and
  // 0.08 give about 0.113. A component of exactly 0.1 also passes Bounded and is stopped here.
  if (std::hypot(g.eccentricityX, g.eccentricityY) >= 0.1)
    FieldError(view, "eccentricityY", "an eccentricity of 0.1 or more: not geostationary");
  // An absent or empty name falls back to the object's path, trailing dot included, such as
  // "sat1.geostationary.".
  if (g.name.empty()) g.name = view.prefix.empty() ? "station data" : view.prefix;
  return g;
}

}  // namespace tuka_tool
