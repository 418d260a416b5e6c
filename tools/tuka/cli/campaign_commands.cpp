/*
 * Runs a campaign file through fix, simulate or Monte Carlo, and declares the options that steer
 * the fusion. Each handler receives the text already read, turns it into a Campaign, checks the
 * output paths against the files the campaign reads, and writes its results as the last step.
 * Simulate and Monte Carlo check the paths before their computation; fix does so after it, because
 * one call yields both the campaign and its fusion. Each handler returns 0 when it reaches its
 * end.
 */
#include "cli/campaign_commands.h"

#include "campaign/campaign_fix.h"
#include "campaign/campaign_json.h"
#include "campaign/degenerate_sets.h"
#include "campaign/fuse_campaign.h"
#include "campaign/parse_campaign.h"
#include "campaign/read_solvable_campaign.h"
#include "campaign/simulate_campaign.h"
#include "cli/option_values.h"
#include "cli/read_scenario_file.h"
#include "io/atomic_file.h"
#include "io/input_error.h"
#include "io/output_target.h"
#include "io/progress_bar.h"
#include "io/standard_streams.h"
#include "maps/campaign_scene.h"
#include "maps/svg_writer.h"
#include "maps/trace_campaign_lines_for.h"
#include "reports/campaign_report.h"
#include "runs/campaign_monte_carlo.h"
#include "runs/campaign_monte_carlo_map.h"
#include "webmap/campaign_web_map.h"
#include "webmap/web_map_page.h"

namespace tuka_tool {

// CLI11 keeps references to the fields of `choices` and fills them during parsing, so the object
// must outlive the parse. The height is an optional without a default, so that "not given" stays
// distinct from 0.
void AddFusionOptions(CLI::App& command, FusionChoices& choices) {
  command
      .add_option("--height", choices.height,
                  "Emitter height above the ellipsoid (not the sea), m: the exports fix at 0, "
                  "the tool then moves the candidates to it (a campaign: overrides its height)")
      ->type_name("M")
      ->check(NumberFrom(-1.0e4, 1.0e5, "m"));
  command
      .add_option("--outlier-threshold", choices.outlierThreshold,
                  "Campaign: flag measurements whose normalised residual exceeds this")
      ->type_name("T")
      ->check(PositiveNumberUpTo(1e3))
      ->capture_default_str();
  command.add_flag("--drop-outliers", choices.dropOutliers,
                   "Campaign: drop the worst flagged measurement and refit, until none is flagged; "
                   "name those dropped");
}

int RunCampaignFixCommand(const std::string& file, const std::string& text, bool json,
                          const MapOutputs& maps, const FusionChoices& choices,
                          const WindowChoice& window) {
  const FusionOptions options{choices.outlierThreshold, choices.dropOutliers, true};
  // PrintWarnings goes in as a callback here, whereas the other two handlers call it themselves on
  // the parsed campaign.
  const CampaignFix fixed = FixCampaignText(text, file, choices.height, options, PrintWarnings);
  const Campaign& campaign = fixed.campaign;
  const CampaignFusion& fusion = fixed.fusion;
  CheckOutputPaths(CampaignInputFiles(campaign), MapOutputPaths(maps));
  std::vector<OutputFile> files;
  // Lines are traced only when some map is wanted; the report needs just the campaign and its
  // fusion.
  if (!MapOutputPaths(maps).empty()) {
    const MapScene scene =
        BuildCampaignScene(campaign, TraceCampaignLinesFor(campaign, window, file), fusion);
    // This assignment replaces the whole list, so the HTML page has to be appended after it.
    files = MapFiles(scene, maps);
    if (!maps.html.empty())
      files.push_back({maps.html, WebMapPage(CampaignWebMap(scene, campaign.truth))});
  }
  WriteRunOutputs(files, json ? CampaignJsonReport(campaign, fusion, options.outlierThreshold)
                              : CampaignTable(campaign, fusion, options.outlierThreshold));
  return 0;
}

int RunCampaignSimulateCommand(const std::string& file, const std::string& text,
                               const std::string& output) {
  const Campaign campaign = ReadSolvableCampaign(text, file, CampaignUse::Simulation);
  // Checked before the simulation, so that a refused path costs no work.
  CheckOutputPaths(CampaignInputFiles(campaign), {output});
  PrintWarnings(campaign.warnings);
  // No seed is passed, so the campaign's own noise seed decides: with none, the values written are
  // exact.
  const std::string simulated = CampaignJson(SimulateCampaign(campaign));
  if (output.empty()) {
    WriteStandardOutput(simulated);
  } else {
    WriteFileAtomically(output, simulated);
  }
  return 0;
}

int RunCampaignMonteCarloCommand(const std::string& file, const std::string& text,
                                 std::uint64_t trials, unsigned threads, const std::string& svg,
                                 const std::string& html, const WindowChoice& window, bool json,
                                 std::optional<std::uint64_t> seed) {
  Campaign campaign = ParseCampaign(text, file, CampaignUse::Simulation);
  CheckOutputPaths(CampaignInputFiles(campaign), {svg, html});
  // Set before the check for a missing seed below, so a campaign without one still runs when the
  // command line gives it. It also replaces a seed the file holds.
  if (seed) campaign.noiseSeed = seed;
  RefuseDegenerateSets(campaign, file);
  PrintWarnings(campaign.warnings);
  if (!campaign.noiseSeed) {
    throw InputError(file + ": field \"noise\": missing (montecarlo needs its seed)");
  }
  CampaignTrialSummary outcomes;
  {
    // The bar lives only in this block and is gone before any report is written. The callback
    // holds a reference to it and so must not be called later; it stays empty when the bar is
    // inactive.
    ProgressBar bar(trials);
    std::function<void(std::size_t)> progress;
    if (bar.Active()) progress = [&bar](std::size_t done) { bar.Show(done); };
    outcomes = RunCampaignTrials(campaign, trials, threads, progress);
  }
  std::vector<OutputFile> files;
  if (!svg.empty() || !html.empty()) {
    // The fixes to draw are computed apart from `outcomes`, and only when a map is wanted.
    const MapScene scene = CampaignMonteCarloScene(
        campaign, CampaignSampleFixes(campaign, trials, threads), trials, window, file);
    if (!svg.empty()) files.push_back({svg, SvgText(scene)});
    if (!html.empty()) files.push_back({html, WebMapPage(CampaignWebMap(scene, campaign.truth))});
  }
  WriteRunOutputs(files, json ? CampaignMonteCarloJson(campaign, outcomes)
                              : CampaignMonteCarloTable(campaign, outcomes));
  return 0;
}

}  // namespace tuka_tool
