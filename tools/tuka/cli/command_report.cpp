// tuka report: the page an analyst hands over, for a scenario (and its
// measured recordings) or a campaign, and its PDF.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign_fix.h"
#include "campaign/fuse_campaign.h"
#include "campaign/parse_campaign.h"
#include "campaign/scenario_fix_at_height.h"
#include "cli/campaign_commands.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/read_scenario_file.h"
#include "fix/run_fix.h"
#include "handover/campaign_handover.h"
#include "handover/print_pdf.h"
#include "handover/report_page.h"
#include "handover/scenario_handover.h"
#include "io/atomic_file.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/output_target.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "io/utc_instant.h"
#include "recordings/carrier_estimate.h"
#include "recordings/read_carrier.h"
#include "reports/campaign_report.h"
#include "reports/fix_report.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

namespace fs = std::filesystem;

// An empty pdf, an empty list or an unset optional means the option was not given, and the code
// below branches on that. html is a required option, so the page is always written when the run
// succeeds.
struct ReportArguments {
  std::string file, html, pdf;
  WindowChoice window = DEFAULT_WINDOW;
  FusionChoices fusion;
  // Each is either empty or holds exactly two names, enforced by expected(2); MeasurePair indexes
  // both without a test.
  std::vector<std::string> target, reference;  // FIRST SECOND
  std::vector<std::string> epochs;             // one satellite: epochs 0, 1, 2
  unsigned power = 1;                          // of the carriers' M-PSK
  std::optional<double> bandwidth_hz;
  unsigned threads = 1;
  std::vector<std::string> argv;
};

// The files a recording named NAME stands for: itself when it is a file,
// else its SigMF pair.
std::vector<std::string> RecordingFiles(const std::string& name) {
  // The error_code overload keeps a path that cannot be examined from throwing; it simply counts
  // as no file. For iq/sat1 that is not a file itself, the result is whichever of
  // iq/sat1.sigmf-meta and iq/sat1.sigmf-data exist, and an empty list if neither does.
  std::error_code error;
  if (fs::is_regular_file(name, error)) return {name};
  std::vector<std::string> files;
  for (const char* suffix : {".sigmf-meta", ".sigmf-data"})
    if (fs::is_regular_file(name + suffix, error)) files.push_back(name + suffix);
  return files;
}

// The pair measured as `tuka measure FIRST SECOND --center F --bandwidth B`
// would, F the scenario's carrier of that measurement.
MeasuredPair MeasurePair(const std::string& role, const std::vector<std::string>& pair,
                         double carrier_hz, const ReportArguments& a) {
  // The channel stays empty without --bandwidth. With it, both recordings are asked for the same
  // carrier and band, so the two signals compared cover the same channel.
  CarrierRequest request{std::nullopt, {}, std::nullopt, a.threads};
  if (a.bandwidth_hz) request.channel = ChannelRequest{carrier_hz, *a.bandwidth_hz};
  // ReadCarrier gets these to fill in; they are used only in the note on the mixing below.
  double tuned1 = 0, tuned2 = 0;
  const IqSignal first = ReadCarrier(pair[0], request, tuned1);
  const IqSignal second = ReadCarrier(pair[1], request, tuned2);
  DifferenceMeasurement m =
      MeasureDifference(first, second, {pair[0], pair[1], std::nullopt, std::nullopt, a.threads});
  // The note goes to the front of the list because the carrier was cut out before
  // MeasureDifference ran and added its own corrections.
  if (a.bandwidth_hz)
    m.corrections.insert(m.corrections.begin(),
                         Format("both mixed from their own centre frequencies (%.3f and %.3f Hz) "
                                "to the %s carrier %.3f Hz, %.0f Hz kept",
                                tuned1, tuned2, role.c_str(), carrier_hz, *a.bandwidth_hz));
  // The pair's instant is taken from the first recording alone, and stays an empty string when
  // that recording has no start time.
  const std::string instant =
      first.first_sample_time ? FormatUtcInstant(*first.first_sample_time, 6) : std::string();
  return {role, pair[0], pair[1], m, instant};
}

// Words for the page on where the height came from: a given 50 becomes "--height 50.0 m", and
// without one the caller's phrase is used.
std::string HeightHow(const std::optional<double>& height, const char* otherwise) {
  if (!height) return otherwise;
  return Format("--height %.1f m", *height);
}

