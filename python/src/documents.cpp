// Scenario and campaign files for Python: the same calls, in the same order,
// as the tool's fix, simulate and montecarlo commands, on the file's text
// (or a dict's JSON), returning what those commands print with --json (and
// the GeoJSON that --geojson writes), and the warnings they print.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bindings.h"
#include "campaign/campaign_fix.h"
#include "campaign/campaign_json.h"
#include "campaign/degenerate_sets.h"
#include "campaign/fuse_campaign.h"
#include "campaign/parse_campaign.h"
#include "campaign/read_solvable_campaign.h"
#include "campaign/scenario_fix_at_height.h"
#include "campaign/simulate_campaign.h"
#include "error/predicted_error.h"
#include "fix/degenerate_setup.h"
#include "fix/read_solvable_scenario.h"
#include "fix/run_fix.h"
#include "fix/scenario_windows.h"
#include "fix/trace_scenario_lines.h"
#include "fix/window_choice.h"
#include "io/atomic_file.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/read_text_file.h"
#include "maps/campaign_scene.h"
#include "maps/geojson_writer.h"
#include "maps/map_scene.h"
#include "maps/trace_campaign_lines_for.h"
#include "model/simulated_scenario_json.h"
#include "reports/campaign_report.h"
#include "reports/fix_report.h"
#include "reports/lines_report.h"
#include "runs/coverage_grid.h"
#include "runs/monte_carlo.h"
#include "runs/monte_carlo_report.h"
#include "runs/monte_carlo_summary.h"
#include "runs/scenario_monte_carlo.h"
#include "scenario/parse_scenario.h"
#include "scenario/scenario_json.h"

namespace py = pybind11;
using tuka_tool::Campaign;
using tuka_tool::Scenario;
using tuka_tool::WindowChoice;

