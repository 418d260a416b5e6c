// Two synthetic recordings of one carrier through two paths, for the tests
// of the measurements.
#pragma once

#include <cstdint>

#include "recordings/iq_signal.h"
#include "recordings/synthetic_signal.h"

namespace tuka_tool {

struct PairSetup {
  double rate_hz = 1e6;
  std::size_t samples = 1 << 16;
  double symbol_rate_hz = 5e5;
  bool qpsk = true;
  bool bpsk = false;
  double carrier_hz = 0.0;         // on the recordings' scale
  double cn0_db_hz = 80.0;         // per path, noise density 1
  double delay_s = 0.0;            // second path minus first
  double doppler_hz = 0.0;         // second path minus first
  double doppler_rate_hz_s = 0.0;  // second path's Doppler changes by this
  double start_offset_s = 0.0;     // second recording's start minus first's
  double center_offset_hz = 0.0;   // second recording's tuning minus first's
  std::uint64_t seed = 1;
  double rolloff = 0.35;
  std::int64_t symbol_period = 0;  // > 0: a periodic signal of this many symbols
};

struct SignalPair {
  IqSignal first, second;
};

// The first recording starts at 2026-12-24T12:00:00Z tuned to 0 Hz, its
// path has delay 1 ms and Doppler 0; the second is set up as said.
SignalPair MakeSignalPair(const PairSetup& setup);

}  // namespace tuka_tool
