// The recordings a scenario's truth would give: what `tuka simulate --iq`
// writes.
#pragma once

#include <string>
#include <vector>

#include "io/utc_instant.h"
#include "recordings/simulated_recordings.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// The recordings' start when the scenario's states carry no instant
// (vectors without "at"): 2026-12-24T12:00:00Z, epochs an hour apart.
inline const UtcInstant PLACEHOLDER_INSTANT{JulianDayOfDate(2026, 12, 24), 0.5};

struct IqSettings {
  double symbol_rate_hz = 100e3;  // QPSK, root-raised-cosine, roll-off 0.35
  double cn0_db_hz = 65.0;        // the emitter's carrier over the noise density
  double reference_cn0_db_hz = 65.0;
  double duration_s = 0.05;  // each recording (1 s for one satellite's tones)
  std::uint64_t seed = 1;
};

// Two satellites: sat1 and sat2, each one wide recording of both carriers
// (the emitter's and the reference station's) through its satellite, with
// the delays and Dopplers of `measured` (tdoaTarget, fdoaTarget, tdoaRef,
// fdoaRef: second minus first, fdoa = -nu); sat2 starts 173 us later and is
// tuned 2.5 kHz higher, which the measurement must take out. One satellite:
// epoch0..2, a tone at freq - fdoa0k each, sampled at 2.5 times the
// largest |fdoa0k| (at least 10 kS/s). Each recording starts at its
// states' instant (StateInstant), or at PLACEHOLDER_INSTANT when they have
// none. Each satellite's recording is translated down by the translation
// of its frequency plan ("frequencyPlan"), none when it gives none.
std::vector<SimulatedRecording> ScenarioRecordings(const Scenario& measured,
                                                   const IqSettings& settings);

}  // namespace tuka_tool
