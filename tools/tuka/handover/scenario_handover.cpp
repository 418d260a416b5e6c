#include "handover/scenario_handover.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "handover/check_tables.h"
#include "handover/frequency_plan_table.h"
#include "handover/record_field.h"
#include "io/format_text.h"
#include "io/read_text_file.h"
#include "io/readable_number.h"
#include "io/utc_instant.h"
#include "maps/map_scene.h"
#include "maps/svg_writer.h"
#include "measurement_models.h"
#include "model/measurement_fit.h"
#include "orbits/tle_file.h"
#include "recordings/ambiguity_svg.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

const char* const kCandidates[] = {"fix1", "fix2"};

const GeoPoint& Candidate(const FixOutcome& fix, int i) {
  return i == 0 ? fix.result.fix1 : fix.result.fix2;
}

std::string Instant(const Scenario& s) {
  return s.at.empty() ? "not given (the file gives state vectors)" : s.at;
}

ReportSection FixSection(const ScenarioHandover& h) {
  const Scenario& s = h.scenario;
  ReportSection section{"Fix", {}, {}, {}};
  section.paragraphs.push_back(SetupDescription(s.setup) + " (" + FixExportName(s.setup) +
                               "); measurement instant " + Instant(s) + ".");
  for (const std::string& flag : CalibrationFlags(h.record))
    section.paragraphs.push_back(
        "Warning: the reference station's calibration is flagged: " + flag + ".");
  const Json& window = Field(h.record, "window");
  section.paragraphs.push_back(Format("Window scanned: latitude %s to %s, longitude %s to %s (%s).",
                                      SignedFixed(Field(window, "latMin").get<double>(), 2).c_str(),
                                      SignedFixed(Field(window, "latMax").get<double>(), 2).c_str(),
                                      SignedFixed(Field(window, "lonMin").get<double>(), 2).c_str(),
                                      SignedFixed(Field(window, "lonMax").get<double>(), 2).c_str(),
                                      Field(h.record, "windowMode").get<std::string>().c_str()));
  int found = 0;
  for (int i = 0; i < 2; ++i) {
    const GeoPoint& c = Candidate(h.fix, i);
    if (!IsCandidate(c)) continue;
    ++found;
    ReportTable table{{std::string(kCandidates[i]), "position"},
                      PositionRows(c, h.heightHow, kCandidates[i])};
    const Json& entry = Field(h.record, "candidates")[kCandidates[i]];
    if (entry.contains("toTruthKm"))
      table.rows.push_back({{"geodesic distance to the truth"},
                            {DistanceText(Field(entry, "toTruthKm").get<double>() * 1000.0),
                             std::string(kCandidates[i]) + "-to-truth"}});
    table.rows.push_back(
        {{"crossing of the lines"},
         {CrossingText(Field(entry, "crossing")), std::string(kCandidates[i]) + "-crossing"}});
    section.tables.push_back(table);
  }
  if (found == 2)
    section.paragraphs.push_back(
        "Two candidates: the two measurements are met at both; which is the emitter needs "
        "another measurement (a campaign, or knowledge of the service area).");
  if (Field(h.record, "noFix").is_object()) {
    section.paragraphs.push_back("No fix: " +
                                 Field(Field(h.record, "noFix"), "why").get<std::string>());
    section.paragraphs.push_back("Try: " +
                                 Field(Field(h.record, "noFix"), "try").get<std::string>());
  }
  if (s.truth) {
    section.tables.push_back(
        {{"truth (given in the file)", "position"}, PositionRows(*s.truth, "as given", "truth")});
  }
  return section;
}

