// tuka measure: time and frequency differences from IQ recordings, or the
// carriers of one satellite's recordings at several epochs.
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "io/atomic_file.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/output_target.h"
#include "io/progress_bar.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "recordings/ambiguity_svg.h"
#include "recordings/carrier_estimate.h"
#include "recordings/difference_measurement.h"
#include "recordings/measurement_report.h"
#include "recordings/read_carrier.h"
#include "recordings/resample.h"
#include "scenario/parse_scenario.h"

namespace tuka_tool {
namespace {

struct MeasureArguments {
  std::vector<std::string> recordings;
  bool carrier = false;
  unsigned power = 1;
  std::optional<double> center_hz, bandwidth_hz, max_delay_s, max_doppler_hz, duration_s;
  double max_doppler_rate_hz_s = 0.0;
  double max_memory_mb = 0.0;
  double start_s = 0.0;
  bool resample = false, json = false;
  std::string svg, scenario, as;
  // Raw files: once for all the recordings, or once for each in order.
  std::vector<double> rate_hz, center_frequency_hz;
  std::vector<std::string> start_time;
  std::string type = "cf32_le";
  unsigned threads = 1;
};

// The raw-file option for recording k: given once for all, or once each.
template <typename T>
std::optional<T> ForRecording(const std::vector<T>& values, std::size_t k, std::size_t recordings,
                              const char* option) {
  if (values.empty()) return std::nullopt;
  if (values.size() == 1) return values[0];
  if (values.size() != recordings)
    throw CLI::ValidationError(option, "give it once for all the recordings or once for each (" +
                                           std::to_string(recordings) + ")");
  return values[k];
}

std::optional<RawRecordingOptions> RawOptions(const MeasureArguments& a, std::size_t k) {
  const std::size_t n = a.recordings.size();
  const std::optional<double> rate = ForRecording(a.rate_hz, k, n, "--rate");
  const std::optional<double> centre =
      ForRecording(a.center_frequency_hz, k, n, "--center-frequency");
  const std::optional<std::string> start = ForRecording(a.start_time, k, n, "--start-time");
  if (!rate) return std::nullopt;
  RawRecordingOptions raw{a.type, *rate, centre, std::nullopt};
  if (start) {
    raw.start_time = ParseUtcInstant(*start);
    if (!raw.start_time)
      throw CLI::ValidationError("--start-time", "not an RFC 3339 UTC instant: " + *start);
  }
  return raw;
}

IqSignal ReadSignal(std::size_t k, const MeasureArguments& a, double& tuned_hz) {
  const std::string& path = a.recordings[k];
  CarrierRequest request{RawOptions(a, k), {a.start_s, a.duration_s}, std::nullopt, a.threads};
  if (a.center_hz) request.channel = ChannelRequest{*a.center_hz, *a.bandwidth_hz};
  return ReadCarrier(path, request, tuned_hz);
}

// The scenario file with the measured fields and their sigmas put in, for
// the run's WriteFilesTogether; the file must stay a scenario of its set-up.
OutputFile MeasuredScenarioFile(const std::string& path, const std::string& as,
                                const std::vector<std::pair<std::string, double>>& fields,
                                const std::vector<std::pair<std::string, double>>& sigmas) {
  const std::string original = ReadTextFile(path);
  ParseScenario(original, path, ScenarioUse::Geometry);
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(original);
  const bool one_satellite = j.contains("s0");
  if (one_satellite != (as == "epochs"))
    throw InputError(path + ": --as " + as + ": the file is a " +
                     (one_satellite ? "one-satellite (s0, s1, s2) scenario: use --as epochs"
                                    : "two-satellite scenario: use --as target or reference"));
  for (const auto& [name, value] : fields) j[name] = value;
  // A new noise block needs its required fields: 0 until measured.
  if (!j.contains("noise")) j["noise"] = {{"seed", 0}};
  for (const char* required : {"tdoa", "fdoa"})
    if (!j["noise"].contains(required) && !(one_satellite && std::string(required) == "tdoa"))
      j["noise"][required] = 0.0;
  for (const auto& [name, value] : sigmas) j["noise"][name] = value;
  const std::string text = j.dump(2) + "\n";
  ParseScenario(text, path, ScenarioUse::Geometry);
  return {path, text};
}

void RefuseBelowThreshold(bool below, const MeasureArguments& a) {
  if (below && !a.scenario.empty())
    throw InputError(a.scenario + ": not written: the measurement is below the threshold SNR, " +
                     "where its sigmas do not hold");
}

int RunCarriers(const MeasureArguments& a) {
  std::vector<NamedCarrier> carriers;
  for (std::size_t k = 0; k < a.recordings.size(); ++k) {
    const std::string& path = a.recordings[k];
    double tuned_hz = 0;
    carriers.push_back(
        {path, EstimateCarrier(ReadSignal(k, a, tuned_hz), a.power, path, a.threads)});
  }
  bool below = false;
  for (const NamedCarrier& c : carriers) below = below || c.estimate.below_threshold;
  RefuseBelowThreshold(below, a);
  if (!a.scenario.empty()) {
    if (carriers.size() != 3)
      throw InputError(a.scenario + ": --as epochs needs three recordings (epochs 0, 1, 2)");
    const CarrierEstimate &e0 = carriers[0].estimate, &e1 = carriers[1].estimate,
                          &e2 = carriers[2].estimate;
    const double sigma =
        std::max(std::hypot(e0.sigma_hz, e1.sigma_hz), std::hypot(e0.sigma_hz, e2.sigma_hz));
    WriteFilesTogether({MeasuredScenarioFile(a.scenario, a.as,
                                             {{"fdoa01", -(e1.frequency_hz - e0.frequency_hz)},
                                              {"fdoa02", -(e2.frequency_hz - e0.frequency_hz)}},
                                             {{"fdoa", sigma}})});
  }
  WriteStandardOutput(a.json ? CarrierReportJson(carriers) : CarrierReportText(carriers));
  return 0;
}

int RunDifference(const MeasureArguments& a) {
  double tuned1 = 0, tuned2 = 0;
  const IqSignal first = ReadSignal(0, a, tuned1);
  IqSignal second = ReadSignal(1, a, tuned2);
  if (a.resample && second.sample_rate_hz != first.sample_rate_hz) {
    try {
      second = Resample(second, first.sample_rate_hz, a.threads);
    } catch (const std::invalid_argument&) {
      throw InputError(Format("%s: --resample: no exact resampling from %.9g to %.9g S/s",
                              a.recordings[1].c_str(), second.sample_rate_hz,
                              first.sample_rate_hz));
    }
  }
  DifferenceRequest request{a.recordings[0],  a.recordings[1], a.max_delay_s,
                            a.max_doppler_hz, a.threads,       a.max_doppler_rate_hz_s};
  request.max_memory_bytes = static_cast<std::size_t>(a.max_memory_mb * 1e6);
  std::unique_ptr<ProgressBar> bar;
  request.progress = [&bar](std::size_t done, std::size_t total) {
    if (!bar) bar = std::make_unique<ProgressBar>(total, "blocks of lags");
    bar->Show(done);
  };
  DifferenceMeasurement m = MeasureDifference(first, second, request);
  bar.reset();
  if (a.center_hz)
    m.corrections.insert(m.corrections.begin(),
                         Format("both mixed from their own centre frequencies (%.3f and %.3f Hz, "
                                "second %+.3f Hz) to --center %.3f Hz",
                                tuned1, tuned2, tuned2 - tuned1, *a.center_hz));
  if (a.resample && first.sample_rate_hz != second.sample_rate_hz)
    m.corrections.push_back("second resampled to the first's sample rate");
  if (m.below_threshold && !a.scenario.empty())
    throw InputError(
        a.scenario +
        Format(": not written: the measurement is below the threshold SNR, where its sigmas do "
               "not hold (found: tdoa %+.9g s sigma %.3g s, fdoa %+.6g Hz sigma %.3g Hz, output "
               "SNR %.1f dB < %.1f dB): integrate longer (--duration) or narrow the range searched",
               m.tdoa_s, m.bounds.sigma_delay_s, m.fdoa_hz, m.bounds.sigma_doppler_hz,
               m.output_snr_db, m.threshold_output_snr_db));
  for (const std::string* why : {&m.tdoa_unresolved, &m.fdoa_unresolved})
    if (!why->empty() && !a.scenario.empty())
      throw InputError(a.scenario + ": not written: the " +
                       (why == &m.tdoa_unresolved ? "tdoa" : "fdoa") + " is not resolved: " + *why);
  std::vector<OutputFile> files;
  if (!a.svg.empty())
    files.push_back(
        {a.svg, AmbiguitySurfaceSvg(
                    m, std::filesystem::path(a.recordings[0]).filename().string() + " and " +
                           std::filesystem::path(a.recordings[1]).filename().string())});
  if (!a.scenario.empty()) {
    const bool target = a.as == "target";
    files.push_back(
        MeasuredScenarioFile(a.scenario, a.as,
                             {{target ? "tdoaTarget" : "tdoaRef", m.tdoa_s},
                              {target ? "fdoaTarget" : "fdoaRef", m.fdoa_hz}},
                             {{target ? "tdoa" : "tdoaRef", m.bounds.sigma_delay_s},
                              {target ? "fdoa" : "fdoaRef", m.bounds.sigma_doppler_hz}}));
  }
  WriteFilesTogether(files);
  WriteStandardOutput(a.json ? DifferenceReportJson(m) : DifferenceReportText(m));
  return 0;
}

// Usage errors (exit status 2), checked as the arguments are parsed.
void CheckMeasureArguments(const MeasureArguments& a) {
  if (a.center_hz.has_value() != a.bandwidth_hz.has_value())
    throw CLI::ValidationError("--center", "--center and --bandwidth go together");
  if (!a.scenario.empty() && a.as.empty())
    throw CLI::ValidationError("--scenario", "say which measurement it is with --as");
  if (a.carrier ? a.recordings.empty() : a.recordings.size() != 2)
    throw CLI::ValidationError(
        "RECORDING", a.carrier ? "at least one recording" : "two recordings: FIRST SECOND");
  if (!a.as.empty() && (a.as == "epochs") != a.carrier)
    throw CLI::ValidationError("--as", "epochs with --carrier; target or reference without");
  for (std::size_t k = 0; k < a.recordings.size(); ++k) RawOptions(a, k);
}

int RunMeasureCommand(const MeasureArguments& a) {
  // The --svg map over a recording or over the scenario it fills in would
  // destroy it.
  std::vector<std::string> inputs = a.recordings;
  inputs.push_back(a.scenario);
  CheckOutputPaths(inputs, {a.svg});
  return a.carrier ? RunCarriers(a) : RunDifference(a);
}

}  // namespace

Command AddMeasureCommand(CLI::App& tuka) {
  const auto a = std::make_shared<MeasureArguments>();
  CLI::App* measure = tuka.add_subcommand(
      "measure",
      "Measure tdoa and fdoa from two IQ recordings (cross-ambiguity function), or with --carrier "
      "the carrier of each recording, each with its accuracy");
  measure
      ->add_option("RECORDING", a->recordings,
                   "SigMF recordings (NAME, NAME.sigmf-meta or NAME.sigmf-data) or raw files")
      ->required();
  measure->add_flag("--carrier", a->carrier, "Estimate each recording's carrier frequency instead");
  measure->add_option("--power", a->power, "With --carrier: the M of an M-PSK carrier (M-th power)")
      ->check(CLI::Range(1u, 16u));
  measure->add_option("--center", a->center_hz, "The carrier to cut out of a wide recording (Hz)")
      ->type_name("HZ");
  measure->add_option("--bandwidth", a->bandwidth_hz, "The band kept around --center (Hz)")
      ->type_name("HZ")
      ->check(CLI::PositiveNumber);
  measure
      ->add_option("--max-delay", a->max_delay_s,
                   "Delay range searched, +- (s); default 0.04 (two geostationary satellites), at "
                   "most a fifth of the shorter recording")
      ->type_name("S")
      ->check(CLI::PositiveNumber);
  measure
      ->add_option(
          "--max-doppler", a->max_doppler_hz,
          "Doppler range searched, +- (Hz); default an eighth of the sample rate, at most 1000")
      ->type_name("HZ")
      ->check(CLI::PositiveNumber);
  measure
      ->add_option("--max-doppler-rate", a->max_doppler_rate_hz_s,
                   "Doppler rate searched, +- (Hz/s); the fdoa is then the middle's and the JSON "
                   "gives fdoaRate")
      ->type_name("HZ_PER_S")
      ->check(CLI::PositiveNumber);
  measure
      ->add_option("--max-memory", a->max_memory_mb,
                   "Memory the measurement may take (MB): the search plans within it, and is "
                   "refused past it")
      ->type_name("MB")
      ->check(CLI::PositiveNumber);
  measure->add_option("--start", a->start_s, "Span: from this many seconds into each recording")
      ->type_name("S");
  measure->add_option("--duration", a->duration_s, "Span: this many seconds")->type_name("S");
  measure->add_flag("--resample", a->resample, "Resample the second recording to the first's rate");
  measure->add_flag("--json", a->json, "Print JSON");
  measure->add_option("--svg", a->svg, "Draw the surface around the peak")->type_name("FILE");
  measure
      ->add_option("--scenario", a->scenario,
                   "Write the measured fields and their sigmas (noise) into this scenario")
      ->type_name("FILE");
  measure->add_option("--as", a->as, "Which measurement it is")
      ->check(CLI::IsMember({"target", "reference", "epochs"}));
  // Once for all the recordings, or repeated once for each in order.
  measure->add_option("--rate", a->rate_hz, "Raw files: sample rate (S/s), once or once for each")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::PositiveNumber);
  measure->add_option("--type", a->type, "Raw files: cf32_le, ci16_le, ci8 or cu8")
      ->capture_default_str();
  measure
      ->add_option("--center-frequency", a->center_frequency_hz,
                   "Raw files: tuning (Hz), once or once for each")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  measure
      ->add_option("--start-time", a->start_time,
                   "Raw files: first sample's UTC instant, once or once for each")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  AddThreadsOption(*measure, a->threads);
  measure->callback([a] { CheckMeasureArguments(*a); });
  measure->footer(
      "Example:\n"
      "  tuka measure sat1 sat2 --center 3.9e9 --bandwidth 200e3 --scenario s.json --as target\n"
      "  tuka measure --carrier epoch0 epoch1 epoch2 --power 4 --scenario s.json --as epochs\n"
      "Conventions: the first recording came through sat1 (or the earliest epoch). When the\n"
      "second holds the signal tau s later and nu Hz higher: tdoa = tau, fdoa = -nu.");
  return {measure, [a] { return RunMeasureCommand(*a); }};
}

}  // namespace tuka_tool
