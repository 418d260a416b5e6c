// tuka measure: time and frequency differences from IQ recordings, or the
// carriers of one satellite's recordings at several epochs.
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "campaign/parse_campaign.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/read_scenario_file.h"
#include "expected/difference_window.h"
#include "fix/mistake_hints.h"
#include "io/atomic_file.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/memory_budget.h"
#include "io/output_target.h"
#include "io/progress_bar.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "io/terminal_text.h"
#include "recordings/ambiguity_svg.h"
#include "recordings/carrier_estimate.h"
#include "recordings/consecutive_pieces.h"
#include "recordings/difference_measurement.h"
#include "recordings/measurement_report.h"
#include "recordings/open_recording.h"
#include "recordings/read_carrier.h"
#include "recordings/recording.h"
#include "recordings/resample.h"
#include "recordings/worker_pool.h"
#include "scenario/parse_scenario.h"
#include "scenario/state_instant.h"

namespace tuka_tool {
namespace {

// A day: no span measured or searched is longer.
constexpr double kMaxSpanS = 86400.0;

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
  double time_tolerance_s = 1.0;  // recording datetime against the scenario's instant
};

// Each recording's first-sample time against the instant of the scenario's
// state it belongs to (recording k to state `states[k]`): beyond the
// tolerance refused, naming the recording; a time on some recordings only,
// or recordings timed against a scenario with no instant, a warning.
void CheckRecordingTimes(const MeasureArguments& a,
                         const std::vector<std::optional<UtcInstant>>& times,
                         const std::vector<int>& states) {
  if (a.scenario.empty()) return;
  const Scenario scenario =
      ParseScenario(ReadTextFile(a.scenario), a.scenario, ScenarioUse::Geometry);
  // A scenario of the other set-up is refused when it is written.
  if (std::holds_alternative<OneSatelliteMeasurements>(scenario.setup) != (a.as == "epochs")) {
    return;
  }
  std::size_t timed = 0;
  for (std::size_t k = 0; k < times.size(); ++k) {
    if (!times[k]) continue;
    ++timed;
    const std::optional<UtcInstant> instant = StateInstant(scenario, states[k]);
    if (!instant) continue;
    const double apart = SecondsBetween(*instant, *times[k]);
    if (!(std::fabs(apart) <= a.time_tolerance_s)) {
      throw InputError(
          Format("%s: core:datetime %s is %.6g s from the instant of the "
                 "scenario's states (%s, %s), beyond --time-tolerance %g s: check "
                 "that the recording and the scenario are of one moment",
                 a.recordings[k].c_str(), FormatUtcInstant(*times[k]).c_str(), apart,
                 a.scenario.c_str(), FormatUtcInstant(*instant).c_str(), a.time_tolerance_s));
    }
  }
  std::vector<std::string> warnings;
  if (timed > 0 && timed < times.size()) {
    warnings.push_back(
        "only some of the recordings carry a core:datetime: the others' times "
        "were not checked against " +
        a.scenario);
  }
  if (timed > 0 && !StateInstant(scenario, states[0])) {
    warnings.push_back(a.scenario +
                       ": the satellites' states carry no instant (\"at\"): the "
                       "recordings' times were not checked against them");
  }
  PrintWarnings(warnings);
}

// --center is the carrier as the recordings hold it, a downlink: a warning
// when it does not follow from the file's uplink carrier (freqTarget or
// freqRef) and its satellites' translations, or, with no plan, when it is
// the uplink carrier itself and that lies in a downlink band.
void WarnOfCenter(const MeasureArguments& a) {
  if (a.scenario.empty() || !a.center_hz || a.as == "epochs") return;
  const Scenario s = ParseScenario(ReadTextFile(a.scenario), a.scenario, ScenarioUse::Geometry);
  const auto* m = std::get_if<TwoSatelliteMeasurements>(&s.setup);
  if (m == nullptr) return;
  const std::string field = a.as == "target" ? "freqTarget" : "freqRef";
  const double uplink = a.as == "target" ? m->freqTarget : m->freqRef;
  std::vector<std::string> warnings;
  bool planned = false;
  for (const char* satellite : {"sat1", "sat2"}) {
    const auto plan = s.frequencyPlan.find(satellite);
    if (plan == s.frequencyPlan.end()) continue;
    const std::optional<double> translation = PlannedTranslation(plan->second);
    if (!translation) continue;
    planned = true;
    const double expected = uplink - *translation;
    if (std::fabs(*a.center_hz - expected) > PLAN_TOLERANCE_HZ) {
      warnings.push_back(
          Format("--center %.6f GHz is not %s less the translation of frequencyPlan.%s "
                 "(%.6f GHz): --center is the carrier as the recordings hold it, a downlink; %s "
                 "is the uplink carrier",
                 *a.center_hz / 1e9, field.c_str(), satellite, expected / 1e9, field.c_str()));
    }
  }
  if (!planned && std::fabs(*a.center_hz - uplink) <= PLAN_TOLERANCE_HZ &&
      !UsualTranslations(uplink).empty()) {
    warnings.push_back(a.scenario + Format(": %s %.6f GHz is --center, the carrier in the "
                                           "recordings, and lies in a downlink band: %s is the "
                                           "uplink carrier; give it, or a frequencyPlan with the "
                                           "translation (docs/conventions.md)",
                                           field.c_str(), uplink / 1e9, field.c_str()));
  }
  PrintWarnings(warnings);
}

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

CarrierRequest SignalRequest(std::size_t k, const MeasureArguments& a, WorkerPool& pool) {
  CarrierRequest request{RawOptions(a, k), {a.start_s, a.duration_s}, std::nullopt, pool};
  if (a.center_hz) request.channel = ChannelRequest{*a.center_hz, *a.bandwidth_hz};
  return request;
}

IqSignal ReadSignal(std::size_t k, const MeasureArguments& a, WorkerPool& pool, double& tuned_hz) {
  return ReadCarrier(a.recordings[k], SignalRequest(k, a, pool), tuned_hz);
}

// The frequencies a measurement of two satellites used, for the scenario's
// frequency plan: the downlink carrier cut out of the recordings (--center)
// and the uplink carrier of the same signal in the file (freqTarget or
// freqRef).
struct UsedCarrier {
  double downlink_hz;
  const char* uplinkField;
};

// The plan of each satellite that gives none: the uplink and downlink the
// measurement used, so that the file says which carrier is which.
void AddUsedCarrier(nlohmann::ordered_json& j, const UsedCarrier& used) {
  if (!j.contains(used.uplinkField) || !j[used.uplinkField].is_number()) return;
  for (const char* satellite : {"sat1", "sat2"}) {
    nlohmann::ordered_json& plan = j["frequencyPlan"][satellite];
    if (plan.contains("uplink") || plan.contains("downlink") || plan.contains("translation")) {
      continue;
    }
    plan["uplink"] = j[used.uplinkField];
    plan["downlink"] = used.downlink_hz;
  }
}

// The scenario that --scenario names, `text` its content: a scenario, not a
// campaign, of the set-up that --as says.
Scenario ScenarioToFill(const std::string& path, const std::string& as, const std::string& text) {
  if (IsCampaignText(text, path))
    throw InputError(path +
                     ": a campaign file: measure --scenario fills in a scenario (one pair or one "
                     "satellite's three epochs); give a scenario file, or enter the measurements "
                     "into the campaign's sets");
  Scenario scenario = ParseScenario(text, path, ScenarioUse::Geometry);
  const bool one_satellite = std::holds_alternative<OneSatelliteMeasurements>(scenario.setup);
  if (one_satellite != (as == "epochs"))
    throw InputError(path + ": --as " + as + ": the file is a " +
                     (one_satellite ? "one-satellite (s0, s1, s2) scenario: use --as epochs"
                                    : "two-satellite scenario: use --as target or reference"));
  return scenario;
}

// The scenario file with the measured fields and their sigmas put in, for
// the run's WriteRunOutputs; the file must stay a scenario of its set-up.
// Its warnings (a downlink where an uplink belongs) are printed.
OutputFile MeasuredScenarioFile(const std::string& path, const std::string& as,
                                const std::vector<std::pair<std::string, double>>& fields,
                                const std::vector<std::pair<std::string, double>>& sigmas,
                                const std::optional<UsedCarrier>& used = std::nullopt) {
  const std::string original = ReadTextFile(path);
  const bool one_satellite =
      std::holds_alternative<OneSatelliteMeasurements>(ScenarioToFill(path, as, original).setup);
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(original);
  for (const auto& [name, value] : fields) j[name] = value;
  // A new noise block needs its required fields: 0 until measured.
  if (!j.contains("noise")) j["noise"] = {{"seed", 0}};
  for (const char* required : {"tdoa", "fdoa"})
    if (!j["noise"].contains(required) && !(one_satellite && std::string(required) == "tdoa"))
      j["noise"][required] = 0.0;
  for (const auto& [name, value] : sigmas) j["noise"][name] = value;
  if (used) AddUsedCarrier(j, *used);
  const std::string text = j.dump(2) + "\n";
  PrintWarnings(ParseScenario(text, path, ScenarioUse::Geometry).warnings);
  return {path, text};
}

void RefuseBelowThreshold(bool below, const MeasureArguments& a) {
  if (below && !a.scenario.empty())
    throw InputError(a.scenario + ": not written: the measurement is below the threshold SNR, " +
                     "where its sigmas do not hold");
}

int RunCarriers(const MeasureArguments& a, WorkerPool& pool) {
  std::vector<NamedCarrier> carriers;
  std::vector<std::optional<UtcInstant>> times;
  for (std::size_t k = 0; k < a.recordings.size(); ++k) {
    const std::string& path = a.recordings[k];
    double tuned_hz = 0;
    const IqSignal signal = ReadSignal(k, a, pool, tuned_hz);
    times.push_back(signal.first_sample_time);
    carriers.push_back({path, EstimateCarrier(signal, a.power, path, pool)});
  }
  if (carriers.size() == 3) CheckRecordingTimes(a, times, {0, 1, 2});
  bool below = false;
  for (const NamedCarrier& c : carriers) below = below || c.estimate.below_threshold;
  RefuseBelowThreshold(below, a);
  std::vector<OutputFile> files;
  std::optional<std::vector<ValueRange>> expected;
  if (!a.scenario.empty()) {
    if (carriers.size() != 3)
      throw InputError(a.scenario + ": --as epochs needs three recordings (epochs 0, 1, 2)");
    const CarrierEstimate &e0 = carriers[0].estimate, &e1 = carriers[1].estimate,
                          &e2 = carriers[2].estimate;
    const double sigma =
        std::max(std::hypot(e0.sigma_hz, e1.sigma_hz), std::hypot(e0.sigma_hz, e2.sigma_hz));
    const double fdoa[2] = {-(e1.frequency_hz - e0.frequency_hz),
                            -(e2.frequency_hz - e0.frequency_hz)};
    expected = EpochWindows(
        ParseScenario(ReadTextFile(a.scenario), a.scenario, ScenarioUse::Geometry), sigma);
    std::vector<std::string> warnings;
    for (std::size_t k = 0; expected && k < 2; ++k)
      if (fdoa[k] < (*expected)[k].low || fdoa[k] > (*expected)[k].high)
        warnings.push_back(Format(
            "fdoa0%zu %+.6f Hz lies outside what an emitter anywhere in view of the three "
            "epochs gives (%+.6f to %+.6f Hz): the downlink's Doppler or the transponder's drift "
            "is in it (the fix models the uplink alone: remove them first), or the carrier found "
            "is another signal's",
            k + 1, fdoa[k], (*expected)[k].low, (*expected)[k].high));
    PrintWarnings(warnings);
    files.push_back(MeasuredScenarioFile(
        a.scenario, a.as, {{"fdoa01", fdoa[0]}, {"fdoa02", fdoa[1]}}, {{"fdoa", sigma}}));
  }
  // File names, too, are shown, not obeyed, by the terminal (a glob may
  // bring in any name).
  std::vector<NamedCarrier> shown = carriers;
  for (NamedCarrier& c : shown) c.recording = TerminalText(c.recording);
  // Each carrier is searched over the whole band; the geometry checks what
  // they give.
  std::string text = CarrierReportText(shown), json = CarrierReportJson(carriers);
  if (expected) {
    text += Format(
        "expected    fdoa01 %+.6f to %+.6f Hz, fdoa02 %+.6f to %+.6f Hz (the geometry: every "
        "point in view at the three epochs, widened by %g sigmas)\n",
        (*expected)[0].low, (*expected)[0].high, (*expected)[1].low, (*expected)[1].high,
        WINDOW_SIGMAS);
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(json);
    j["expected"] = {{"fdoa01", {(*expected)[0].low, (*expected)[0].high}},
                     {"fdoa02", {(*expected)[1].low, (*expected)[1].high}}};
    json = j.dump(2) + "\n";
  }
  WriteRunOutputs(files, a.json ? json : text);
  return 0;
}

// Where the range searched came from, for the output: the defaults, the
// options, or the window the scenario's geometry gives the emitter.
struct RangeChoice {
  std::string source = "default";  // "default", "options", "geometry", "geometry and options"
  std::string note;                // one line: why
  std::optional<DifferenceWindow> geometry;
  bool narrowed = false;  // the geometry set the delay or the Doppler range
  std::vector<std::string> warnings;
};

bool Covers(double half_width, const ValueRange& r) {
  return -half_width <= r.low && r.high <= half_width;
}

// The range for this run, set into `request`: an option given wins (with a
// warning when it does not cover the geometry's window), a window from the
// geometry comes next, the defaults last.
RangeChoice ChooseRange(const MeasureArguments& a, const IqSignal& first, const IqSignal& second,
                        DifferenceRequest& request) {
  RangeChoice choice;
  const bool given = a.max_delay_s || a.max_doppler_hz;
  if (given) choice.source = "options";
  if (a.scenario.empty()) return choice;
  const Scenario s = ParseScenario(ReadTextFile(a.scenario), a.scenario, ScenarioUse::Geometry);
  if (a.as == "reference") {
    choice.note =
        "the station's measured values hold the downlinks' and the equipment's delays and "
        "shifts, which the scenario does not model: its geometry cannot narrow the range";
    return choice;
  }
  if (!s.hasReferenceMeasurements) {
    choice.note = a.scenario +
                  " holds no station's measurement (tdoaRef, fdoaRef) to carry the downlinks' "
                  "and the equipment's part: measure the station first (--as reference) for a "
                  "range from the geometry";
    return choice;
  }
  choice.geometry = TargetWindow(s);
  if (!choice.geometry) return choice;
  const DifferenceWindow& w = *choice.geometry;
  choice.warnings = w.warnings;
  choice.note = w.source;
  // Beyond the window, room for the peak's lobe and sidelobes to sink into
  // the noise on either side, so that a peak inside it is neither at the
  // range's edge nor one whose lobe fills it: 16 Doppler cells of 1/T (the
  // Hann window's sidelobes fall 18 dB an octave, below the noise of a
  // 70 dB peak within 16) and 64 delay lobes of 1/B (64 samples without
  // --bandwidth).
  const double rate_hz = first.sample_rate_hz;
  const double shorter_s =
      static_cast<double>(std::min(first.samples.size(), second.samples.size())) / rate_hz;
  const double lobe_s = 64.0 / std::min(a.bandwidth_hz.value_or(rate_hz), rate_hz);
  const double lobe_hz = 16.0 / shorter_s;
  if (a.max_delay_s) {
    if (!Covers(*a.max_delay_s, w.tdoa_s))
      choice.warnings.push_back(Format(
          "--max-delay %g s does not cover the tdoa the geometry allows (%+.6g to %+.6g s): an "
          "emitter there would be missed",
          *a.max_delay_s, w.tdoa_s.low, w.tdoa_s.high));
  } else {
    request.delay_center_s = 0.5 * (w.tdoa_s.low + w.tdoa_s.high);
    request.max_delay_s = 0.5 * (w.tdoa_s.high - w.tdoa_s.low) + lobe_s;
    choice.narrowed = true;
  }
  if (a.max_doppler_hz) {
    if (!Covers(*a.max_doppler_hz, w.fdoa_hz))
      choice.warnings.push_back(Format(
          "--max-doppler %g Hz does not cover the fdoa the geometry allows (%+.6g to %+.6g Hz): "
          "an emitter there would be missed",
          *a.max_doppler_hz, w.fdoa_hz.low, w.fdoa_hz.high));
  } else if (0.5 * (w.fdoa_hz.high - w.fdoa_hz.low) + lobe_hz < rate_hz / 2) {
    request.fdoa_center_hz = 0.5 * (w.fdoa_hz.low + w.fdoa_hz.high);
    request.max_doppler_hz = 0.5 * (w.fdoa_hz.high - w.fdoa_hz.low) + lobe_hz;
    choice.narrowed = true;
  } else {
    choice.warnings.push_back(
        Format("the fdoa the geometry allows (%+.6g to %+.6g Hz) is wider than the sample rate can "
               "tell (+-%.6g Hz): the default Doppler range is searched",
               w.fdoa_hz.low, w.fdoa_hz.high, rate_hz / 2));
  }
  if (choice.narrowed) choice.source = given ? "geometry and options" : "geometry";
  return choice;
}

// The station just measured, against the geometry: a tdoa farther from its
// model than the downlinks can take it is said.
void JudgeStation(const MeasureArguments& a, DifferenceMeasurement& m) {
  if (a.as != "reference" || !m.tdoa_unresolved.empty() || !m.fdoa_unresolved.empty()) return;
  Scenario s = ParseScenario(ReadTextFile(a.scenario), a.scenario, ScenarioUse::Geometry);
  auto& two = std::get<TwoSatelliteMeasurements>(s.setup);
  two.tdoaRef = m.tdoa_s;
  two.fdoaRef = m.fdoa_hz;
  s.hasReferenceMeasurements = true;
  if (!s.noise) s.noise = NoiseSettings{};
  s.noise->tdoaRef = m.bounds.sigma_delay_s;
  s.noise->fdoaRef = m.bounds.sigma_doppler_hz;
  if (const std::optional<DifferenceWindow> w = TargetWindow(s))
    for (const std::string& warning : w->warnings) m.warnings.push_back(warning);
}

// A difference measured outside the geometry's window (searched with an
// option wider than it): no emitter in the common view gives it with this
// tdoaRef and fdoaRef.
void JudgeAgainstGeometry(const RangeChoice& choice, DifferenceMeasurement& m) {
  if (!choice.geometry) return;
  const DifferenceWindow& w = *choice.geometry;
  if (m.tdoa_unresolved.empty() && (m.tdoa_s < w.tdoa_s.low || m.tdoa_s > w.tdoa_s.high))
    m.warnings.push_back(Format(
        "the tdoa lies outside what the geometry allows (%+.6g to %+.6g s): no emitter in the "
        "satellites' common view gives it with this tdoaRef; check the station's measurement "
        "and the recordings' order",
        w.tdoa_s.low, w.tdoa_s.high));
  if (m.fdoa_unresolved.empty() && (m.fdoa_hz < w.fdoa_hz.low || m.fdoa_hz > w.fdoa_hz.high))
    m.warnings.push_back(Format(
        "the fdoa lies outside what the geometry allows (%+.6g to %+.6g Hz): no emitter in the "
        "satellites' common view gives it with this fdoaRef; check the station's measurement, "
        "the carriers and the signs",
        w.fdoa_hz.low, w.fdoa_hz.high));
}

// Text: "range       SOURCE (WINDOW): NOTE";
// JSON: "searchRange" {"source", "note", "geometryTdoa", "geometryFdoa"}.
std::string RangeText(const RangeChoice& choice) {
  std::string text = "range       " + choice.source;
  if (choice.geometry)
    text += Format(" (tdoa %+.9g to %+.9g s, fdoa %+.6g to %+.6g Hz)", choice.geometry->tdoa_s.low,
                   choice.geometry->tdoa_s.high, choice.geometry->fdoa_hz.low,
                   choice.geometry->fdoa_hz.high);
  return text + (choice.note.empty() ? "" : ": " + choice.note) + "\n";
}

std::string WithRange(const std::string& report_json, const RangeChoice& choice) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(report_json);
  nlohmann::ordered_json range = {{"source", choice.source}, {"note", choice.note}};
  if (choice.geometry) {
    range["geometryTdoa"] = {choice.geometry->tdoa_s.low, choice.geometry->tdoa_s.high};
    range["geometryFdoa"] = {choice.geometry->fdoa_hz.low, choice.geometry->fdoa_hz.high};
  }
  j["searchRange"] = range;
  return j.dump(2) + "\n";
}