namespace tuka_python {
namespace {

using Warnings = std::vector<std::string>;

// --window's values; a bad one is refused as the tool refuses it.
WindowChoice Window(const std::string& text) {
  // Only std::invalid_argument is caught, to put the argument's name in front; pybind11 raises it
  // in Python as ValueError. Callers run this before they release the GIL and before they read the
  // file's text.
  try {
    return tuka_tool::ParseWindowChoice(text);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string("window: ") + e.what());
  }
}

// Holds plain C++ strings, so it can be filled while the GIL is released; the conversion to Python
// strings happens when an attribute is read.
struct FixDocument {
  std::string json;     // what `tuka fix --json` prints
  std::string geojson;  // what `tuka fix --geojson` writes; empty unless asked
  Warnings warnings;
};

// Reading the text and fusing the measurements are one call here, and its warnings arrive through
// a callback that copies them into `out`. It runs without the GIL, so neither the callback nor
// anything else in it may touch Python.
FixDocument FixCampaign(const std::string& text, const std::string& source,
                        const WindowChoice& window, std::optional<double> height, double threshold,
                        bool drop, bool geojson) {
  FixDocument out;
  const tuka_tool::FusionOptions options{threshold, drop, true};
  const tuka_tool::CampaignFix fixed = tuka_tool::FixCampaignText(
      text, source, height, options, [&out](const Warnings& w) { out.warnings = w; });
  const Campaign& campaign = fixed.campaign;
  const tuka_tool::CampaignFusion& fusion = fixed.fusion;
  // The window is used only for the lines drawn on the map. It has no influence on the JSON
  // report, and without `geojson` no lines are traced for the map.
  if (geojson) {
    out.geojson = tuka_tool::GeoJsonText(tuka_tool::BuildCampaignScene(
        campaign, tuka_tool::TraceCampaignLinesFor(campaign, window, source), fusion));
  }
  out.json = tuka_tool::CampaignJsonReport(campaign, fusion, options.outlierThreshold);
  return out;
}

// Unlike the campaign's, a scenario's fix depends on the window. The warnings are copied from the
// scenario as soon as it is read.
FixDocument FixScenario(const std::string& text, const std::string& source,
                        const WindowChoice& window, std::optional<double> height, bool geojson) {
  const Scenario scenario =
      tuka_tool::ReadSolvableScenario(text, source, tuka_tool::ScenarioUse::Measured);
  FixDocument out{{}, {}, scenario.warnings};
  const tuka_tool::FixOutcome fix =
      tuka_tool::FixScenarioAtHeight(scenario, window, height, source);
  if (geojson) {
    // The map takes the lines already held in the fix instead of tracing them again, so map and
    // report describe the same run.
    out.geojson = tuka_tool::GeoJsonText(tuka_tool::BuildMapScene(scenario, fix.lines, &fix));
  }
  out.json = tuka_tool::FixJson(scenario, fix);
  return out;
}

FixDocument Fix(const std::string& text, const std::string& source, const std::string& window,
                std::optional<double> height, double threshold, bool drop, bool geojson) {
  // Parsed before the text is looked at, so a bad window is refused for a campaign too, even when
  // no map is asked for.
  const WindowChoice choice = Window(window);
  // Text, source and options are C++ values by now, so the rest can run without the GIL. It is
  // held again before the result becomes a Python object.
  py::gil_scoped_release released;
  if (tuka_tool::IsCampaignText(text, source)) {
    return FixCampaign(text, source, choice, height, threshold, drop, geojson);
  }
  return FixScenario(text, source, choice, height, geojson);
}

// What `tuka lines FILE --json` prints.
std::pair<std::string, Warnings> Lines(const std::string& text, const std::string& source,
                                       const std::string& window) {
  const WindowChoice choice = Window(window);
  py::gil_scoped_release released;
  const Scenario scenario =
      tuka_tool::ReadSolvableScenario(text, source, tuka_tool::ScenarioUse::Measured);
  // The result is a pair of C++ values built while the GIL is still released; pybind11 turns it
  // into a tuple after the return.
  return {tuka_tool::LinesJson(tuka_tool::TraceScenarioLinesFor(scenario, choice, source)),
          scenario.warnings};
}

// The switch has no default, so a compiler can warn when an enumerator is added. NotRecovered
// breaks out to the final return, which also gives every path a value.
const char* RecoveryName(tuka_tool::Recovery r) {
  switch (r) {
    case tuka_tool::Recovery::Recovered:
      return "recovered";
    case tuka_tool::Recovery::Ambiguous:
      return "ambiguous";
    case tuka_tool::Recovery::NotRecovered:
      break;
  }
  return "notRecovered";
}

// The sites `tuka coverage FILE --step STEP` tabulates, each emitter with how
// the specified and the auto window fare and its predicted CEP95 (km; None
// where not predicted).
py::list Coverage(const std::string& text, const std::string& source, double step_deg,
                  unsigned threads) {
  // Written as a negated range so that NaN is refused as well: every comparison with NaN is false.
  // Both ends are allowed, so 0.25 and 30 pass.
  if (!(step_deg >= 0.25 && step_deg <= 30.0)) {
    throw std::invalid_argument("step: 0.25 to 30 degrees");
  }
  // Declared outside the block because the sites are computed without the GIL and read after it
  // has been taken back, when the dicts are built.
  std::vector<tuka_tool::CoverageSite> sites;
  {
    py::gil_scoped_release released;
    const Scenario scenario =
        tuka_tool::ReadSolvableScenario(text, source, tuka_tool::ScenarioUse::Geometry);
    // Each site also reports how the auto window fares, so that choice is checked against the
    // scenario before the sweep begins.
    tuka_tool::CheckWindowChoice(source, scenario, WindowChoice{tuka_tool::WindowMode::Auto, 0.0});
    // A thread count of 0 means one thread, not as many as the machine has.
    sites = tuka_tool::RunCoverage(scenario, step_deg, threads == 0 ? 1 : threads);
  }
  py::list out;
  for (const tuka_tool::CoverageSite& site : sites) {
    py::dict d;
    d["lon"] = site.emitter.lon;
    d["lat"] = site.emitter.lat;
    d["specified"] = RecoveryName(site.specified);
    d["auto"] = RecoveryName(site.automatic);
    // NaN marks a site without a prediction and becomes None; otherwise metres become kilometres,
    // so 12500 gives 12.5. The cast to py::object gives both branches of the conditional a common
    // type.
    d["cep95Km"] = std::isnan(site.cep95) ? py::object(py::none()) : py::float_(site.cep95 / 1e3);
    out.append(d);
  }
  return out;
}

// The file read back as the tool writes it, with its warnings; `use` is
// "measured", "simulation" or "geometry" (what the scenario must hold).
std::pair<std::string, Warnings> Normalise(const std::string& text, const std::string& source,
                                           const std::string& use) {
  // A campaign distinguishes two uses only: "measured", and everything else, "geometry" included,
  // which is read as for a simulation.
  if (tuka_tool::IsCampaignText(text, source)) {
    const Campaign campaign = tuka_tool::ReadSolvableCampaign(
        text, source,
        use == "measured" ? tuka_tool::CampaignUse::Measured : tuka_tool::CampaignUse::Simulation);
    return {tuka_tool::CampaignJson(campaign), campaign.warnings};
  }
  // For a scenario all three uses differ, and geometry is the fallback for a text that is neither
  // of the other two.
  const tuka_tool::ScenarioUse scenario_use = use == "measured" ? tuka_tool::ScenarioUse::Measured
                                              : use == "simulation"
                                                  ? tuka_tool::ScenarioUse::Simulation
                                                  : tuka_tool::ScenarioUse::Geometry;
  const Scenario scenario = tuka_tool::ReadSolvableScenario(text, source, scenario_use);
  return {tuka_tool::ScenarioJson(scenario), scenario.warnings};
}

// What `tuka simulate FILE -o OUTPUT` writes (`output`: where element files
// are found from; empty: the current folder).
std::pair<std::string, Warnings> SimulateDocument(const std::string& text,
                                                  const std::string& source,
                                                  const std::string& output) {
  py::gil_scoped_release released;
  if (tuka_tool::IsCampaignText(text, source)) {
    const Campaign campaign =
        tuka_tool::ReadSolvableCampaign(text, source, tuka_tool::CampaignUse::Simulation);
    // The warnings come from the campaign as read, not from the simulated one. `output` plays no
    // part for a campaign; only the scenario branch passes it on.
    return {tuka_tool::CampaignJson(tuka_tool::SimulateCampaign(campaign)), campaign.warnings};
  }
  const Scenario scenario =
      tuka_tool::ReadSolvableScenario(text, source, tuka_tool::ScenarioUse::Simulation);
  return {tuka_tool::SimulatedScenarioJson(scenario, output), scenario.warnings};
}

// What `tuka montecarlo FILE --json` prints, for a scenario.
std::pair<std::string, Warnings> MonteCarlo(const std::string& text, const std::string& source,
                                            std::uint64_t trials, unsigned threads,
                                            const std::string& window,
                                            std::optional<std::uint64_t> seed) {
  const WindowChoice choice = Window(window);
  // `trials` is unsigned, so 0 is the only value refused here; a negative Python integer already
  // fails in pybind11's conversion.
  if (trials < 1) throw std::invalid_argument("trials: at least 1");
  py::gil_scoped_release released;
  // Campaigns are turned away before any parsing for a simulation, with a message that starts with
  // the source's name and points to the command that handles them.
  if (tuka_tool::IsCampaignText(text, source)) {
    throw tuka_tool::InputError(source +
                                ": a campaign's Monte Carlo is the tool's (tuka montecarlo FILE)");
  }
  Scenario scenario =
      tuka_tool::ReadSolvableScenario(text, source, tuka_tool::ScenarioUse::Simulation);
  // An omitted seed travels as an empty optional, so 0 remains distinct from no seed given. As in
  // Coverage, 0 threads becomes 1.
  const tuka_tool::ScenarioMonteCarlo run = tuka_tool::RunScenarioMonteCarlo(
      scenario, source, choice, trials, threads == 0 ? 1 : threads, seed, 0);
  return {tuka_tool::MonteCarloJson(scenario, choice, run.predicted, run.summary),
          scenario.warnings};
}

// The whole list goes to the writer in a single call instead of one call per file. `files` was
// converted from Python beforehand and outlives the call, so the writing needs no GIL.
void WriteTogether(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<tuka_tool::OutputFile> outputs;
  for (const auto& [path, content] : files) outputs.push_back({path, content});
  py::gil_scoped_release released;
  tuka_tool::WriteFilesTogether(outputs);
}

}  // namespace

