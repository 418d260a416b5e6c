/*
 * Renders the same symbols through two paths into two recordings, so that they differ only by the
 * setup's offsets, the fixed phases and the noise. Both passes of the loop share one carrier, and
 * only the second applies the offsets.
 */
#include "synthetic_pair.h"

#include <cmath>

namespace tuka_tool {

SignalPair MakeSignalPair(const PairSetup& s) {
  SyntheticCarrier carrier;
  carrier.qpsk = s.qpsk;
  carrier.bpsk = s.bpsk;
  carrier.symbol_rate_hz = s.symbol_rate_hz;
  carrier.symbol_seed = s.seed;
  carrier.rolloff = s.rolloff;
  carrier.symbol_period = s.symbol_period;
  carrier.cn0_hz = std::pow(10.0, s.cn0_db_hz / 10);
  const UtcInstant epoch{JulianDayOfDate(2026, 12, 24), 0.5};  // 2026-12-24T12:00:00Z
  SignalPair pair;
  IqSignal* recordings[2] = {&pair.first, &pair.second};
  for (int k = 0; k < 2; ++k) {
    IqSignal& r = *recordings[k];
    const double start_s = k == 0 ? 0.0 : s.start_offset_s;
    r.sample_rate_hz = s.rate_hz;
    r.center_frequency_hz = k == 0 ? 0.0 : s.center_offset_hz;
    r.center_frequency_known = true;
    r.first_sample_time = AddSeconds(epoch, start_s);
    r.samples.assign(s.samples, {});
    SyntheticPath path;
    path.carrier_hz = s.carrier_hz;
    path.delay_s = 1e-3 + (k == 0 ? 0.0 : s.delay_s);
    path.doppler_hz = k == 0 ? 0.0 : s.doppler_hz;
    path.doppler_rate_hz_s = k == 0 ? 0.0 : s.doppler_rate_hz_s;
    path.phase_rad = k == 0 ? 0.3 : 1.9;
    AddCarrier(r.samples, s.rate_hz, r.center_frequency_hz, start_s, carrier, path, 0);
    // Seed 1 gives noise seeds 9 and 10, seed 2 gives 11 and 12, so neither the two recordings nor
    // neighbouring setups share one.
    AddWhiteNoise(r.samples, s.rate_hz, 1.0, s.seed * 2 + static_cast<std::uint64_t>(k) + 7);
  }
  return pair;
}

}  // namespace tuka_tool
