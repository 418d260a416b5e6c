/*
 * Builds the descriptions of the recordings that a scenario's exact measurements would give,
 * without writing any. The kind of setup decides between two wide recordings of two QPSK carriers
 * and three narrow recordings of a tone. Delays and frequency differences go into the carriers'
 * paths with signs that a later measurement has to reproduce. Sample rates follow from the
 * carriers, and a duration giving too few samples is refused with an error naming --iq-duration.
 */
#include "cli/scenario_recordings.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "cli/option_values.h"
#include "io/format_text.h"
#include "scenario/state_instant.h"

namespace tuka_tool {

namespace {

// Fewer samples than this measure nothing.
constexpr double kMinSamples = 64;

// The samples of one recording of `duration_s` at `rate_hz`, checked to be
// enough to measure (the disk they need is the caller's to check).
std::size_t RecordingSamples(const IqSettings& s, double rate_hz) {
  // For example 0.05 s at 1.588 MS/s gives 79400 samples.
  const double wanted = std::round(s.duration_s * rate_hz);
  const std::string what = Format(
      "%.6g s at %.6g S/s (the rate the carriers and --symbol-rate need)", s.duration_s, rate_hz);
  // Written as a negated comparison so that NaN is refused too, before the cast below.
  if (!(wanted >= kMinSamples))
    throw CLI::ValidationError("--iq-duration", what + Format(" is %.0f samples, fewer than the "
                                                              "%.0f a measurement needs",
                                                              wanted, kMinSamples));
  return static_cast<std::size_t>(wanted);
}

SyntheticCarrier Qpsk(double symbol_rate_hz, double cn0_db_hz, std::uint64_t seed) {
  SyntheticCarrier c;
  c.symbol_rate_hz = symbol_rate_hz;
  c.symbol_seed = seed;
  // From dB-Hz to a plain ratio in Hz: 65 dB-Hz becomes 10^6.5, about 3.16e6.
  c.cn0_hz = std::pow(10.0, cn0_db_hz / 10);
  return c;
}

// Hz the satellite `name` takes off its uplink: the plan's translation, or
// none.
double Translation(const Scenario& scenario, const char* name) {
  const auto plan = scenario.frequencyPlan.find(name);
  if (plan == scenario.frequencyPlan.end()) return 0.0;
  return PlannedTranslation(plan->second).value_or(0.0);
}

// Both recordings hold the same two carriers with the same symbol seeds. That shared signal is
// what lets the delay and the frequency difference be measured between them; only the noise, the
// tuning and the start differ.
std::vector<SimulatedRecording> TwoSatellites(const Scenario& scenario, const IqSettings& s,
                                              const UtcInstant& start) {
  const auto& m = std::get<TwoSatelliteMeasurements>(scenario.setup);
  // A root-raised-cosine carrier with roll-off 0.35 fills 1 + 0.35 times its symbol rate: 135 kHz
  // at 100 kHz.
  const double occupied = 1.35 * s.symbol_rate_hz;
  // The outer edges of the carriers lie their spacing plus one occupied width apart; the second
  // width is margin, which also takes in the 2.5 kHz tuning offset of sat2. Carriers 1 MHz apart
  // give a span of 1.27 MHz, times 1.25 is 1.5875 MHz, rounded up to a whole kilohertz: 1.588
  // MS/s.
  const double span = std::abs(m.freqTarget - m.freqRef) + 2 * occupied;
  const double rate = std::ceil(1.25 * span / 1e3) * 1e3;
  const double centre = (m.freqTarget + m.freqRef) / 2;
  // An odd and an even symbol seed keep the two carriers different, also between runs: seed 1
  // gives 3 and 4, seed 2 gives 5 and 6.
  const SyntheticCarrier target = Qpsk(s.symbol_rate_hz, s.cn0_db_hz, s.seed * 2 + 1);
  const SyntheticCarrier reference = Qpsk(s.symbol_rate_hz, s.reference_cn0_db_hz, s.seed * 2 + 2);
  std::vector<SimulatedRecording> out(2);
  for (int k = 0; k < 2; ++k) {
    SimulatedRecording& r = out[k];
    r.name = k == 0 ? "sat1" : "sat2";
    r.sample_rate_hz = rate;
    const double translation = Translation(scenario, k == 0 ? "sat1" : "sat2");
    // The centre moves down by this satellite's own translation, as both carriers do, so they stay
    // within the band whatever the plan says.
    r.center_hz = centre - translation + (k == 0 ? 0.0 : 2500.0);
    r.start_s = k == 0 ? 0.0 : 173e-6;
    // The start instant moves together with start_s, so the later start is stated in the recording
    // and can be told apart from the signal's delay.
    r.start = AddSeconds(start, r.start_s);
    r.samples = RecordingSamples(s, rate);
    // Each recording has its own noise seed (16 and 17 for seed 1), so the noise of the two is not
    // common to them.
    r.noise_seed = s.seed * 16 + static_cast<std::uint64_t>(k);
    r.description = std::string("downlink through ") + r.name + " (tuka simulate --iq)";
    // Paths: through sat1 the reference of both differences, through sat2
    // later by tdoa and higher by -fdoa.
    r.carriers.push_back({target,
                          {m.freqTarget - translation, k ? m.tdoaTarget : 0.0,
                           k ? -m.fdoaTarget : 0.0, k ? 2.1 : 0.4}});
    r.carriers.push_back(
        {reference,
         {m.freqRef - translation, k ? m.tdoaRef : 0.0, k ? -m.fdoaRef : 0.0, k ? 1.3 : 2.9}});
  }
  return out;
}

// Three recordings of one unmodulated tone, epoch 0 being the reference of both differences. The
// rate is at least 10 kS/s: differences up to 4 kHz give 2.5 * 4000, one of 6 kHz gives 15 kS/s.
std::vector<SimulatedRecording> OneSatellite(const Scenario& scenario, const IqSettings& s) {
  const auto& m = std::get<OneSatelliteMeasurements>(scenario.setup);
  SyntheticCarrier tone;
  tone.qpsk = false;
  tone.cn0_hz = std::pow(10.0, s.cn0_db_hz / 10);
  const double offsets[3] = {0.0, -m.fdoa01, -m.fdoa02};
  std::vector<SimulatedRecording> out(3);
  for (int k = 0; k < 3; ++k) {
    SimulatedRecording& r = out[k];
    r.name = "epoch" + std::to_string(k);
    // Wide enough for the largest Doppler difference, with room to spare.
    r.sample_rate_hz =
        std::ceil(2.5 * std::max({std::abs(m.fdoa01), std::abs(m.fdoa02), 4e3}) / 1e3) * 1e3;
    const double translation = Translation(scenario, "satellite");
    // Centre and tone shift by the same translation, so the tone sits at -fdoa0k from the centre
    // in any plan.
    r.center_hz = m.freq - translation;
    r.start_s = 3600.0 * k;
    const std::optional<UtcInstant> instant = StateInstant(scenario, k);
    // Epochs without an instant in the scenario are placed at 12:00, 13:00 and 14:00 of the
    // placeholder day.
    r.start = instant ? *instant : AddSeconds(PLACEHOLDER_INSTANT, r.start_s);
    r.samples = RecordingSamples(s, r.sample_rate_hz);
    r.noise_seed = s.seed * 16 + static_cast<std::uint64_t>(k);
    r.description =
        "the satellite's downlink at epoch " + std::to_string(k) + " (tuka simulate --iq)";
    r.carriers.push_back({tone, {m.freq - translation + offsets[k], 0.0, 0.0, 0.5 + k}});
  }
  return out;
}

}  // namespace

// The start for two satellites is settled here from state 0; the other case looks up an instant
// for each epoch itself.
std::vector<SimulatedRecording> ScenarioRecordings(const Scenario& measured,
                                                   const IqSettings& settings) {
  if (std::holds_alternative<TwoSatelliteMeasurements>(measured.setup))
    return TwoSatellites(measured, settings,
                         StateInstant(measured, 0).value_or(PLACEHOLDER_INSTANT));
  return OneSatellite(measured, settings);
}

}  // namespace tuka_tool