// FixDocument is registered before `fix`, so that the function's generated signature can show its
// Python name. Its fields are read-only from Python. No argument has a default: the caller passes
// every one, with None for an absent height or seed.
void AddDocuments(py::module_& module) {
  using py::arg;
  py::class_<FixDocument>(module, "FixDocument")
      .def_readonly("json", &FixDocument::json)
      .def_readonly("geojson", &FixDocument::geojson)
      .def_readonly("warnings", &FixDocument::warnings);
  module.def("fix", &Fix, arg("text"), arg("source"), arg("window"), arg("height"),
             arg("outlier_threshold"), arg("drop_outliers"), arg("geojson"));
  module.def("coverage", &Coverage, arg("text"), arg("source"), arg("step"), arg("threads"));
  module.def("lines", &Lines, arg("text"), arg("source"), arg("window"));
  module.def("normalise", &Normalise, arg("text"), arg("source"), arg("use"));
  module.def("simulate", &SimulateDocument, arg("text"), arg("source"), arg("output"));
  module.def("montecarlo", &MonteCarlo, arg("text"), arg("source"), arg("trials"), arg("threads"),
             arg("window"), arg("seed"));
  module.def(
      "read_text_file",
      [](const std::string& path) {
        // The path is already a C++ string, and the text returned becomes a Python string only
        // after this scope has taken the GIL back, so other Python threads can run during the
        // read.
        py::gil_scoped_release released;
        return tuka_tool::ReadTextFile(path);
      },
      arg("path"));
  module.def("write_files_together", &WriteTogether, arg("files"));
}

}  // namespace tuka_python