// What the predicted ellipse holds, as the noise settings and the states'
// sources give it.
std::vector<std::string> ScenarioErrorSources(const Scenario& s) {
  std::vector<std::string> lines;
  const NoiseSettings& n = *s.noise;
  if (std::holds_alternative<TwoSatelliteMeasurements>(s.setup)) {
    lines.push_back(
        Format("measurement noise: tdoa %.3g s, fdoa %.3g Hz (target); tdoa %.3g s, "
               "fdoa %.3g Hz (reference)",
               n.tdoa, n.fdoa, n.tdoaRef, n.fdoaRef));
  } else {
    lines.push_back(Format("measurement noise: fdoa %.3g Hz", n.fdoa));
  }
  if (n.position > 0 || n.velocity > 0)
    lines.push_back(Format("ephemeris noise: %.3g m and %.3g m/s per component of each state",
                           n.position, n.velocity));
  for (const auto& [field, error] : s.stateErrors) {
    if (IsZero(error)) continue;
    lines.push_back(field + " state error: " + (error.origin.empty() ? "given" : error.origin) +
                    (error.source.empty() ? "" : " (source " + error.source + ")"));
  }
  return lines;
}

ReportSection AccuracySection(const ScenarioHandover& h) {
  ReportSection section{"Accuracy", {}, {}, {}};
  if (!h.scenario.noise) {
    section.paragraphs.push_back(
        "The file gives no noise, so no ellipse is predicted: measure the recordings with "
        "`tuka measure --scenario` (which writes the sigmas), or give \"noise\".");
    return section;
  }
  for (int i = 0; i < 2; ++i) {
    const Json& entry = Field(h.record, "candidates")[kCandidates[i]];
    if (!entry.is_object() || !entry.contains("error")) continue;
    section.paragraphs.push_back(std::string(kCandidates[i]) +
                                 ": predicted error ellipses (first order) and CEP");
    section.tables.push_back(EllipseTable(Field(entry, "error"), kCandidates[i]));
    for (const std::string& line :
         ErrorSourceLines(Field(entry, "error"), ScenarioErrorSources(h.scenario)))
      section.paragraphs.push_back("holds " + line);
  }
  return section;
}

// Name, catalogue number, element set number and epoch of an element set.
ReportRow ElementsRow(const std::string& field, const SatelliteElements& e, const Scenario& s) {
  std::vector<ElementSet> sets;
  const ElementSet* chosen = nullptr;
  std::string text;
  if (!e.tle.empty()) {
    for (const std::string& line : e.tle) text += line + "\n";
    sets = ParseElementSets(text, field);
    chosen = &sets.front();
  } else {
    sets = ParseElementSets(ReadTextFile(e.tleFileOpened), e.tleFileOpened);
    chosen = &SelectElementSet(sets, e.satellite, e.tleFileOpened);
  }
  const std::string source =
      e.tle.empty() ? "element set from " + e.tleFile : std::string("element set in the file");
  return {{field},
          {chosen->name.empty() ? "(no name line)" : chosen->name, field + "-name"},
          {chosen->catalogue, field + "-catalogue"},
          {Format("%d", chosen->element_number)},
          {FormatUtcInstant(chosen->epoch, 3)},
          {source + ", propagated by SGP4 to " + (e.at.empty() ? s.at : e.at)}};
}

ReportSection SatelliteSection(const Scenario& s) {
  ReportSection section{"Satellites", {}, {}, {}};
  ReportTable table{
      {"field", "name", "catalogue number", "element set number", "epoch (UTC)", "state from"}, {}};
  std::visit(
      [&](const auto& m) {
        for (const char* name : m.SATELLITE_NAMES) {
          const std::string field = name;
          const auto found = s.satelliteElements.find(field);
          if (found != s.satelliteElements.end()) {
            table.rows.push_back(ElementsRow(field, found->second, s));
          } else {
            table.rows.push_back({{field},
                                  {"-"},
                                  {"-"},
                                  {"-"},
                                  {"-"},
                                  {"Earth-fixed state vector given in the file"}});
          }
        }
      },
      s.setup);
  section.tables.push_back(table);
  if (const GeoPoint* station = StationOf(s.setup)) {
    section.tables.push_back(
        {{"reference station", "position"}, PositionRows(*station, "as given", "station")});
  }
  return section;
}

