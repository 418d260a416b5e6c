#include "reports/fix_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "error/error_ellipse_json.h"
#include "fix/no_fix_reason.h"
#include "io/format_text.h"
#include "io/readable_number.h"
#include "io/terminal_text.h"
#include "maps/map_scene.h"
#include "model/geodesic_distance.h"
#include "reports/error_report.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

Json PositionJson(const GeoPoint& p) {
  return Json{{"lon", p.lon}, {"lat", p.lat}, {"height", p.height}};
}

Json NoFixJson(const std::optional<NoFixReason>& reason) {
  if (!reason) return nullptr;
  return Json{{"why", reason->why}, {"try", reason->tryThis}};
}

}  // namespace

std::string FixHeading(const Scenario& scenario) {
  std::string text = SetupDescription(scenario.setup) + " (" + FixExportName(scenario.setup) + ")";
  if (!scenario.name.empty()) text += ": " + TerminalText(scenario.name);
  return text + "\n";
}

std::string FixTable(const Scenario& scenario, const FixOutcome& fix) {
  return FixHeading(scenario) + FixCandidates(scenario, fix);
}

std::string FixCandidates(const Scenario& scenario, const FixOutcome& fix) {
  std::string text;
  const SearchBox& box = fix.box;
  text += Format("window     lat %.2f to %.2f, lon %.2f to %.2f", box.latMin, box.latMax,
                 box.lonMin, box.lonMax);
  // Any other window runs the export's frame in the tool, not the export.
  if (fix.window.mode != WindowMode::Specified) text += " (" + WindowChoiceName(fix.window) + ")";
  text += "\n";
  text += Format("%-11s%12s %12s %10s", "", "lon deg", "lat deg", "height m");
  // Surface distance along the geodesic, not the chord through the Earth.
  if (scenario.truth) text += Format(" %21s", "geodesic to truth km");
  text += "\n";
  const GeoPoint* candidates[] = {&fix.result.fix1, &fix.result.fix2};
  const char* names[] = {"fix1", "fix2"};
  for (int i = 0; i < 2; ++i) {
    const GeoPoint& c = *candidates[i];
    if (!IsCandidate(c)) {
      text += Format("  %-9s%12s\n", names[i], "none");
      continue;
    }
    text += Format("  %-9s%12s %12s %10s", names[i], SignedFixed(c.lon, 6).c_str(),
                   SignedFixed(c.lat, 6).c_str(), SignedFixed(c.height, 3).c_str());
    if (scenario.truth) text += Format(" %21.3f", GeodesicDistance(c, *scenario.truth) / 1000.0);
    text += "\n";
  }
  if (scenario.truth) {
    const GeoPoint& t = *scenario.truth;
    text += Format("  %-9s%12s %12s %10s\n", "truth", SignedFixed(t.lon, 6).c_str(),
                   SignedFixed(t.lat, 6).c_str(), SignedFixed(t.height, 3).c_str());
  }
  if (const std::optional<NoFixReason> reason = ExplainNoFix(scenario, fix)) {
    text += "no fix     " + reason->why + "\n";
    text += "try        " + reason->tryThis + "\n";
  }
  if (scenario.noise) text += ErrorEllipseRows(scenario, fix);
  return text;
}

std::string FixJson(const Scenario& scenario, const FixOutcome& fix) {
  Json candidates = Json::object();
  const GeoPoint* list[] = {&fix.result.fix1, &fix.result.fix2};
  const char* names[] = {"fix1", "fix2"};
  for (int i = 0; i < 2; ++i) {
    const GeoPoint& c = *list[i];
    if (!IsCandidate(c)) {
      candidates[names[i]] = nullptr;
      continue;
    }
    Json entry = PositionJson(c);
    if (scenario.truth) entry["toTruthKm"] = GeodesicDistance(c, *scenario.truth) / 1000.0;
    if (scenario.noise)
      entry["error"] = ErrorEllipseJson(PredictError(scenario, *scenario.noise, c));
    candidates[names[i]] = entry;
  }
  const SearchBox& box = fix.box;
  Json out{{"setup", SetupJsonName(scenario.setup)},
           {"export", FixExportName(scenario.setup)},
           {"windowMode", WindowChoiceName(fix.window)},
           {"window",
            {{"latMin", box.latMin},
             {"latMax", box.latMax},
             {"lonMin", box.lonMin},
             {"lonMax", box.lonMax}}},
           {"candidates", candidates},
           {"distances", "geodesic on the library's ellipsoid"},
           {"noFix", NoFixJson(ExplainNoFix(scenario, fix))},
           {"truth", scenario.truth ? PositionJson(*scenario.truth) : Json(nullptr)}};
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool
