/*
 * Reports a fix with up to two candidates as text or as JSON. FixTable puts the heading before
 * FixCandidates, which appends the reasons, checks, calibration and error rows; FixJson gathers
 * the corresponding parts in one object. Both walk fix1 and fix2 beside an array of names and test
 * IsCandidate before using a position. Hints, rejections and calibration are computed anew from
 * the scenario and outcome for each report, so no state is kept between calls.
 */
#include "reports/fix_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "error/error_ellipse_json.h"
#include "fix/mistake_hints.h"
#include "fix/no_fix_reason.h"
#include "fix/reference_calibration.h"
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

Json NoFixJson(const Scenario& scenario, const FixOutcome& fix) {
  const std::optional<NoFixReason> reason = ExplainNoFix(scenario, fix);
  // Null instead of a missing key, so that the object has the same fields whether or not there is
  // a reason.
  if (!reason) return nullptr;
  return Json{{"why", reason->why}, {"try", reason->tryThis}};
}

Json HintsJson(const Scenario& scenario, const FixOutcome& fix) {
  // Starts as an explicit array, so that no hints gives [] and not null.
  Json hints = Json::array();
  for (const MistakeHint& hint : MistakeHints(scenario, fix)) {
    Json entry{{"mistake", hint.mistake}, {"change", hint.change}, {"candidate", hint.name}};
    entry["position"] = PositionJson(hint.position);
    hints.push_back(entry);
  }
  return hints;
}

Json CrossingJson(const CandidateCheck& check) {
  return Json{{"angleDeg", check.crossingAngle_deg}, {"conditionNumber", check.conditionNumber}};
}

Json RejectedJson(const FixOutcome& fix) {
  Json rejected = Json::array();
  for (const CandidateCheck& check : RejectedCandidates(fix)) {
    Json entry{{"name", check.name}};
    // Merges lon, lat and height into the entry itself, whereas HintsJson nests them under
    // "position".
    entry.update(PositionJson(check.position));
    entry["reason"] = check.reason;
    entry["heightOffsetM"] = check.heightOffset_m;
    entry["inWindow"] = check.inWindow;
    entry["inView"] = check.inView;
    // Two numbers in braces become a two-element array, one distance per line.
    entry["lineDistanceM"] = Json{check.lineDistance_m[0], check.lineDistance_m[1]};
    entry["crossing"] = CrossingJson(check);
    // The distance to the other candidate is written once, on fix2 and under a name that says it
    // leads to fix1. It is null when not finite.
    if (check.name == "fix2") {
      entry["toFix1M"] = std::isfinite(check.toOther_m) ? Json(check.toOther_m) : Json(nullptr);
    }
    rejected.push_back(entry);
  }
  return rejected;
}

Json CalibrationJson(const Scenario& scenario) {
  const std::optional<ReferenceCalibration> c = ScenarioCalibration(scenario);
  if (!c) return nullptr;
  // Seconds and hertz, unrounded; CalibrationRows shows the same time difference in microseconds.
  return Json{{"tdoaS", c->tdoa_s},
              {"fdoaHz", c->fdoa_hz},
              {"modelledTdoaS", c->modelledTdoa_s},
              {"modelledFdoaHz", c->modelledFdoa_hz},
              {"flag", c->flag.empty() ? Json(nullptr) : Json(c->flag)}};
}

// The station's calibration: measured minus modelled at the station.
std::string CalibrationRows(const Scenario& scenario) {
  const std::optional<ReferenceCalibration> c = ScenarioCalibration(scenario);
  // Without a calibration the block is empty, and the caller can append it untested.
  if (!c) return {};
  std::string text = Format(
      "reference  calibration tdoa %+.3f us, fdoa %+.4f Hz (measured minus modelled at the "
      "station)\n",
      c->tdoa_s * 1e6, c->fdoa_hz);
  if (!c->flag.empty()) text += "flag       " + c->flag + "\n";
  return text;
}

// Compares the text of the names, not pointers. The result points into fix.checks, so it lasts
// only as long as that list is unchanged, and it is null when no check has the name.
const CandidateCheck* CheckOf(const FixOutcome& fix, const char* name) {
  for (const CandidateCheck& check : fix.checks) {
    if (check.name == name) return &check;
  }
  return nullptr;
}