std::string Hz(double hz) { return SignedFixed(hz, 3) + " Hz"; }

ReportSection CarrierSection(const ScenarioHandover& h) {
  ReportSection section{"Carriers", {}, {}, {}};
  ReportTable table{{"carrier", "frequency"}, {}};
  if (const auto* two = std::get_if<TwoSatelliteMeasurements>(&h.scenario.setup)) {
    table.rows.push_back({{"target (emitter)"}, {Hz(two->freqTarget), "freq-target"}});
    table.rows.push_back({{"reference station"}, {Hz(two->freqRef), "freq-ref"}});
  } else {
    table.rows.push_back(
        {{"target (emitter)"},
         {Hz(std::get<OneSatelliteMeasurements>(h.scenario.setup).freq), "freq-target"}});
  }
  section.tables.push_back(table);
  return section;
}

ReportSection FrequencyPlanSection(const Scenario& s) {
  ReportSection section{"Frequency plan", {}, {}, {}};
  if (s.frequencyPlan.empty()) {
    section.paragraphs.push_back(
        "Not given: the carriers are taken as the uplink carriers, as the fix's model needs "
        "(docs/conventions.md, the frequency plan).");
  } else {
    section.paragraphs.push_back("Per satellite, as the file gives it:");
    section.tables.push_back(FrequencyPlanTable({{"", s.frequencyPlan}}));
  }
  return section;
}

// A time difference in microseconds, a sigma in nanoseconds.
std::string Microseconds(double s) { return SignedFixed(s * 1e6, 6) + " us"; }
std::string Nanoseconds(double s) { return SignedFixed(s * 1e9, 3) + " ns"; }

ReportSection MeasurementSection(const ScenarioHandover& h) {
  const Scenario& s = h.scenario;
  ReportSection section{"Measurements", {}, {}, {}};
  const std::optional<NoiseSettings>& n = s.noise;
  std::vector<std::string> header = {"measurement", "value", "sigma"};
  for (int i = 0; i < 2; ++i)
    if (IsCandidate(Candidate(h.fix, i)))
      header.push_back(std::string("residual at ") + kCandidates[i]);
  ReportTable table{header, {}};
  const auto sigma = [&n](double NoiseSettings::*field, bool time) {
    if (!n) return std::string("not given");
    return time ? Nanoseconds((*n).*field) : Hz((*n).*field);
  };
  // Measured minus modelled at each candidate, of the fix's two equations.
  const auto residuals = [&h](ReportRow row, int equation, bool time) {
    for (int i = 0; i < 2; ++i) {
      const GeoPoint& c = Candidate(h.fix, i);
      if (!IsCandidate(c)) continue;
      const MeasurementMisfit m = MisfitAt(h.scenario, c);
      const double r = -(equation == 0 ? m.first : m.second);
      row.push_back({time ? Nanoseconds(r / tuka::LIGHT_SPEED) : Hz(r),
                     Format("%s-residual-%d", kCandidates[i], equation + 1)});
    }
    return row;
  };
  const auto blank = [&header](ReportRow row) {
    row.resize(header.size(), {"-"});
    return row;
  };
  if (const auto* two = std::get_if<TwoSatelliteMeasurements>(&s.setup)) {
    table.rows.push_back(blank(
        {{"tdoa, target"}, {Microseconds(two->tdoaTarget)}, {sigma(&NoiseSettings::tdoa, true)}}));
    table.rows.push_back(blank({{"tdoa, reference"},
                                {Microseconds(two->tdoaRef)},
                                {sigma(&NoiseSettings::tdoaRef, true)}}));
    table.rows.push_back(residuals(
        {{"tdoa, target - reference"}, {Microseconds(two->tdoaTarget - two->tdoaRef)}, {"-"}}, 0,
        true));
    table.rows.push_back(
        blank({{"fdoa, target"}, {Hz(two->fdoaTarget)}, {sigma(&NoiseSettings::fdoa, false)}}));
    table.rows.push_back(
        blank({{"fdoa, reference"}, {Hz(two->fdoaRef)}, {sigma(&NoiseSettings::fdoaRef, false)}}));
    table.rows.push_back(residuals(
        {{"fdoa, target - reference"}, {Hz(two->fdoaTarget - two->fdoaRef)}, {"-"}}, 1, false));
  } else {
    const auto& one = std::get<OneSatelliteMeasurements>(s.setup);
    table.rows.push_back(residuals(
        {{"fdoa, epochs 0-1"}, {Hz(one.fdoa01)}, {sigma(&NoiseSettings::fdoa, false)}}, 0, false));
    table.rows.push_back(residuals(
        {{"fdoa, epochs 0-2"}, {Hz(one.fdoa02)}, {sigma(&NoiseSettings::fdoa, false)}}, 1, false));
  }
  section.tables.push_back(table);
  section.paragraphs.push_back(
      "Residual: measured minus modelled at the candidate. Two measurements fix two unknowns, so "
      "a candidate meets them exactly: a residual here shows the refinement's leftover, not the "
      "measurements' consistency.");
  return section;
}

