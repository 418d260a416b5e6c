/*
 * Lays a campaign's fused fix out as a report page, one function per section, which
 * CampaignReportPage calls in reading order. Printed figures come from the JSON record through
 * Field, or straight from the campaign and the fusion, so the three must describe the same fix.
 * The sections share no state beyond the handover, which they only read. Calibrations and
 * satellite corrections get a section only when the record holds them.
 */
#include "handover/campaign_handover.h"

#include <cmath>
#include <optional>
#include <string>

#include "handover/check_tables.h"
#include "handover/frequency_plan_table.h"
#include "handover/record_field.h"
#include "io/format_text.h"
#include "io/readable_number.h"
#include "maps/campaign_scene.h"
#include "maps/trace_campaign_lines_for.h"
#include "measurement_models.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// The point is filled by position, longitude first, though the tables print latitude first. A
// value that is not a number makes get<double> throw, so a broken record cannot pass as a
// position.
GeoPoint PointOf(const Json& j) {
  return {Field(j, "lon").get<double>(), Field(j, "lat").get<double>(),
          Field(j, "height").get<double>()};
}

ReportSection FixSection(const CampaignHandover& h) {
  const Campaign& c = h.campaign;
  const Json& r = h.record;
  ReportSection section{"Fused fix", {}, {}, {}};
  int epochSets = 0;
  // The comparison adds 0 or 1, so this counts the one-satellite sets and the subtraction below
  // gives the others: 5 sets with 2 of Epochs read as 3 of two satellites and 2 of one.
  for (const MeasurementSet& s : c.sets) epochSets += s.kind == SetKind::Epochs;
  // The instants are those of the first and last sets as stored; nothing is sorted here. front()
  // and back() need a set to exist, hence the dash for an empty campaign. The subtraction is done
  // in size_t, which is why it takes %zu while epochSets takes %d.
  section.paragraphs.push_back(
      Format("%zu measurement sets (%zu of two satellites, %d of one satellite), %zu measurements, "
             "from %s to %s, fused into one weighted least-squares fix.",
             c.sets.size(), c.sets.size() - epochSets, epochSets, h.fusion.problem.rows.size(),
             c.sets.empty() ? "-" : c.sets.front().instant.c_str(),
             c.sets.empty() ? "-" : c.sets.back().instant.c_str()));
  for (const std::string& flag : CalibrationFlags(r))
    section.paragraphs.push_back("Warning: the reference station's calibration is flagged in " +
                                 flag + ".");
  ReportTable fix{{"fix", "position"}, PositionRows(PointOf(Field(r, "fix")), h.heightHow, "fix")};
  // The distance is optional in the record and held in kilometres, while DistanceText is given
  // metres: 1.5 becomes 1500.
  if (Field(r, "fix").contains("toTruthKm"))
    fix.rows.push_back(
        {{"geodesic distance to the truth"},
         {DistanceText(Field(Field(r, "fix"), "toTruthKm").get<double>() * 1000), "fix-to-truth"}});
  section.tables.push_back(fix);
  // The record holds an object here only when there is a mirror, and the type test must come
  // before its members are read.
  if (Field(r, "mirror").is_object()) {
    ReportTable mirror{{"mirror (the best solution elsewhere)", "position"},
                       PositionRows(PointOf(Field(r, "mirror")), h.heightHow, "mirror")};
    // The verdict is the record's mirrorRejected, not a new comparison with the limit, so rounding
    // the delta to three decimals cannot turn it round. A mirror that is not rejected is a second
    // position the reader has to weigh.
    mirror.rows.push_back({{"delta chi-square"},
                           {Format("%.3f (rejected beyond %.3f): %s",
                                   Field(Field(r, "mirror"), "deltaChiSquare").get<double>(),
                                   MIRROR_REJECTION_DELTA_CHI_SQUARE,
                                   Field(r, "mirrorRejected").get<bool>()
                                       ? "rejected"
                                       : "NOT rejected: the campaign cannot tell it from the fix"),
                            "mirror-verdict"}});
    section.tables.push_back(mirror);
  } else {
    section.paragraphs.push_back("Mirror: none; every start led to the fix.");
  }
  // The truth comes from the campaign, not the record, and its height is labelled as given because
  // heightHow describes the solutions' heights.
  if (c.truth)
    section.tables.push_back(
        {{"truth (given in the file)", "position"}, PositionRows(*c.truth, "as given", "truth")});
  return section;
}

