// The recordings a scenario's truth would give: what `tuka simulate --iq`
// writes.
#pragma once

#include <string>
#include <vector>

#include "recordings/simulated_recordings.h"
#include "scenario/scenario.h"

namespace tuka_tool {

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
// largest |fdoa0k| (at least 10 kS/s).
std::vector<SimulatedRecording> ScenarioRecordings(const Scenario& measured,
                                                   const IqSettings& settings);

}  // namespace tuka_tool
