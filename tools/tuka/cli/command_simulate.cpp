/*
 * Works out the measurements a scenario's truth would give and writes the completed scenario, on
 * request with signal recordings of that truth. Registration binds the options to one shared
 * SimulateArguments, which the returned callback reads only after parsing. A run hands a campaign
 * to its own command; for a scenario it gathers recordings and JSON text into one list of files.
 * Output names, memory and disk space are checked before that list is written in a single call.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "campaign/parse_campaign.h"
#include "cli/campaign_commands.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/read_scenario_file.h"
#include "cli/scenario_recordings.h"
#include "io/atomic_file.h"
#include "io/format_text.h"
#include "io/free_space.h"
#include "io/input_error.h"
#include "io/memory_budget.h"
#include "io/output_target.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "model/simulate.h"
#include "model/simulated_scenario_json.h"
#include "recordings/worker_pool.h"
#include "scenario/scenario_satellites.h"
#include "scenario/state_instant.h"

namespace tuka_tool {
namespace {

// Carrier-to-noise densities a receiver can see: below, no carrier is found
// in any recording the tool writes; above, the samples lose their noise.
constexpr double kMinCn0DbHz = -20.0;
constexpr double kMaxCn0DbHz = 150.0;

// Filled by CLI11 while the command line is parsed and only read afterwards. Empty strings and an
// unset duration mean that the option was not given.
struct SimulateArguments {
  std::string file;
  std::string output;  // empty: standard output
  std::string iq_dir;  // empty: no recordings
  IqSettings iq;
  std::optional<double> iq_duration_s;
  unsigned threads = 1;
};

// The recordings of the truth, without the file's noise: the noise is the
// receivers' here. Checked for size before any is rendered.
std::vector<SimulatedRecording> RecordingsOf(const Scenario& scenario,
                                             const SimulateArguments& arguments) {
  Scenario truth = scenario;
  truth.noise.reset();
  IqSettings settings = arguments.iq;
  // Seed 0 marks an option that was not given. The fallback is read from scenario because truth
  // has just lost its noise; when the file has no noise either, the seed is 1, so repeated runs
  // use the same one.
  if (arguments.iq.seed == 0) settings.seed = scenario.noise ? scenario.noise->seed : 1;
  const bool one_satellite = std::holds_alternative<OneSatelliteMeasurements>(truth.setup);
  settings.duration_s = arguments.iq_duration_s.value_or(one_satellite ? 1.0 : 0.05);
  bool placeholder = false;
  // One satellite without an instant is enough for the warning, which is printed once however many
  // lack it.
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) {
    placeholder = placeholder || !StateInstant(scenario, k);
  }
  if (placeholder) {
    PrintWarnings({arguments.file +
                   ": the satellites' states carry no instant (\"at\"): the recordings' "
                   "core:datetime is a placeholder, " +
                   FormatUtcInstant(PLACEHOLDER_INSTANT, 0) +
                   ", that measure --scenario cannot check against the scenario"});
  }
  std::vector<SimulatedRecording> recordings = ScenarioRecordings(Simulate(truth), settings);
  // Each recording is rendered and written a block at a time: memory holds
  // the blocks, the disk every file until all are put in place together.
  CheckMemoryBudget("--iq-duration", "the blocks of a recording",
                    3.0 * 8.0 * static_cast<double>(SIMULATED_BLOCK_SAMPLES));
  // Each sample counts as 8 bytes: two recordings of 1,000,000 samples add up to 16,000,000. The
  // sum is kept in a double, which large counts cannot wrap.
  double bytes = 0;
  for (const SimulatedRecording& r : recordings) bytes += 8.0 * static_cast<double>(r.samples);
  // When the free space cannot be told, the check is skipped and the run goes on; a total equal to
  // the free space also passes.
  const std::optional<double> free_bytes = FreeBytes(arguments.iq_dir);
  if (free_bytes && bytes > *free_bytes)
    throw CLI::ValidationError(
        "--iq-duration",
        Format("%zu recordings of %.6g s would write %s into %s, more than the %s free there",
               recordings.size(), settings.duration_s, MemoryText(bytes).c_str(),
               arguments.iq_dir.c_str(), MemoryText(*free_bytes).c_str()));
  return recordings;
}

int RunSimulateCommand(const SimulateArguments& arguments) {
  // A first check with the two names known so far, before the input is even read. The full list,
  // with recordings and element files, is checked further down.
  CheckOutputPaths({arguments.file}, {arguments.output});
  const std::string input = ReadTextFile(arguments.file);
  // A campaign leaves here, so nothing below handles one. Asking for recordings of it is an error
  // rather than silently ignored.
  if (IsCampaignText(input, arguments.file)) {
    if (!arguments.iq_dir.empty())
      throw InputError(arguments.file +
                       ": --iq writes the recordings of a scenario; a campaign has none");
    return RunCampaignSimulateCommand(arguments.file, input, arguments.output);
  }
  const Scenario scenario = ScenarioFromText(input, arguments.file, ScenarioUse::Simulation);
  std::vector<SimulatedRecording> recordings;
  std::vector<std::string> outputs{arguments.output};
  if (!arguments.iq_dir.empty()) {
    recordings = RecordingsOf(scenario, arguments);
    for (const std::string& path : SimulatedRecordingPaths(arguments.iq_dir, recordings))
      outputs.push_back(path);
  }
  // The recordings, the scenario and the element files it names are all
  // different files, before any sample is rendered.
  std::vector<std::string> inputs = ScenarioInputFiles(scenario);
  inputs.push_back(arguments.file);
  CheckOutputPaths(inputs, outputs);
  const std::string text =
      SimulatedScenarioJson(scenario, arguments.output, !arguments.iq_dir.empty());
  // Declared before files so that it is destroyed after them; one thread is enough when nothing is
  // rendered.
  WorkerPool pool(recordings.empty() ? 1 : arguments.threads);  // renders the recordings
  std::vector<OutputFile> files;
  if (!recordings.empty()) files = SimulatedRecordingFiles(arguments.iq_dir, recordings, pool);
  // The text goes to exactly one place: into files with --output, otherwise as the second
  // argument, for standard output. Passing recordings and scenario in one call lets them be put in
  // place together.
  if (!arguments.output.empty()) files.push_back({arguments.output, text});
  WriteRunOutputs(files, arguments.output.empty() ? text : "");
  // Reached only once the writing has returned without throwing. The lines go to standard error,
  // keeping standard output free for the scenario's JSON.
  for (const SimulatedRecording& r : recordings)
    std::cerr << "wrote " << arguments.iq_dir << "/" << r.name << ".sigmf-meta\n";
  return 0;
}

}  // namespace

Command AddSimulateCommand(CLI::App& tuka) {
  // CLI11 keeps references to these fields until it parses, after this function has returned, so
  // the object lives on the heap; the seed callback and the returned one share its ownership.
  const auto arguments = std::make_shared<SimulateArguments>();
  CLI::App* simulate = tuka.add_subcommand(
      "simulate",
      "Compute the measurements that the scenario's truth would produce; write the complete "
      "scenario");
  simulate
      ->add_option("FILE", arguments->file,
                   "Scenario or campaign file with satellites, carriers and truth")
      ->required()
      ->check(NonEmptyName());
  // An empty name is refused because an empty output already means standard output.
  simulate->add_option("-o,--output", arguments->output, "Write to FILE instead of standard output")
      ->type_name("FILE")
      ->check(NonEmptyName());
  simulate
      ->add_option("--iq", arguments->iq_dir,
                   "Also write SigMF recordings of the truth into DIR (sat1, sat2 with both "
                   "carriers; or epoch0..2)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  simulate
      ->add_option("--symbol-rate", arguments->iq.symbol_rate_hz,
                   "Recordings: QPSK symbol rate of both carriers (Bd)")
      ->check(PositiveNumberUpTo(1e9, "Bd", 1.0))
      ->capture_default_str();
  simulate
      ->add_option("--cn0", arguments->iq.cn0_db_hz,
                   "Recordings: the emitter's carrier-to-noise density (dB-Hz)")
      ->check(NumberFrom(kMinCn0DbHz, kMaxCn0DbHz, "dB-Hz"))
      ->capture_default_str();
  simulate
      ->add_option("--cn0-ref", arguments->iq.reference_cn0_db_hz,
                   "Recordings: the reference station's (dB-Hz)")
      ->check(NumberFrom(kMinCn0DbHz, kMaxCn0DbHz, "dB-Hz"))
      ->capture_default_str();
  simulate
      ->add_option("--iq-duration", arguments->iq_duration_s,
                   "Recordings: length (s; default 0.05, or 1 for one satellite)")
      ->check(PositiveNumberUpTo(86400.0, "s"));
  // Overwrites the seed that IqSettings starts with, so that after parsing 0 tells RecordingsOf to
  // choose one.
  arguments->iq.seed = 0;
  simulate
      ->add_option_function<std::string>(
          "--iq-seed",
          [arguments](const std::string& text) {
            arguments->iq.seed = ParseSeed("--iq-seed", text);
          },
          "Recordings: noise and symbol seed (default: the file's noise.seed, or 1)")
      ->type_name("N");
  AddThreadsOption(*simulate, arguments->threads);
  simulate->footer(
      "Example:\n"
      "  tuka simulate examples/scenarios/two_satellites.json -o measured.json\n"
      "  tuka fix measured.json\n"
      "  tuka simulate examples/scenarios/two_satellites.json --iq rec -o s.json\n"
      "  tuka measure rec/sat1 rec/sat2 --center 3.9e9 --bandwidth 200e3 --scenario s.json \\\n"
      "    --as target");
  return {simulate, [arguments] { return RunSimulateCommand(*arguments); }};
}

}  // namespace tuka_tool
