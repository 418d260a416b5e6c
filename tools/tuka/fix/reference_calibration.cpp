/*
 * Compares a reference station's measured differences with those modelled from the satellites'
 * states, and names the first input mistake that would explain the gap. CalibrationOf runs its
 * tests from the most specific to the general and then tries the carrier confusion, returning at
 * the first flag. ScenarioCalibration feeds it from a two-satellite scenario. A measurement that
 * is not given becomes NaN and its tests are skipped.
 */
#include "fix/reference_calibration.h"

#include <cmath>
#include <vector>

#include "fix/mistake_hints.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "measurement_models.h"

namespace tuka_tool {
namespace {

std::vector<double> Translations(const FrequencyPlan& plan, double carrier_hz) {
  // The first plan entry with two different carriers settles it; the band's usual translations are
  // tried only when no entry does.
  for (const auto& [satellite, p] : plan) {
    const std::optional<double> up = PlannedUplink(p), down = PlannedDownlink(p);
    if (up && down && *up != *down) return {*up - *down};
  }
  return UsualTranslations(carrier_hz);
}

}  // namespace

ReferenceCalibration CalibrationOf(const SatState& sat1, const SatState& sat2,
                                   const GeoPoint& station, double freqRef_hz,
                                   std::optional<double> tdoaRef_s,
                                   std::optional<double> fdoaRef_hz, double sigmaFdoaRef_hz,
                                   const FrequencyPlan& plan) {
  const tuka::EcefPoint r = tuka::GeodeticToEcef(station);
  ReferenceCalibration c;
  c.modelledTdoa_s = tuka::RangeDifference(r, {sat1.x, sat1.y, sat1.z}, {sat2.x, sat2.y, sat2.z}) /
                     tuka::LIGHT_SPEED;
  c.modelledFdoa_hz = tuka::DopplerDifference(r, sat1, sat2, freqRef_hz);
  c.tdoa_s = tdoaRef_s ? *tdoaRef_s - c.modelledTdoa_s : std::nan("");
  c.fdoa_hz = fdoaRef_hz ? *fdoaRef_hz - c.modelledFdoa_hz : std::nan("");
  const double oscillators = MAX_OSCILLATOR_OFFSET * freqRef_hz;
  // A measurement of the opposite sign of the model: its offset is minus
  // twice the model, within the noise and a tenth of it.
  const auto flipped = [](double offset, double modelled, double sigma) {
    const double tolerance = std::fmax(3.0 * sigma, 0.1 * std::fabs(modelled));
    // The offset plus twice the model equals measured plus modelled, near zero when only the sign
    // differs. With a model of 40 Hz, a measurement of -39 Hz and a small sigma, the offset is -79
    // and the sum 1, within the tolerance of 4. A model inside three sigmas is left alone, since
    // noise alone could give it either sign.
    return std::fabs(modelled) > 3.0 * sigma && std::fabs(offset + 2.0 * modelled) <= tolerance;
  };
  // The sign tests come before the size limits because a flip can exceed those too: a 20 kHz model
  // flipped is 40 kHz off, beyond the 14 kHz allowed at 14 GHz, and would be blamed on
  // oscillators.
  if (fdoaRef_hz && flipped(c.fdoa_hz, c.modelledFdoa_hz, sigmaFdoaRef_hz)) {
    c.flag = Format(
        "the station's frequency difference, %.6g Hz, has the sign opposite to the "
        "model's (%.6g Hz): the frequency differences' signs flipped "
        "(docs/conventions.md), or the two satellites' recordings swapped",
        *fdoaRef_hz, c.modelledFdoa_hz);
    return c;
  }
  // A sigma of 0 leaves a tenth of the model as tolerance and keeps a model of exactly zero from
  // counting as flipped.
  if (tdoaRef_s && flipped(c.tdoa_s, c.modelledTdoa_s, 0.0)) {
    c.flag = Format(
        "the station's time difference, %.6g s, has the sign opposite to the model's "
        "(%.6g s): the two satellites' recordings swapped",
        *tdoaRef_s, c.modelledTdoa_s);
    return c;
  }
  // Written as a negated <= so that a NaN offset from a given measurement is flagged as well; a
  // plain > would let it through. The frequency limit below does the same.
  if (tdoaRef_s && !(std::fabs(c.tdoa_s) <= MAX_LINK_DELAY_S)) {
    c.flag = Format(
        "the station's time difference is %.6g s off the model, more than link delays "
        "explain (%g s): check tdoaRef, the station's position and the recordings' "
        "order",
        c.tdoa_s, MAX_LINK_DELAY_S);
    return c;
  }
  if (!fdoaRef_hz) return c;
  if (!(std::fabs(c.fdoa_hz) <= oscillators)) {
    c.flag = Format(
        "the station's frequency difference is %.6g Hz off the model, more than "
        "oscillators explain (%.3g Hz, 1 ppm of freqRef): check fdoaRef's sign and "
        "units, and freqRef",
        c.fdoa_hz, oscillators);
    return c;
  }
  // The translation whose confusion comes nearest, if near enough.
  double best = std::nan(""), bestConfusion = 0.0;
  for (const double t : Translations(plan, freqRef_hz)) {
    // Linear in the carrier: a downlink f entered for the uplink f + t.
    const double confusion = c.modelledFdoa_hz * t / freqRef_hz;
    // NaN in best means that nothing has been tried yet, so the first translation is taken
    // whatever its distance.
    if (std::isnan(best) ||
        std::fabs(c.fdoa_hz - confusion) < std::fabs(c.fdoa_hz - bestConfusion)) {
      best = t;
      bestConfusion = confusion;
    }
  }
  // No plan and a carrier outside the known downlink bands leave nothing to compare.
  if (std::isnan(best)) return c;
  const double tolerance =
      std::fmax(std::fmax(3.0 * sigmaFdoaRef_hz, 1e-3), 0.25 * std::fabs(bestConfusion));
  // With a model of 100 Hz at 12 GHz and a translation of 2.3 GHz the confusion is 19.2 Hz and the
  // tolerance 4.8 Hz, so offsets from about 14.4 to 24 Hz are flagged. The first condition drops a
  // confusion that noise could hide: 0.5 Hz with a sigma of 0.2 Hz stays under the 0.6 Hz
  // tolerance and is not flagged.
  if (std::fabs(bestConfusion) > tolerance && std::fabs(c.fdoa_hz - bestConfusion) <= tolerance) {
    c.flag = Format(
        "the station's frequency offset, %+.4f Hz, is what a downlink carrier "
        "entered for the uplink gives (%+.4f Hz for freqRef %.4f GHz sent up at "
        "%.4f GHz): give the uplink carriers in freqTarget and freqRef",
        c.fdoa_hz, bestConfusion, freqRef_hz / 1e9, (freqRef_hz + best) / 1e9);
  }
  return c;
}

std::optional<ReferenceCalibration> ScenarioCalibration(const Scenario& scenario) {
  const auto* m = std::get_if<TwoSatelliteMeasurements>(&scenario.setup);
  // A one-satellite set-up makes the pointer null, so the order of the two conditions does not
  // matter but the return must precede any use of m.
  if (m == nullptr || !scenario.hasReferenceMeasurements) return std::nullopt;
  const double sigma = scenario.noise ? scenario.noise->fdoaRef : 0.0;
  return CalibrationOf(m->sat1, m->sat2, m->refStation, m->freqRef, m->tdoaRef, m->fdoaRef, sigma,
                       scenario.frequencyPlan);
}

}  // namespace tuka_tool