// "tuka: warning: FIRST gives WHAT and SECOND none: CONSEQUENCE" when only
// one of the recordings gives it.
void WarnIfOneSided(const MeasureArguments& a, bool first_gives, bool second_gives,
                    const char* what, const char* consequence) {
  if (first_gives == second_gives) return;
  std::cerr << "tuka: warning: " << TerminalText(a.recordings[first_gives ? 0 : 1]) << " gives "
            << what << " and " << TerminalText(a.recordings[first_gives ? 1 : 0])
            << " none: " << consequence << "\n";
}

// A progress bar for one stage of a run, made at its first call.
std::function<void(std::size_t, std::size_t)> StageProgress(std::unique_ptr<ProgressBar>& bar,
                                                            const char* unit) {
  return [&bar, unit](std::size_t done, std::size_t total) {
    if (!bar) bar = std::make_unique<ProgressBar>(total, unit);
    bar->Show(done);
  };
}

// The memory a measurement plans for (bytes).
double PlannedBytes(const MeasureArguments& a) {
  return a.max_memory_mb > 0 ? a.max_memory_mb * 1e6
                             : static_cast<double>(kDefaultMeasurementBytes);
}

// How both recordings are read, within the memory planned (the pieces after
// a leading one are read with it again).
CarrierPairRequest PairRequest(const MeasureArguments& a, WorkerPool& pool) {
  CarrierPairRequest request;
  request.first = SignalRequest(0, a, pool);
  request.second = SignalRequest(1, a, pool);
  request.budget_bytes = PlannedBytes(a) - static_cast<double>(kDefaultSearchBytes);
  request.max_doppler_hz = a.max_doppler_hz.value_or(1000.0);
  return request;
}