ReportSection AccuracySection(const CampaignHandover& h) {
  const Json& r = h.record;
  ReportSection section{"Accuracy and fit", {}, {}, {}};
  section.tables.push_back(EllipseTable(Field(r, "error"), "fix"));
  for (const std::string& line :
       ErrorSourceLines(Field(r, "error"), {"every measurement's sigma (below)",
                                            "each set's ephemeris and station deviations",
                                            "the state errors their sources imply, shared where a "
                                            "source is"}))
    section.paragraphs.push_back("holds " + line);
  // A p-value that is not a number prints as a dash; get<double> on a null would throw and lose
  // the whole page.
  const std::string p =
      Field(r, "pValue").is_number() ? Format("%.4f", Field(r, "pValue").get<double>()) : "-";
  // The outlier count is the fusion's and the threshold beside it the record's. empty() holds for
  // a null as well as for an empty array, so both print "none"; a filled array prints as its JSON
  // text, such as ["a","b"].
  section.tables.push_back(
      {{"figure", "value"},
       {{{"chi-square"}, {Format("%.3f", Field(r, "chiSquare").get<double>()), "chi-square"}},
        {{"degrees of freedom"}, {Format("%d", Field(r, "degreesOfFreedom").get<int>()), "dof"}},
        {{"p-value"}, {p, "p-value"}},
        {{"outliers"},
         {Format("%zu beyond |normalised residual| %.2f", h.fusion.outliers.size(),
                 Field(r, "outlierThreshold").get<double>()),
          "outliers"}},
        {{"dropped before the final fit"},
         {Field(r, "dropped").empty() ? "none" : Field(r, "dropped").dump(), "dropped"}}}});
  return section;
}

// A given ephemeris is named as the file names it.
std::string Source(const StateError& e, const std::optional<GivenEphemeris>& given) {
  // The file's own ephemeris takes precedence, whatever the state error says of its origin.
  if (given) return "given (" + given->source + ")";
  // With neither an origin nor a source there is nothing to name, so the state is reported as
  // given directly. Otherwise origin A with source B reads "A (B)", and origin A alone reads "A".
  if (e.source.empty() && e.origin.empty()) return "state vector given";
  return e.origin + (e.source.empty() ? "" : " (" + e.source + ")");
}

ReportSection SetSection(const Campaign& c) {
  ReportSection section{"Measurement sets", {}, {}, {}};
  ReportTable table{{"set", "instant (UTC)", "satellites and their sources", "carriers",
                     "deviations (ephemeris, station)"},
                    {}};
  for (const MeasurementSet& s : c.sets) {
    std::string sats, carriers;
    // The kind decides which of pair and epochs is read for the row.
    if (s.kind == SetKind::Pair) {
      sats = "sat1: " + Source(s.pair.sat1Error, s.pair.sat1Given) +
             "; sat2: " + Source(s.pair.sat2Error, s.pair.sat2Given);
      carriers = Format("target %.3f Hz, reference %.3f Hz", s.pair.freqTarget, s.pair.freqRef);
    } else {
      sats = Format("one satellite at %zu epochs", s.epochs.epochs.size());
      // Only the first epoch's source is named, whatever the later ones hold. The test guards
      // front(), which is undefined on an empty vector.
      if (!s.epochs.epochs.empty())
        sats += ": " + Source(s.epochs.epochs.front().stateError, s.epochs.epochs.front().given);
      carriers = Format("%.3f Hz", s.epochs.freq);
    }
    // Three significant digits keep small and large deviations readable in one column: 0.01234
    // prints as 0.0123.
    table.rows.push_back({{s.name, "set-name"},
                          {s.instant},
                          {sats},
                          {carriers},
                          {Format("%.3g m, %.3g m/s; %.3g m", s.deviations.position,
                                  s.deviations.velocity, s.deviations.station)}});
  }
  section.tables.push_back(table);
  return section;
}

ReportSection MeasurementSection(const CampaignHandover& h) {
  ReportSection section{"Measurements and residuals", {}, {}, {}};
  ReportTable table{{"measurement", "sigma", "residual at the fix", "normalised", ""}, {}};
  const Json& residuals = Field(h.record, "residuals");
  for (std::size_t i = 0; i < residuals.size(); ++i) {
    const Json& row = residuals[i];
    // Residuals and fusion rows are paired by index alone, so the record must list its residuals
    // in the order of problem.rows and hold no more of them than there are rows.
    const FusionRow& fusionRow = h.fusion.problem.rows[i];
    const double sd = std::sqrt(fusionRow.variance);
    // A time difference's variance is kept as a range, so its sigma is divided by the speed of
    // light to give nanoseconds: 3 m becomes about 10.007 ns. Other rows are already in hertz.
    const bool time = fusionRow.kind == RowKind::TimeDifference;
    const std::string unit = Field(row, "unit").get<std::string>();
    // The residual prints in the record's own unit, which can differ from the sigma's. A
    // normalised residual that is not a number shows as a dash.
    table.rows.push_back(
        {{Field(row, "measurement").get<std::string>()},
         {time ? SignedFixed(sd / tuka::LIGHT_SPEED * 1e9, 3) + " ns" : Format("%.4g Hz", sd)},
         {SignedFixed(Field(row, "residual").get<double>(), 4) + " " + unit, "residual"},
         {Field(row, "normalised").is_number()
              ? SignedFixed(Field(row, "normalised").get<double>(), 2)
              : "-"},
         {Field(row, "outlier").get<bool>() ? "outlier" : ""}});
  }
  section.tables.push_back(table);
  return section;
}