// Fixes the scenario, measures the named recordings again and renders the page. It appends the
// files involved to provenance as it goes; RunReportCommand reads that list afterwards to keep the
// outputs from overwriting them.
std::string ScenarioReport(const ReportArguments& a, const std::string& text,
                           ReportProvenance& provenance) {
  const Scenario scenario = ScenarioFromText(text, a.file, ScenarioUse::Measured);
  for (const std::string& file : ScenarioInputFiles(scenario))
    provenance.inputs.push_back({file, "satellites' ephemeris or Earth orientation"});
  const FixOutcome fix = FixScenarioAtHeight(scenario, a.window, a.fusion.height, a.file);
  // The JSON report is parsed back so that the page carries the same record FixJson gives;
  // ordered_json keeps its keys in their written order.
  const nlohmann::ordered_json record = nlohmann::ordered_json::parse(FixJson(scenario, fix));
  // The recordings and carriers start empty and are filled below, only when their options were
  // given.
  ScenarioHandover handover{
      scenario, fix, record, HeightHow(a.fusion.height, "on the ellipsoid, as the exports fix"),
      {},       {}};
  // Null for any other kind of scenario. The test that follows refuses --target and --reference in
  // that case, so the loop dereferences two only when it is set.
  const auto* two = std::get_if<TwoSatelliteMeasurements>(&scenario.setup);
  if ((!a.target.empty() || !a.reference.empty()) && two == nullptr)
    throw InputError(a.file +
                     ": --target and --reference measure the recordings of a "
                     "two-satellite scenario");
  const std::pair<const char*, const std::vector<std::string>*> pairs[] = {
      {"target", &a.target}, {"reference", &a.reference}};
  // The target is handled before the reference whatever the order on the command line, and a role
  // without recordings is skipped, so either may be given alone.
  for (const auto& [role, files] : pairs) {
    if (files->empty()) continue;
    for (int i = 0; i < 2; ++i)
      for (const std::string& f : RecordingFiles((*files)[i]))
        provenance.inputs.push_back(
            {f, std::string("recording (") + role + (i == 0 ? ", first)" : ", second)")});
    // role is a C string, so it is turned into std::string to compare the characters; == on the
    // pointers would compare addresses.
    const double carrier = std::string(role) == "target" ? two->freqTarget : two->freqRef;
    handover.recordings.push_back(MeasurePair(role, *files, carrier, a));
  }
  if (!a.epochs.empty()) {
    if (!std::holds_alternative<OneSatelliteMeasurements>(scenario.setup))
      throw InputError(a.file + ": --epochs measures the recordings of a one-satellite scenario");
    // The position on the command line is the epoch number: the first name is epoch 0, the third
    // epoch 2. The request carries no channel, so --bandwidth has no effect on these recordings.
    for (std::size_t k = 0; k < a.epochs.size(); ++k) {
      for (const std::string& f : RecordingFiles(a.epochs[k]))
        provenance.inputs.push_back({f, Format("recording (epoch %zu)", k)});
      CarrierRequest request{std::nullopt, {}, std::nullopt, a.threads};
      double tuned = 0;
      const IqSignal signal = ReadCarrier(a.epochs[k], request, tuned);
      handover.carriers.push_back(
          {a.epochs[k], EstimateCarrier(signal, a.power, a.epochs[k], a.threads),
           signal.first_sample_time ? FormatUtcInstant(*signal.first_sample_time, 6) : ""});
    }
  }
  return ReportPageHtml(ScenarioReportPage(handover, provenance));
}

std::string CampaignReport(const ReportArguments& a, const std::string& text,
                           ReportProvenance& provenance) {
  // Options that belong to scenarios are refused before the fix, rather than silently ignored.
  if (!a.target.empty() || !a.reference.empty())
    throw InputError(a.file +
                     ": --target and --reference measure a scenario's recordings, not "
                     "a campaign's");
  if (!a.epochs.empty())
    throw InputError(a.file + ": --epochs measures a scenario's recordings, not a campaign's");
  // The fix `tuka fix` gives, refusals included.
  const FusionOptions options{a.fusion.outlierThreshold, a.fusion.dropOutliers};
  // Takes the fusion choices and the height but not the window, which reaches only the handover
  // below.
  const CampaignFix fixed = FixCampaignText(text, a.file, a.fusion.height, options, PrintWarnings);
  const Campaign& campaign = fixed.campaign;
  const CampaignFusion& fusion = fixed.fusion;
  for (const std::string& file : CampaignInputFiles(campaign))
    provenance.inputs.push_back({file, "satellites' ephemeris"});
  // Gets the same outlier threshold as the fix, so that the record and the fusion it describes
  // agree.
  const nlohmann::ordered_json record =
      nlohmann::ordered_json::parse(CampaignJsonReport(campaign, fusion, options.outlierThreshold));
  const CampaignHandover handover{
      campaign, fusion, record, HeightHow(a.fusion.height, "the campaign file's height"),
      a.window, a.file};
  return ReportPageHtml(CampaignReportPage(handover, provenance));
}