// Both recordings; too long to hold whole within the memory planned, cut to
// their signal's band, or a leading piece of both read when it fills the band.
CarrierPair ReadPair(const MeasureArguments& a, WorkerPool& pool) {
  CarrierPairRequest request = PairRequest(a, pool);
  std::unique_ptr<ProgressBar> spectra, first_cut, second_cut;
  request.progress = StageProgress(spectra, "chunks of spectra");
  request.first.progress = StageProgress(first_cut, "chunks cut from the first");
  request.second.progress = StageProgress(second_cut, "chunks cut from the second");
  return ReadCarrierPair(a.recordings[0], a.recordings[1], request);
}

int RunDifference(const MeasureArguments& a, WorkerPool& pool) {
  CarrierPair pair = ReadPair(a, pool);
  const double tuned1 = pair.tuned1_hz, tuned2 = pair.tuned2_hz;
  IqSignal first = std::move(pair.first);
  IqSignal second = std::move(pair.second);
  // Pieces are read as recorded: combined only when no resampling is needed.
  const bool same_rates = first.sample_rate_hz == second.sample_rate_hz;
  CheckRecordingTimes(a, {first.first_sample_time, second.first_sample_time}, {0, 1});
  // What only one of the two recordings gives cannot be taken out of the
  // difference: say so.
  WarnIfOneSided(a, first.center_frequency_known, second.center_frequency_known,
                 "its tuning (core:frequency)",
                 "the tunings are taken as equal, and any difference between them is in the fdoa");
  WarnIfOneSided(a, first.first_sample_time.has_value(), second.first_sample_time.has_value(),
                 "its start time (core:datetime)",
                 "the starts are taken as simultaneous, and the delay is measured between the "
                 "first samples");
  WarnOfCenter(a);
  if (a.resample && second.sample_rate_hz != first.sample_rate_hz) {
    try {
      second = Resample(second, first.sample_rate_hz, pool);
    } catch (const std::invalid_argument&) {
      throw InputError(Format("%s: --resample: no exact resampling from %.9g to %.9g S/s",
                              a.recordings[1].c_str(), second.sample_rate_hz,
                              first.sample_rate_hz));
    }
  }
  // A Doppler beyond half the sample rate aliases: no search can tell it.
  if (a.max_doppler_hz && *a.max_doppler_hz > first.sample_rate_hz / 2)
    throw InputError(Format("%s: --max-doppler: %.6g Hz is beyond half the sample rate (%.6g Hz)",
                            a.recordings[0].c_str(), *a.max_doppler_hz, first.sample_rate_hz / 2));
  DifferenceRequest request{a.recordings[0],  a.recordings[1], a.max_delay_s,
                            a.max_doppler_hz, a.threads,       a.max_doppler_rate_hz_s};
  request.threads = pool;
  request.max_memory_bytes = static_cast<std::size_t>(a.max_memory_mb * 1e6);
  const RangeChoice range = ChooseRange(a, first, second, request);
  PrintWarnings(range.warnings);
  std::unique_ptr<ProgressBar> bar;
  request.progress = StageProgress(bar, "blocks of lags");
  // A window from the geometry that finds nothing says what set it.
  const std::string from_geometry =
      "; the range came from the geometry of " + a.scenario +
      " and its tdoaRef and fdoaRef: if those are not of these recordings, measure the station "
      "again (--as reference), or give --max-delay and --max-doppler";
  DifferenceMeasurement m;
  // A piece that finds nothing may find it with more of the recordings.
  const std::string from_piece =
      pair.leading_piece
          ? Format(
                "; only the first %.6g s of the %.6g s were measured (no band narrow "
                "enough to cut the pair to was found, and whole it does not fit within %s): "
                "give more --max-memory, or --center and --bandwidth",
                pair.leading_piece->used_s, pair.leading_piece->span_s,
                MemoryText(PlannedBytes(a)).c_str())
          : std::string();
  try {
    m = MeasureDifference(first, second, request);
  } catch (const InputError& e) {
    if (!range.narrowed) throw InputError(e.what() + from_piece);
    throw InputError(e.what() + from_piece + from_geometry);
  }
  bar.reset();
  // The pieces after the first, refined about what it found, one at a time
  // in the memory the first took (its samples given back first).
  PiecesResult pieces;
  const double rate1 = first.sample_rate_hz, rate2 = second.sample_rate_hz;
  if (pair.leading_piece && same_rates) {
    first = IqSignal{};
    second = IqSignal{};
    std::unique_ptr<ProgressBar> pieces_bar;
    pieces = MeasureConsecutivePieces(a.recordings[0], a.recordings[1], PairRequest(a, pool),
                                      *pair.leading_piece, request, m,
                                      StageProgress(pieces_bar, "pieces"));
    m = pieces.combined;
    if (!pieces.stopped.empty())
      m.warnings.push_back("only the first piece is stated: " + pieces.stopped +
                           ": give more --max-memory, or --center and --bandwidth");
  }
  JudgeAgainstGeometry(range, m);
  if (!a.scenario.empty()) JudgeStation(a, m);
  if (pair.found_channel)
    m.corrections.insert(
        m.corrections.begin(),
        Format("both cut to the band their signal occupies, %.3f +- %.3f Hz (found in their "
               "spectra; the pair is too long to measure whole within %s)",
               pair.found_channel->center_hz, pair.found_channel->bandwidth_hz / 2,
               MemoryText(PlannedBytes(a)).c_str()));
  if (pair.leading_piece) {
    // The whole pair would need this much: what --max-memory must give.
    const double whole_bytes =
        (MeasurementHeldBytes(1000000, 0) * rate1 + MeasurementHeldBytes(0, 1000000) * rate2) /
            1e6 * pair.leading_piece->span_s +
        static_cast<double>(kDefaultSearchBytes);
    const double used_s = static_cast<double>(pieces.pieces) * pair.leading_piece->used_s;
    const std::string why = Format(
        "(no band narrow enough to cut the pair to was found: its signal fills the band, "
        "or carriers lie far apart; whole it does not fit within %s)",
        MemoryText(PlannedBytes(a)).c_str());
    m.corrections.insert(
        m.corrections.begin(),
        pieces.pieces > 1
            ? Format("measured in %zu consecutive pieces of %.6g s, %.6g s of the %.6g s %s: the "
                     "first searched, the others refined about it; tdoa and fdoa are their "
                     "inverse-variance means (the fdoa's sigma falls as the square root of the "
                     "pieces, not as a whole integration's), the SNRs and the surface those of "
                     "the first; give --max-memory %.0f (MB) to measure all of it at once",
                     pieces.pieces, pair.leading_piece->used_s, used_s, pair.leading_piece->span_s,
                     why.c_str(), std::ceil(whole_bytes / 1e6))
            : Format("measured over the first %.6g s of the %.6g s %s; the sigmas are those of "
                     "the piece: give --max-memory %.0f (MB) to measure all of it, or cut one "
                     "carrier with --center and --bandwidth",
                     pair.leading_piece->used_s, pair.leading_piece->span_s, why.c_str(),
                     std::ceil(whole_bytes / 1e6)));
  }
  if (a.center_hz)
    m.corrections.insert(m.corrections.begin(),
                         Format("both mixed from their own centre frequencies (%.3f and %.3f Hz, "
                                "second %+.3f Hz) to --center %.3f Hz",
                                tuned1, tuned2, tuned2 - tuned1, *a.center_hz));
  if (a.resample && rate1 != rate2)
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
                       (why == &m.tdoa_unresolved ? "tdoa" : "fdoa") + " is not resolved: " + *why +
                       (range.narrowed ? from_geometry : ""));
  std::vector<OutputFile> files;
  if (!a.svg.empty())
    files.push_back(
        {a.svg, AmbiguitySurfaceSvg(
                    m, std::filesystem::path(a.recordings[0]).filename().string() + " and " +
                           std::filesystem::path(a.recordings[1]).filename().string())});
  if (!a.scenario.empty()) {
    const bool target = a.as == "target";
    files.push_back(MeasuredScenarioFile(a.scenario, a.as,
                                         {{target ? "tdoaTarget" : "tdoaRef", m.tdoa_s},
                                          {target ? "fdoaTarget" : "fdoaRef", m.fdoa_hz}},
                                         {{target ? "tdoa" : "tdoaRef", m.bounds.sigma_delay_s},
                                          {target ? "fdoa" : "fdoaRef", m.bounds.sigma_doppler_hz}},
                                         a.center_hz
                                             ? std::optional<UsedCarrier>(UsedCarrier{
                                                   *a.center_hz, target ? "freqTarget" : "freqRef"})
                                             : std::nullopt));
  }
  // Without a scenario the range is the options' or the defaults', as the
  // search line shows.
  const bool said = !a.scenario.empty();
  WriteRunOutputs(
      files, a.json ? (said ? WithRange(DifferenceReportJson(m), range) : DifferenceReportJson(m))
                    : (said ? RangeText(range) : "") + DifferenceReportText(m));
  return 0;
}