ReportSection CalibrationSection(const Json& calibrations) {
  ReportSection section{"Reference station's calibration", {}, {}, {}};
  section.paragraphs.push_back(
      "Per set of two satellites: the station's measurements minus the model's at its known "
      "position, what the link adds. Flagged when no link could produce it.");
  section.tables.push_back(SetCalibrationsTable(calibrations));
  return section;
}

ReportSection FrequencyPlanSection(const Campaign& c) {
  ReportSection section{"Frequency plan", {}, {}, {}};
  std::vector<std::pair<std::string, FrequencyPlan>> plans;
  // The set's name travels with its plan, because leaving out sets without one breaks any match by
  // index with c.sets.
  for (const MeasurementSet& s : c.sets)
    if (!s.frequencyPlan.empty()) plans.emplace_back(s.name, s.frequencyPlan);
  if (plans.empty()) {
    section.paragraphs.push_back(
        "Not given in any set; the carriers are taken as the uplink carriers "
        "(docs/conventions.md, the frequency plan).");
  } else {
    section.paragraphs.push_back("Per set and satellite (sets without a plan are left out):");
    section.tables.push_back(FrequencyPlanTable(plans));
  }
  return section;
}

// What the reference emitters tell of the satellites' states.
ReportSection CorrectionSection(const Json& references) {
  ReportSection section{"Satellite corrections from reference emitters", {}, {}, {}};
  // This may be something other than a number, in which case the sentence says "none"; the other
  // two counts fall back to 0.
  const Json& observed = Field(references, "observedDirections");
  // The inner Format returns a temporary whose c_str() stays valid until the full expression ends,
  // so it must remain inside this call. Moving the pointer to a variable first would leave it
  // dangling.
  section.paragraphs.push_back(Format(
      "%d reference emitters; %s of %d directions of the satellites' errors observed; each "
      "corrected state's offset as the fit gives it, in Earth-fixed axes.",
      Field(references, "emitters").is_number() ? Field(references, "emitters").get<int>() : 0,
      observed.is_number() ? Format("%d", observed.get<int>()).c_str() : "none",
      Field(references, "directions").is_number() ? Field(references, "directions").get<int>()
                                                  : 0));
  section.tables.push_back(CorrectionsTable(references));
  return section;
}

ReportSection MapSection(const CampaignHandover& h) {
  ReportSection section{"Map", {}, {}, {}};
  // The lines are traced here, while the page is being built, in the window the handover chose;
  // h.file goes along to be named in errors.
  const MapScene scene =
      BuildCampaignScene(h.campaign, TraceCampaignLinesFor(h.campaign, h.window, h.file), h.fusion);
  // a95Km is in kilometres and the picture is given metres, so 2.5 is passed as 2500.
  section.pictures.push_back(FixMapPicture(
      scene, h.fusion.fix.position, Field(Field(h.record, "error"), "a95Km").get<double>() * 1000,
      "Every set's lines about the fused fix, with its ellipses; inset: the "
      "whole view."));
  return section;
}

}  // namespace

// The handover holds references, so the campaign, the fusion and the record must stay alive
// throughout the call.
ReportPage CampaignReportPage(const CampaignHandover& h, const ReportProvenance& provenance) {
  ReportPage page;
  page.title = "Campaign fix" + (h.campaign.name.empty() ? "" : ": " + h.campaign.name);
  page.sections.push_back(FixSection(h));
  page.sections.push_back(AccuracySection(h));
  page.sections.push_back(SetSection(h.campaign));
  page.sections.push_back(FrequencyPlanSection(h.campaign));
  page.sections.push_back(MeasurementSection(h));
  const Json& calibrations = Field(h.record, "referenceCalibrations");
  // An empty array is skipped as well as a missing one, so no heading stands over a table without
  // rows.
  if (calibrations.is_array() && !calibrations.empty())
    page.sections.push_back(CalibrationSection(calibrations));
  if (Field(h.record, "references").is_object())
    page.sections.push_back(CorrectionSection(Field(h.record, "references")));
  page.sections.push_back(MapSection(h));
  page.sections.push_back(ProvenanceSection(provenance));
  return page;
}

}  // namespace tuka_tool
