#include "webmap/horizon_features.h"

#include <cmath>
#include <string>

#include "fix/visible_region.h"
#include "geodetic_conversion.h"
#include "scenario/scenario_satellites.h"
#include "webmap/web_map_features.h"

namespace tuka_tool {
namespace {

// Points of each horizon: a GEO satellite's spans some 160 degrees, so
// about a degree apart.
constexpr int kHorizonSamples = 360;

void AddHorizon(const std::string& name, const SatState& satellite, WebMap& map) {
  const Polyline line = HorizonLine(satellite);
  if (line.empty()) return;
  map.features.push_back(WebFeature("horizon", name + " horizon", "horizons",
                                    LineGeometry(PolylineNear(line, map.centreLon))));
}

}  // namespace

Polyline HorizonLine(const SatState& satellite) {
  const std::vector<GeoPoint> outline =
      HorizonOutline(tuka::PositionOf(satellite), kHorizonSamples);
  Polyline line;
  for (const GeoPoint& p : outline) {
    const double lon =
        line.empty() ? p.lon : line.back().lon + std::remainder(p.lon - line.back().lon, 360.0);
    line.push_back({lon, p.lat});
  }
  if (line.empty()) return line;
  // Around a pole the longitudes have run through a whole turn: the closing
  // point lies a turn from the first.
  const LonLat& first = line.front();
  line.push_back({line.back().lon + std::remainder(first.lon - line.back().lon, 360.0), first.lat});
  return line;
}

void AddHorizonFeatures(const Scenario& scenario, WebMap& map) {
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) {
    AddHorizon(SatelliteName(scenario.setup, k), SatelliteState(scenario, k), map);
  }
}

}  // namespace tuka_tool