ReportSection CalibrationSection(const nlohmann::ordered_json& calibration) {
  ReportSection section{"Reference station's calibration", {}, {}, {}};
  section.paragraphs.push_back(
      "The station's measurements minus the model's at its known position: what the link "
      "adds. Flagged when no link could produce it.");
  section.tables.push_back(CalibrationTable(calibration));
  return section;
}

// Whether the recordings give the figures the scenario holds: a scenario
// measured from other recordings, or in another band, must not pass for
// theirs.
std::string Agreement(const MeasuredPair& pair, const Scenario& s) {
  const auto* two = std::get_if<TwoSatelliteMeasurements>(&s.setup);
  if (two == nullptr) return "-";
  const bool target = pair.role == "target";
  const DifferenceMeasurement& m = pair.measurement;
  const double dt = (m.tdoa_s - (target ? two->tdoaTarget : two->tdoaRef)) / m.bounds.sigma_delay_s;
  const double df =
      (m.fdoa_hz - (target ? two->fdoaTarget : two->fdoaRef)) / m.bounds.sigma_doppler_hz;
  const double worst = std::max(std::fabs(dt), std::fabs(df));
  if (worst <= 3.0)
    return Format("yes: tdoa %.1f sigma, fdoa %.1f sigma from the scenario's", dt, df);
  return Format(
      "NO: tdoa %.1f sigma, fdoa %.1f sigma from the scenario's: the scenario's "
      "%s figures were not measured from these recordings in this band (check the "
      "files, --bandwidth, or measure again with tuka measure --scenario)",
      dt, df, pair.role.c_str());
}

