// What a reference station's measurement says of the link: the
// calibration it implies (measured minus modelled, at the station), and
// whether any link could produce it. The fix subtracts the station's
// differences from the emitter's, so a calibration that no link explains
// (a carrier entered for the wrong leg, a swapped recording) moves the fix
// by as much.
#pragma once

#include <optional>
#include <string>

#include "DLL_TUKA.h"
#include "scenario/frequency_plan.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// The largest calibration of the time difference that link delays explain:
// transponder group delays and ground equipment differ by microseconds; a
// millisecond is none of them (a recording started late, or the station's
// and the emitter's recordings exchanged).
inline constexpr double MAX_LINK_DELAY_S = 1.0e-3;
// The largest frequency offset that the oscillators explain, as a share of
// the carrier: 1 ppm, a transponder's frequency-converter stability over
// its life (14 kHz at 14 GHz).
inline constexpr double MAX_OSCILLATOR_OFFSET = 1.0e-6;

struct ReferenceCalibration {
  // tdoaRef minus the modelled time difference at the station, and fdoaRef
  // minus the modelled frequency difference there; NaN where not measured.
  double tdoa_s = 0.0;
  double fdoa_hz = 0.0;
  double modelledTdoa_s = 0.0;
  double modelledFdoa_hz = 0.0;
  std::string flag;  // why no link produces it; empty when one could
};

// The station's calibration of a pair. Flagged: a measurement of the sign
// opposite to the model's (an offset of minus twice the model, within three
// sigmas or a tenth of it: the frequency differences' signs flipped, or the
// satellites' recordings swapped); a time offset beyond
// MAX_LINK_DELAY_S; a frequency offset beyond MAX_OSCILLATOR_OFFSET of
// freqRef; a frequency offset that a downlink carrier entered for the
// uplink explains: the modelled difference at freqRef + t less the one at
// freqRef, for the plan's translation t (or the usual ones of the band),
// matched within max(3 sigmaRef, 1 mHz, a quarter of it) and larger than
// that: the rest of a calibration (ephemeris errors, oscillators) is
// seldom so near it.
ReferenceCalibration CalibrationOf(const SatState& sat1, const SatState& sat2,
                                   const GeoPoint& station, double freqRef_hz,
                                   std::optional<double> tdoaRef_s,
                                   std::optional<double> fdoaRef_hz, double sigmaFdoaRef_hz,
                                   const FrequencyPlan& plan);

// The scenario's: two satellites with the station's measurements; nothing
// otherwise.
std::optional<ReferenceCalibration> ScenarioCalibration(const Scenario& scenario);

}  // namespace tuka_tool
