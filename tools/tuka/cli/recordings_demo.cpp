/*
 * Runs the whole chain on simulated signals: it simulates exact measurements, writes their
 * recordings to disk, reads those back, measures them, and fixes the position from what was
 * measured. The recordings are written at once, while the scenario and its maps are only added to
 * the caller's list. The measuring helpers overwrite the simulated values in place and fill the
 * noise settings from the estimated sigmas. The two kinds of setup differ in recording length and
 * in how they are measured, and share all other steps.
 */
#include "cli/recordings_demo.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "cli/command_options.h"
#include "cli/scenario_recordings.h"
#include "fix/run_fix.h"
#include "io/atomic_file.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "maps/map_outputs.h"
#include "model/simulate.h"
#include "recordings/carrier_estimate.h"
#include "recordings/difference_measurement.h"
#include "recordings/read_carrier.h"
#include "recordings/worker_pool.h"
#include "reports/fix_report.h"
#include "scenario/scenario_json.h"
#include "webmap/map_files.h"

namespace tuka_tool {

namespace {

// Cuts the same carrier out of both satellites' recordings and compares them, sat1 first, so the
// differences are second minus first. The frequency that ReadCarrier gives back in `tuned` is not
// needed here.
DifferenceMeasurement MeasureCarrier(const std::string& dir, double carrier_hz, Workers threads) {
  CarrierRequest request;
  request.channel = ChannelRequest{carrier_hz, 200e3};
  request.threads = threads;
  double tuned = 0;
  const IqSignal first = ReadCarrier(dir + "/sat1", request, tuned);
  const IqSignal second = ReadCarrier(dir + "/sat2", request, tuned);
  return MeasureDifference(first, second, {dir + "/sat1", dir + "/sat2", 1e-3, 200.0, threads});
}

// The carrier frequencies come from `m` and stay as they are; only the four differences are
// replaced. Each sigma is the bound that came with its own estimate, so target and reference may
// carry different noise.
std::string MeasureTwo(TwoSatelliteMeasurements& m, NoiseSettings& noise, const std::string& dir,
                       Workers threads) {
  const DifferenceMeasurement target = MeasureCarrier(dir, m.freqTarget, threads);
  const DifferenceMeasurement reference = MeasureCarrier(dir, m.freqRef, threads);
  m.tdoaTarget = target.tdoa_s;
  m.fdoaTarget = target.fdoa_hz;
  m.tdoaRef = reference.tdoa_s;
  m.fdoaRef = reference.fdoa_hz;
  noise.tdoa = target.bounds.sigma_delay_s;
  noise.fdoa = target.bounds.sigma_doppler_hz;
  noise.tdoaRef = reference.bounds.sigma_delay_s;
  noise.fdoaRef = reference.bounds.sigma_doppler_hz;
  return Format(
      "measured   tdoaTarget %.9e s +- %.1e, fdoaTarget %.6f Hz +- %.1e\n"
      "           tdoaRef    %.9e s +- %.1e, fdoaRef    %.6f Hz +- %.1e\n",
      m.tdoaTarget, noise.tdoa, m.fdoaTarget, noise.fdoa, m.tdoaRef, noise.tdoaRef, m.fdoaRef,
      noise.fdoaRef);
}

// Estimates the tone's frequency in each of the three epochs separately, then takes both
// differences against epoch 0. A frequency offset common to the three recordings cancels in these
// differences.
std::string MeasureOne(OneSatelliteMeasurements& m, NoiseSettings& noise, const std::string& dir,
                       Workers threads) {
  CarrierRequest request;
  request.threads = threads;
  CarrierEstimate e[3];
  for (int k = 0; k < 3; ++k) {
    double tuned = 0;
    const std::string path = dir + "/epoch" + std::to_string(k);
    e[k] = EstimateCarrier(ReadCarrier(path, request, tuned), 1, path, threads);
  }
  // The tone of epoch k is written at freq - fdoa0k, so the sign is turned back here. With fdoa01
  // = 120 Hz the second tone lies 120 Hz below the first, the difference is -120, and fdoa01 comes
  // out as 120.
  m.fdoa01 = -(e[1].frequency_hz - e[0].frequency_hz);
  m.fdoa02 = -(e[2].frequency_hz - e[0].frequency_hz);
  // One sigma has to serve both differences, so the larger is kept. Sigmas of 3, 4 and 0 Hz give
  // hypot(3, 4) = 5 and hypot(3, 0) = 3, hence 5.
  noise.fdoa =
      std::max(std::hypot(e[0].sigma_hz, e[1].sigma_hz), std::hypot(e[0].sigma_hz, e[2].sigma_hz));
  return Format("measured   fdoa01 %.6f Hz, fdoa02 %.6f Hz, +- %.1e Hz\n", m.fdoa01, m.fdoa02,
                noise.fdoa);
}

}  // namespace

std::string RecordingsDemo(const Scenario& scenario, const std::string& base, unsigned threads,
                           std::vector<OutputFile>& files) {
  Scenario truth = scenario;
  // Without noise settings the simulated values are the exact ones, and the only noise in the
  // result is that of the recordings.
  truth.noise.reset();
  const Scenario simulated = Simulate(truth);
  const std::string dir = base + "-recordings";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw InputError(dir + ": cannot create the directory: " + error.message());
  IqSettings settings;
  // A setup with one satellite yields only frequencies, whose resolution grows with the
  // recording's length, so its recordings last 1 s.
  settings.duration_s =
      std::holds_alternative<OneSatelliteMeasurements>(simulated.setup) ? 1.0 : 0.05;
  WorkerPool pool(threads);  // for the rendering and the measurements
  // This must come before the measuring below, which reads these files back from `dir`.
  WriteSimulatedRecordings(dir, ScenarioRecordings(simulated, settings), pool);

  // Starts as a copy of the simulated scenario. The pointer and the reference taken from its setup
  // below point into this copy, so measuring replaces its values in place.
  Scenario measured = simulated;
  NoiseSettings noise;
  noise.seed = 1;
  std::string text;
  if (auto* two = std::get_if<TwoSatelliteMeasurements>(&measured.setup))
    text = MeasureTwo(*two, noise, dir, pool);
  else
    text = MeasureOne(std::get<OneSatelliteMeasurements>(measured.setup), noise, dir, pool);
  measured.noise = noise;
  measured.name += " (measured from recordings)";
  const FixOutcome fix = RunFixFor(measured, DEFAULT_WINDOW);
  const MapOutputs maps{"", "", base + "_from_recordings.svg", base + "_from_recordings.html"};
  // Nothing is written here. The returned text already says "wrote", so it is true only once the
  // caller has written `files`.
  files.push_back({base + "_from_recordings.json", ScenarioJson(measured)});
  for (OutputFile& map : MapAndPageFiles(BuildMapScene(measured, fix.lines, &fix), measured, maps))
    files.push_back(std::move(map));
  return "\nfrom the recordings in " + dir + "/\n" + text + FixTable(measured, fix) +
         "wrote      " + base + "_from_recordings.json, " + maps.svg + ", " + maps.html + "\n";
}

}  // namespace tuka_tool