// Usage errors (exit status 2), checked as the arguments are parsed.
void CheckMeasureArguments(const MeasureArguments& a) {
  if (a.center_hz.has_value() != a.bandwidth_hz.has_value())
    throw CLI::ValidationError("--center", "--center and --bandwidth go together");
  if (!a.scenario.empty() && a.as.empty())
    throw CLI::ValidationError("--scenario", "say which measurement it is with --as");
  if (a.scenario.empty() && !a.as.empty())
    throw CLI::ValidationError("--as",
                               "says which measurement --scenario receives; give --scenario");
  if (a.carrier && !a.svg.empty())
    throw CLI::ValidationError(
        "--svg", "draws the cross-ambiguity surface of two recordings; --carrier has none to draw");
  if (a.carrier ? a.recordings.empty() : a.recordings.size() != 2)
    throw CLI::ValidationError(
        "RECORDING", a.carrier ? "at least one recording" : "two recordings: FIRST SECOND");
  if (!a.as.empty() && (a.as == "epochs") != a.carrier)
    throw CLI::ValidationError("--as", "epochs with --carrier; target or reference without");
  for (std::size_t k = 0; k < a.recordings.size(); ++k) RawOptions(a, k);
}

int RunMeasureCommand(const MeasureArguments& a) {
  // The --svg map, or the scenario filled in, over either file of a
  // recording (or over an element file the scenario names) would destroy
  // it; the map over the scenario too.
  std::vector<std::string> inputs;
  for (const std::string& recording : a.recordings)
    for (const std::string& file : RecordingFiles(recording)) inputs.push_back(file);
  CheckOutputPaths(inputs, {a.svg, a.scenario});
  if (!a.scenario.empty()) {
    CheckOutputPaths({a.scenario}, {a.svg});
    const Scenario scenario = ScenarioToFill(a.scenario, a.as, ReadTextFile(a.scenario));
    CheckOutputPaths(ScenarioInputFiles(scenario), {a.svg, a.scenario});
  }
  // One pool of threads for the whole run, not threads started for each loop.
  WorkerPool pool(a.threads);
  return a.carrier ? RunCarriers(a, pool) : RunDifference(a, pool);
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
      ->required()
      ->check(NonEmptyName());
  measure->add_flag("--carrier", a->carrier, "Estimate each recording's carrier frequency instead");
  measure->add_option("--power", a->power, "With --carrier: the M of an M-PSK carrier (M-th power)")
      ->check(CLI::Range(1u, 16u));
  measure->add_option("--center", a->center_hz, "The carrier to cut out of a wide recording (Hz)")
      ->type_name("HZ")
      ->check(NumberFrom(-kMaxFrequencyHz, kMaxFrequencyHz, "Hz"));
  measure->add_option("--bandwidth", a->bandwidth_hz, "The band kept around --center (Hz)")
      ->type_name("HZ")
      ->check(PositiveNumberUpTo(kMaxSampleRateHz, "Hz", 1.0));
  measure
      ->add_option("--max-delay", a->max_delay_s,
                   "Delay range searched, +- (s); default 0.04 (two geostationary satellites), at "
                   "most a fifth of the shorter recording; with --scenario --as target, the "
                   "window the geometry gives")
      ->type_name("S")
      ->check(PositiveNumberUpTo(kMaxSpanS, "s"));
  measure
      ->add_option("--max-doppler", a->max_doppler_hz,
                   "Doppler range searched, +- (Hz); default an eighth of the sample rate, at most "
                   "1000; with --scenario --as target, the window the geometry gives")
      ->type_name("HZ")
      ->check(PositiveNumberUpTo(kMaxSampleRateHz / 2, "Hz", 1e-3));
  measure
      ->add_option("--max-doppler-rate", a->max_doppler_rate_hz_s,
                   "Doppler rate searched, +- (Hz/s); the fdoa is then the middle's and the JSON "
                   "gives fdoaRate")
      ->type_name("HZ_PER_S")
      ->check(PositiveNumberUpTo(kMaxSampleRateHz, "Hz/s", 1e-9));
  measure
      ->add_option("--max-memory", a->max_memory_mb,
                   "Memory the measurement may take (MB; default 1 GiB planned): the search "
                   "plans within it, a pair too long for it is cut to its signal's band as it "
                   "is read (or, when its signal fills the band, measured in consecutive "
                   "pieces that fit, combined), and the run is refused past it")
      ->type_name("MB")
      ->check(PositiveNumberUpTo(1e9, "MB", 1.0));
  measure->add_option("--start", a->start_s, "Span: from this many seconds into each recording")
      ->type_name("S")
      ->check(NumberFrom(0.0, kMaxSpanS, "s"));
  measure->add_option("--duration", a->duration_s, "Span: this many seconds")
      ->type_name("S")
      ->check(PositiveNumberUpTo(kMaxSpanS, "s"));
  measure->add_flag("--resample", a->resample, "Resample the second recording to the first's rate");
  measure->add_flag("--json", a->json, "Print JSON");
  measure->add_option("--svg", a->svg, "Draw the surface around the peak")
      ->type_name("FILE")
      ->check(NonEmptyName());
  measure
      ->add_option("--scenario", a->scenario,
                   "Write the measured fields and their sigmas (noise) into this scenario")
      ->type_name("FILE")
      ->check(NonEmptyName());
  measure->add_option("--as", a->as, "Which measurement it is")
      ->check(CLI::IsMember({"target", "reference", "epochs"}));
  // Once for all the recordings, or repeated once for each in order.
  measure->add_option("--rate", a->rate_hz, "Raw files: sample rate (S/s), once or once for each")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(PositiveNumberUpTo(kMaxSampleRateHz, "S/s", kMinSampleRateHz));
  measure->add_option("--type", a->type, "Raw files: cf32_le, ci16_le, ci8 or cu8")
      ->check(CLI::IsMember({"cf32_le", "ci16_le", "ci8", "cu8"}))
      ->capture_default_str();
  measure
      ->add_option("--center-frequency", a->center_frequency_hz,
                   "Raw files: tuning (Hz), once or once for each")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(NumberFrom(-kMaxFrequencyHz, kMaxFrequencyHz, "Hz"));
  measure
      ->add_option("--start-time", a->start_time,
                   "Raw files: first sample's UTC instant, once or once for each")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  measure
      ->add_option("--time-tolerance", a->time_tolerance_s,
                   "With --scenario: how far a recording's core:datetime may lie from the "
                   "instant of the scenario's states (s)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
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
