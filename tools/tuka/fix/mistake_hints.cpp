/*
 * Undoes one common input mistake at a time on a copy of the scenario, runs the fix again and
 * reports the candidates that then pass. The Corrections overload for the set-up lists the changes
 * as text for the analyst together with a function that applies them. MistakeHints drives the loop
 * and drops a correction that leaves the station's calibration flagged. UsualTranslations supplies
 * the carrier shifts and also serves the calibration test, so a change to its bands moves both.
 */
#include "fix/mistake_hints.h"

#include <functional>
#include <utility>

#include "fix/reference_calibration.h"
#include "io/format_text.h"

namespace tuka_tool {
namespace {

// One mistake with the edit that undoes it. The function works on a scenario holding the same kind
// of set-up as the one it was built for; with another kind its std::get throws.
struct Correction {
  std::string mistake;
  std::string change;
  std::function<void(Scenario&)> apply;
};

// The plan's own translation when it gives one, else the usual ones.
std::vector<double> TranslationsToTry(const Scenario& scenario, double carrier_hz) {
  // The first entry with both carriers decides for the whole scenario. Equal carriers are passed
  // over, since a translation of zero would only run the same fix again.
  for (const auto& [satellite, plan] : scenario.frequencyPlan) {
    const std::optional<double> up = PlannedUplink(plan), down = PlannedDownlink(plan);
    if (up && down && *up != *down) return {*up - *down};
  }
  return UsualTranslations(carrier_hz);
}

void AddCarrierCorrections(const Scenario& scenario, double carrier_hz, const char* fields,
                           const std::function<void(Scenario&, double)>& shift,
                           std::vector<Correction>& out) {
  // One correction for each translation, so a Ku-band carrier can yield several; a carrier outside
  // the known bands with no usable plan yields none.
  for (const double translation : TranslationsToTry(scenario, carrier_hz)) {
    // The lambda captures shift and translation by value because it is called after this function
    // has returned; references would dangle.
    out.push_back({Format("a downlink carrier given for the uplink (%.4f GHz, up by %.3f GHz)",
                          carrier_hz / 1e9, translation / 1e9),
                   Format("add %.3f GHz to ", translation / 1e9) + fields +
                       " (docs/conventions.md, the frequency plan)",
                   [shift, translation](Scenario& s) { shift(s, translation); }});
  }
}

std::vector<Correction> Corrections(const Scenario& scenario, const TwoSatelliteMeasurements& m) {
  std::vector<Correction> out;
  out.push_back({"the frequency differences' signs flipped", "negate fdoaTarget and fdoaRef",
                 [](Scenario& s) {
                   auto& t = std::get<TwoSatelliteMeasurements>(s.setup);
                   t.fdoaTarget = -t.fdoaTarget;
                   t.fdoaRef = -t.fdoaRef;
                 }});
  // Only the calibrated differences (target minus station) enter the fix:
  // negating all four and exchanging target with station are one change.
  out.push_back(
      {"the two satellites' recordings swapped, or the emitter's and the station's",
       "exchange tdoaTarget with tdoaRef and fdoaTarget with fdoaRef (or negate all four)",
       [](Scenario& s) {
         auto& t = std::get<TwoSatelliteMeasurements>(s.setup);
         std::swap(t.tdoaTarget, t.tdoaRef);
         std::swap(t.fdoaTarget, t.fdoaRef);
       }});
  // Target and station carriers move by the same translation, which is chosen from freqTarget
  // alone.
  AddCarrierCorrections(
      scenario, m.freqTarget, "freqTarget and freqRef",
      [](Scenario& s, double translation) {
        auto& t = std::get<TwoSatelliteMeasurements>(s.setup);
        t.freqTarget += translation;
        t.freqRef += translation;
      },
      out);
  return out;
}

std::vector<Correction> Corrections(const Scenario& scenario, const OneSatelliteMeasurements& m) {
  std::vector<Correction> out;
  out.push_back(
      {"the frequency differences' signs flipped", "negate fdoa01 and fdoa02", [](Scenario& s) {
         auto& o = std::get<OneSatelliteMeasurements>(s.setup);
         o.fdoa01 = -o.fdoa01;
         o.fdoa02 = -o.fdoa02;
       }});
  out.push_back(
      {"the recordings of epochs 1 and 2 swapped", "exchange fdoa01 and fdoa02", [](Scenario& s) {
         auto& o = std::get<OneSatelliteMeasurements>(s.setup);
         std::swap(o.fdoa01, o.fdoa02);
       }});
  AddCarrierCorrections(
      scenario, m.freq, "freq",
      [](Scenario& s, double translation) {
        std::get<OneSatelliteMeasurements>(s.setup).freq += translation;
      },
      out);
  return out;
}

}  // namespace

std::vector<double> UsualTranslations(double carrier_hz) {
  if (carrier_hz >= 3.4e9 && carrier_hz <= 4.2e9) return {2.225e9};
  if (carrier_hz >= 10.7e9 && carrier_hz <= 12.75e9) {
    std::vector<double> out;
    // At 12.5 GHz only 1.75 GHz stays, landing on 14.25 GHz; at 11.5 GHz both 2.3 and 2.8 GHz
    // stay, landing on 13.8 and 14.3 GHz, while 3.05 GHz overshoots to 14.55 GHz. The result can
    // be empty even inside the downlink range.
    for (const double t : {1.75e9, 2.3e9, 2.8e9, 3.05e9}) {
      // Only translations that land in the uplink band.
      if (carrier_hz + t >= 13.75e9 && carrier_hz + t <= 14.5e9) out.push_back(t);
    }
    return out;
  }
  return {};
}

std::vector<MistakeHint> MistakeHints(const Scenario& scenario, const FixOutcome& fix) {
  std::vector<MistakeHint> hints;
  const std::optional<ReferenceCalibration> calibration = ScenarioCalibration(scenario);
  const bool flagged = calibration && !calibration->flag.empty();
  // A flagged calibration keeps the search going even when a candidate passed, because the
  // station's error is subtracted into the fix and can shift it to a plausible but wrong place.
  if ((IsCandidate(fix.result.fix1) || IsCandidate(fix.result.fix2)) && !flagged) return hints;
  if (!scenario.hasTargetMeasurements) return hints;
  const std::vector<Correction> corrections =
      std::visit([&](const auto& m) { return Corrections(scenario, m); }, scenario.setup);
  for (const Correction& correction : corrections) {
    // A fresh copy for each correction, so that mistakes are tried singly and never pile up.
    Scenario corrected = scenario;
    correction.apply(corrected);
    // A correction that leaves the station's calibration flagged does not
    // explain the data.
    const std::optional<ReferenceCalibration> after = ScenarioCalibration(corrected);
    // Skipping here also saves a full fix run. One-satellite scenarios have no calibration and
    // pass straight on.
    if (after && !after->flag.empty()) continue;
    // The window choice is the one the first fix used, but the windows are worked out again from
    // the corrected scenario.
    const FixOutcome again = RunFixFor(corrected, fix.window);
    const GeoPoint* found[] = {&again.result.fix1, &again.result.fix2};
    for (int i = 0; i < 2; ++i) {
      // RunFixFor has already blanked candidates that failed their checks, so what is left here
      // passed. One correction can give two hints.
      if (!IsCandidate(*found[i])) continue;
      hints.push_back({correction.mistake, correction.change, *found[i], i == 0 ? "fix1" : "fix2"});
    }
  }
  return hints;
}

}  // namespace tuka_tool