ReportSection RecordingSection(const MeasuredPair& pair, const Scenario& s) {
  const DifferenceMeasurement& m = pair.measurement;
  ReportSection section{"Recordings: " + pair.role, {}, {}, {}};
  const std::string p = "recording-" + pair.role;
  const std::string agreement = Agreement(pair, s);
  section.tables.push_back(
      {{"figure", "value"},
       {{{"recordings"}, {pair.first + " and " + pair.second}},
        {{"first sample (UTC)"},
         {pair.firstSampleTime.empty() ? "not given by the recording" : pair.firstSampleTime,
          p + "-instant"}},
        {{"tdoa"}, {Microseconds(m.tdoa_s), p + "-tdoa"}},
        {{"tdoa sigma"}, {Nanoseconds(m.bounds.sigma_delay_s), p + "-tdoa-sigma"}},
        {{"fdoa"}, {Hz(m.fdoa_hz), p + "-fdoa"}},
        {{"fdoa sigma"}, {Hz(m.bounds.sigma_doppler_hz), p + "-fdoa-sigma"}},
        {{"input SNR"}, {Format("%.1f dB", m.snr_db)}},
        {{"output SNR (threshold)"},
         {Format("%.1f dB (%.1f dB)", m.output_snr_db, m.threshold_output_snr_db)}},
        {{"peak over next peak"}, {Format("%.1f dB", m.peak_ratio_db)}},
        {{"searched"},
         {Format("tdoa +-%s, fdoa +-%s", Microseconds(m.max_delay_s).c_str(),
                 Hz(m.max_doppler_hz).c_str())}},
        {{"verdict"},
         {m.below_threshold ? "below threshold: outliers, not the bound, rule the error"
                            : "above threshold"}},
        {{"the scenario's figures"}, {agreement, p + "-agrees"}}}});
  if (agreement.rfind("NO", 0) == 0) section.paragraphs.push_back("Warning: " + agreement);
  for (const std::string& c : m.corrections) section.paragraphs.push_back("applied: " + c);
  const std::string title = std::filesystem::path(pair.first).filename().string() + " and " +
                            std::filesystem::path(pair.second).filename().string();
  section.pictures.push_back({AmbiguitySurfaceSvg(m, title),
                              "Cross-ambiguity surface around the peak, with its cuts.", ""});
  return section;
}

// The epochs' carriers and the frequency differences they give, against
// the scenario's fdoa01 and fdoa02 (fdoa = -(f_k - f_0), as measure writes).
ReportSection CarrierRecordingSection(const ScenarioHandover& h) {
  ReportSection section{"Recordings: epochs", {}, {}, {}};
  ReportTable table{
      {"epoch", "recording", "first sample (UTC)", "carrier", "sigma", "tone SNR", "verdict"}, {}};
  for (std::size_t k = 0; k < h.carriers.size(); ++k) {
    const MeasuredCarrier& m = h.carriers[k];
    const std::string p = Format("recording-epoch%zu", k);
    table.rows.push_back(
        {{Format("%zu", k)},
         {m.recording},
         {m.firstSampleTime.empty() ? "not given by the recording" : m.firstSampleTime},
         {Hz(m.estimate.frequency_hz), p + "-carrier"},
         {Hz(m.estimate.sigma_hz), p + "-sigma"},
         {Format("%.1f dB", m.estimate.tone_snr_db)},
         {m.estimate.below_threshold ? "below threshold: outliers, not the bound, rule the error"
                                     : "above threshold"}});
  }
  section.tables.push_back(table);
  const auto* one = std::get_if<OneSatelliteMeasurements>(&h.scenario.setup);
  if (one == nullptr || h.carriers.size() != 3) return section;
  ReportTable differences{{"difference", "from the recordings", "sigma", "the scenario's"}, {}};
  const double scenario[] = {one->fdoa01, one->fdoa02};
  for (int k = 1; k <= 2; ++k) {
    const CarrierEstimate& e0 = h.carriers[0].estimate;
    const CarrierEstimate& ek = h.carriers[static_cast<std::size_t>(k)].estimate;
    const double fdoa = -(ek.frequency_hz - e0.frequency_hz);
    const double sigma = std::hypot(e0.sigma_hz, ek.sigma_hz);
    const double apart = (fdoa - scenario[k - 1]) / sigma;
    const std::string verdict =
        std::fabs(apart) <= 3.0
            ? Format("yes: %.1f sigma from %s", apart, Hz(scenario[k - 1]).c_str())
            : Format(
                  "NO: %.1f sigma from %s: the scenario's fdoa0%d was not measured from "
                  "these recordings (check the files and their order, or measure again with "
                  "tuka measure --carrier --scenario)",
                  apart, Hz(scenario[k - 1]).c_str(), k);
    if (verdict.rfind("NO", 0) == 0) section.paragraphs.push_back("Warning: " + verdict);
    differences.rows.push_back({{Format("fdoa0%d", k)},
                                {Hz(fdoa), Format("recording-fdoa0%d", k)},
                                {Hz(sigma)},
                                {verdict, Format("recording-fdoa0%d-agrees", k)}});
  }
  section.tables.push_back(differences);
  return section;
}