// The rejected candidates, the crossings of the others, and the mistakes
// that would explain the data when none passed.
std::string CheckRows(const Scenario& scenario, const FixOutcome& fix) {
  std::string text;
  for (const CandidateCheck& check : fix.checks) {
    // Candidates that failed are left to the next loop, which gives their reason, so the crossing
    // lines always come before the rejections.
    if (Passed(check)) {
      text += Format("crossing   %s: lines %.1f deg apart, condition number %.2f\n",
                     check.name.c_str(), check.crossingAngle_deg, check.conditionNumber);
    }
  }
  for (const CandidateCheck& check : RejectedCandidates(fix)) {
    const GeoPoint& p = check.position;
    // Heights within half a metre of zero are printed as plain 0; otherwise -0.3 would round to
    // "-0".
    text += Format("rejected   %s at lon %.6f lat %.6f height %.0f m: ", check.name.c_str(), p.lon,
                   p.lat, std::fabs(p.height) < 0.5 ? 0.0 : p.height) +
            check.reason + "\n";
  }
  for (const MistakeHint& hint : MistakeHints(scenario, fix)) {
    text += Format("hint       with %s, the lines cross at lon %.6f lat %.6f (%s): ",
                   hint.mistake.c_str(), hint.position.lon, hint.position.lat, hint.name.c_str()) +
            hint.change + "\n";
  }
  return text;
}

}  // namespace

std::string FixHeading(const Scenario& scenario) {
  std::string text = SetupDescription(scenario.setup) + " (" + FixExportName(scenario.setup) + ")";
  // An unnamed scenario gets no colon, and the heading ends after the export's name.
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
    // Each candidate keeps its row even when there is no position, so fix1 and fix2 are always
    // both listed.
    if (!IsCandidate(c)) {
      text += Format("  %-9s%12s\n", names[i], "none");
      continue;
    }
    // The indent of 2 and the name's 9 columns add up to the heading's 11, and the later widths
    // repeat the heading's 12, 12 and 10. The optional distance column is 21 wide in both.
    text += Format("  %-9s%12s %12s %10s", names[i], SignedFixed(c.lon, 6).c_str(),
                   SignedFixed(c.lat, 6).c_str(), SignedFixed(c.height, 3).c_str());
    if (scenario.truth) text += Format(" %21.3f", GeodesicDistance(c, *scenario.truth) / 1000.0);
    text += "\n";
  }
  // The truth gets the same columns as the candidates for comparison by eye, but no distance,
  // which would be to itself.
  if (scenario.truth) {
    const GeoPoint& t = *scenario.truth;
    text += Format("  %-9s%12s %12s %10s\n", "truth", SignedFixed(t.lon, 6).c_str(),
                   SignedFixed(t.lat, 6).c_str(), SignedFixed(t.height, 3).c_str());
  }
  // The block runs only when ExplainNoFix returns a reason, so the dereferences need no further
  // test.
  if (const std::optional<NoFixReason> reason = ExplainNoFix(scenario, fix)) {
    text += "no fix     " + reason->why + "\n";
    text += "try        " + reason->tryThis + "\n";
  }
  text += CheckRows(scenario, fix);
  text += CalibrationRows(scenario);
  // ErrorEllipseRows dereferences scenario.noise, so this test must stay in front of it.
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
      // Keeps the key with a null, so that a reader can look up both names without testing for
      // them.
      candidates[names[i]] = nullptr;
      continue;
    }
    Json entry = PositionJson(c);
    // The optional keys depend on different things: the distance on a truth, the error on noise,
    // and the crossing on a check with this candidate's name.
    if (scenario.truth) entry["toTruthKm"] = GeodesicDistance(c, *scenario.truth) / 1000.0;
    if (scenario.noise)
      entry["error"] = ErrorEllipseJson(PredictError(scenario, *scenario.noise, c));
    if (const CandidateCheck* check = CheckOf(fix, names[i]))
      entry["crossing"] = CrossingJson(*check);
    candidates[names[i]] = entry;
  }
  const SearchBox& box = fix.box;
  // Fields are written in the order listed here, because ordered_json keeps insertion order.
  Json out{{"setup", SetupJsonName(scenario.setup)},
           {"export", FixExportName(scenario.setup)},
           {"windowMode", WindowChoiceName(fix.window)},
           {"window",
            {{"latMin", box.latMin},
             {"latMax", box.latMax},
             {"lonMin", box.lonMin},
             {"lonMax", box.lonMax}}},
           {"candidates", candidates},
           {"rejected", RejectedJson(fix)},
           {"referenceCalibration", CalibrationJson(scenario)},
           {"distances", "geodesic on the library's ellipsoid"},
           {"noFix", NoFixJson(scenario, fix)},
           {"hints", HintsJson(scenario, fix)},
           {"truth", scenario.truth ? PositionJson(*scenario.truth) : Json(nullptr)}};
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool
