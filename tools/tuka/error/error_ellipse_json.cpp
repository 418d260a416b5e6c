/*
 * Writes a predicted error as JSON, with lengths in kilometres and the ellipse at both 95 % and 50
 * %.
 */
#include "error/error_ellipse_json.h"

#include "error/error_ellipse.h"

namespace tuka_tool {

nlohmann::ordered_json ErrorEllipseJson(const PredictedError& e) {
  // Joins the probability scale with the change from metres to kilometres: a 1000 m axis gives
  // 2.4477 here. The CEP and RMS values are only converted, since the ellipse scale does not apply
  // to them.
  const double k95 = EllipseScale(0.95) / 1000.0;
  const double k50 = EllipseScale(0.5) / 1000.0;
  nlohmann::ordered_json out = {
      {"a95Km", k95 * e.sigma.semiMajor},      {"b95Km", k95 * e.sigma.semiMinor},
      {"a50Km", k50 * e.sigma.semiMajor},      {"b50Km", k50 * e.sigma.semiMinor},
      {"orientationDeg", e.sigma.orientation}, {"cep50Km", e.cep50 / 1000.0},
      {"cep95Km", e.cep95 / 1000.0},           {"rmsKm", e.rms / 1000.0}};
  // Known for the errors PredictError makes (a fused campaign's is its own).
  if (!e.sources.empty()) {
    out["errorSources"] = e.sources;
    out["firstOrderHolds"] = FirstOrderHolds(e);
    out["bendSigma"] = e.bend_sigma;
  }
  return out;
}

}  // namespace tuka_tool