// Runs in an order that fails early and writes late: paths, Chromium, the page, the paths again
// with the inputs found meanwhile, the PDF, then the files. Errors leave as exceptions; 0 is
// returned only after the write.
int RunReportCommand(const ReportArguments& a) {
  std::vector<std::string> inputs = {a.file};
  for (const std::vector<std::string>* pair : {&a.target, &a.reference, &a.epochs})
    for (const std::string& name : *pair) {
      // Both the name as typed and the files it stands for count as inputs. A name that is a file
      // itself is listed twice, while iq/sat1 with a SigMF pair adds three entries.
      const std::vector<std::string> files = RecordingFiles(name);
      inputs.push_back(name);
      inputs.insert(inputs.end(), files.begin(), files.end());
    }
  // Covers what the command line names. Ephemeris and orientation files are named inside the input
  // and join the second check after the report is built.
  CheckOutputPaths(inputs, {a.html, a.pdf});
  // Before any work: a PDF that cannot be printed is known at once.
  const std::string chromium = a.pdf.empty() ? std::string() : FindChromium();
  if (!a.pdf.empty() && chromium.empty())
    throw InputError(a.pdf +
                     ": --pdf prints with headless Chromium, and none was found (not "
                     "chromium, chromium-browser or google-chrome on PATH, nor "
                     "$TUKA_CHROMIUM): install it, or print the HTML page from a browser");
  const std::string text = ReadTextFile(a.file);
  // Starts with the input file alone; the report function called next receives it by reference and
  // adds the rest.
  ReportProvenance provenance{{{a.file, "input file"}}, TUKA_VERSION, a.argv};
  // The content decides between campaign and scenario, and the text already read is passed on.
  const std::string html = IsCampaignText(text, a.file) ? CampaignReport(a, text, provenance)
                                                        : ScenarioReport(a, text, provenance);
  // The files the report was made from, element sets included, stay as they are.
  for (const ReportInput& input : provenance.inputs) inputs.push_back(input.path);
  // Repeated with the longer list, and still ahead of the write, so an output that names an
  // element set is caught while that file is untouched.
  CheckOutputPaths(inputs, {a.html, a.pdf});
  std::vector<OutputFile> files = {{a.html, html}};
  // The PDF is printed from the HTML in memory before either output is handed to
  // WriteFilesTogether, so if printing throws, that write is not reached.
  if (!a.pdf.empty()) files.push_back({a.pdf, PrintPdf(chromium, html, a.pdf)});
  WriteFilesTogether(files);
  return 0;
}

}  // namespace

Command AddReportCommand(CLI::App& tuka, const std::vector<std::string>& argv) {
  // CLI11 holds references to these fields beyond this function's return; the action's copy of the
  // pointer keeps them alive. argv is copied in for the same reason, and ends up in the report's
  // provenance.
  const auto a = std::make_shared<ReportArguments>();
  a->argv = argv;
  CLI::App* report = tuka.add_subcommand(
      "report",
      "Write the fix as one self-contained page to hand over: positions in decimal degrees, DMS "
      "and MGRS, ellipses and CEP, satellites, carriers, measurements and residuals, the map, "
      "the recordings' cross-ambiguity surfaces, the inputs' SHA-256; --pdf prints it");
  report->add_option("FILE", a->file, "Scenario or campaign file with measured differences")
      ->required()
      ->check(NonEmptyName());
  report->add_option("-o,--output", a->html, "The HTML page to write")
      ->required()
      ->type_name("FILE")
      ->check(NonEmptyName());
  report
      ->add_option("--pdf", a->pdf,
                   "Print the page to this PDF as well (headless Chromium; $TUKA_CHROMIUM)")
      ->type_name("FILE")
      ->check(NonEmptyName());
  // Used for a scenario's fix; for a campaign it only goes into the handover.
  AddWindowOption(*report, a->window);
  AddFusionOptions(*report, a->fusion);
  report
      ->add_option("--target", a->target,
                   "Two-satellite scenario: the target's recordings (FIRST through sat1, SECOND "
                   "through sat2), measured again for their figures and surface")
      ->expected(2)
      ->type_name("FIRST SECOND");
  report->add_option("--reference", a->reference, "The same for the reference's recordings")
      ->expected(2)
      ->type_name("FIRST SECOND");
  // expected(3) makes the list empty or exactly three long, which gives the loop in ScenarioReport
  // its epochs 0, 1 and 2.
  report
      ->add_option("--epochs", a->epochs,
                   "One-satellite scenario: the recordings at epochs 0, 1 and 2, each carrier "
                   "estimated again (as measure --carrier)")
      ->expected(3)
      ->type_name("R0 R1 R2");
  // Read only in the --epochs loop; the bounds are inclusive, and 1 is the value when the option
  // is left out.
  report->add_option("--power", a->power, "With --epochs: the M of an M-PSK carrier (M-th power)")
      ->check(CLI::Range(1u, 16u));
  // Bound to an optional, so that leaving it out differs from any number given; PositiveNumber
  // keeps a band of 0 from reaching MeasurePair.
  report
      ->add_option("--bandwidth", a->bandwidth_hz,
                   "Cut each pair's carrier (the scenario's freqTarget or freqRef) out of wide "
                   "recordings, keeping this band (Hz), as measure --center --bandwidth")
      ->type_name("HZ")
      ->check(CLI::PositiveNumber);
  // Also replaces the struct's initial 1 by the core count. The number goes to reading, measuring
  // and carrier estimation alike.
  AddThreadsOption(*report, a->threads);
  report->footer(
      "Example:\n"
      "  tuka report examples/scenarios/two_satellites_measured.json -o report.html --pdf "
      "report.pdf\n"
      "  tuka report iq/scenario.json --target iq/sat1 iq/sat2 --reference iq/sat1 iq/sat2 "
      "--bandwidth 200e3 -o report.html");
  return {report, [a] { return RunReportCommand(*a); }};
}

}  // namespace tuka_tool