// The candidates that failed their checks.
ReportSection RejectedSection(const ScenarioHandover& h) {
  ReportSection section{"Rejected candidates", {}, {}, {}};
  section.paragraphs.push_back(
      "Each candidate is checked before it is shown: finite, at its height, inside the window "
      "scanned, in view of every satellite, on both lines, the lines crossing at a usable angle, "
      "and not a copy of the other candidate. A candidate that fails is shown here with the "
      "first check it failed, never as a fix.");
  const nlohmann::ordered_json& rejected = Field(h.record, "rejected");
  if (rejected.is_array() && !rejected.empty()) {
    for (const ReportTable& table : RejectedTables(rejected)) section.tables.push_back(table);
  } else {
    section.paragraphs.push_back("None: every candidate passed.");
  }
  return section;
}

// The common mistakes that would explain the measurements, tried by the fix.
ReportSection HintSection(const nlohmann::ordered_json& hints) {
  ReportSection section{"Mistakes that would explain the measurements", {}, {}, {}};
  section.paragraphs.push_back(
      "With each change below, the lines cross at a candidate that passes every check and the "
      "station's calibration is no longer flagged. Correct the file and fix again before "
      "handing a position over.");
  section.tables.push_back(HintsTable(hints));
  return section;
}

ReportSection MapSection(const ScenarioHandover& h) {
  ReportSection section{"Map", {}, {}, {}};
  const MapScene scene = BuildMapScene(h.scenario, h.fix.lines, &h.fix);
  int shown = IsCandidate(h.fix.result.fix1) ? 0 : 1;
  const GeoPoint& centre = Candidate(h.fix, shown);
  if (!IsCandidate(centre)) {
    section.pictures.push_back(
        {SvgText(scene),
         "The lines of position: no candidate passed its checks (one rejected is drawn as such "
         "where it lies in view).",
         ""});
    return section;
  }
  const Json& entry = Field(h.record, "candidates")[kCandidates[shown]];
  const double a95 =
      entry.contains("error") ? Field(Field(entry, "error"), "a95Km").get<double>() * 1000 : NAN;
  section.pictures.push_back(FixMapPicture(
      scene, centre, a95,
      std::string("The lines of position about ") + kCandidates[shown] +
          (std::isfinite(a95) ? ", with its 95 % ellipse" : "") + "; inset: the whole view."));
  return section;
}

}  // namespace

ReportPage ScenarioReportPage(const ScenarioHandover& h, const ReportProvenance& provenance) {
  ReportPage page;
  page.title = "Emitter fix" + (h.scenario.name.empty() ? "" : ": " + h.scenario.name);
  page.sections.push_back(FixSection(h));
  page.sections.push_back(AccuracySection(h));
  page.sections.push_back(RejectedSection(h));
  if (Field(h.record, "hints").is_array() && !Field(h.record, "hints").empty())
    page.sections.push_back(HintSection(Field(h.record, "hints")));
  page.sections.push_back(SatelliteSection(h.scenario));
  page.sections.push_back(CarrierSection(h));
  page.sections.push_back(FrequencyPlanSection(h.scenario));
  page.sections.push_back(MeasurementSection(h));
  if (Field(h.record, "referenceCalibration").is_object())
    page.sections.push_back(CalibrationSection(Field(h.record, "referenceCalibration")));
  page.sections.push_back(MapSection(h));
  for (const MeasuredPair& pair : h.recordings)
    page.sections.push_back(RecordingSection(pair, h.scenario));
  if (!h.carriers.empty()) page.sections.push_back(CarrierRecordingSection(h));
  page.sections.push_back(ProvenanceSection(provenance));
  return page;
}

}  // namespace tuka_tool
