/*
 * Turns a candidate position into label and text rows for display. CandidateFigures starts from
 * the PositionFigures rows and appends the distance to the truth and the error figures when they
 * are given.
 */
#include "webmap/candidate_figures.h"

#include <cmath>
#include <string>

#include "error/error_ellipse.h"
#include "io/format_text.h"
#include "model/geodesic_distance.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

std::string Distance(double metres) {
  // The unit changes at 1000 m: 999.5 gives "999.5 m", 1500 gives "1.500 km".
  return metres < 1000.0 ? Format("%.1f m", metres) : Format("%.3f km", metres / 1000.0);
}

Json Row(const char* label, const std::string& text) { return Json::array({label, text}); }

}  // namespace

Json PositionFigures(const GeoPoint& p) {
  // Json::array keeps this a list; nlohmann would turn a plain braced list of string-first pairs
  // into an object.
  return Json::array({Row("longitude", Format("%.6f\u00b0", p.lon)),
                      Row("latitude", Format("%.6f\u00b0", p.lat)),
                      Row("height", Format("%.1f m", p.height))});
}

Json CandidateFigures(const GeoPoint& candidate, const std::optional<GeoPoint>& truth,
                      const PredictedError* error) {
  Json rows = PositionFigures(candidate);
  if (truth)
    rows.push_back(Row("geodesic to truth", Distance(GeodesicDistance(candidate, *truth))));
  // A semi-major axis that is infinite or NaN drops all the error rows, CEP included.
  if (error != nullptr && std::isfinite(error->sigma.semiMajor)) {
    const ErrorEllipse& e = error->sigma;
    for (const double p : {0.95, 0.5}) {
      // One factor scales both axes, so the two ellipses share their shape and one orientation row
      // serves both.
      const double k = EllipseScale(p);
      rows.push_back(Row(p > 0.9 ? "95 % semi-axes" : "50 % semi-axes",
                         Distance(k * e.semiMajor) + " \u00d7 " + Distance(k * e.semiMinor)));
    }
    rows.push_back(Row("major axis", Format("%.1f\u00b0 from north", e.orientation)));
    rows.push_back(Row("CEP50", Distance(error->cep50)));
    rows.push_back(Row("CEP95", Distance(error->cep95)));
  }
  return rows;
}

}  // namespace tuka_tool
