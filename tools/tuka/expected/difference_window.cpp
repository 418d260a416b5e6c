/*
 * Turns the range and range-rate differences that the common view allows into windows for measured
 * time and frequency differences. Both functions first adjust a copy of the noise block, so that
 * the row deviations from RangesOverCommonView hold just the errors wanted. They then scale by 1 /
 * c for seconds or carrier / c for hertz and widen both ends by the margins. The two-satellite
 * window is also shifted by what the station measured beyond its model.
 */
#include "expected/difference_window.h"

#include <algorithm>
#include <cmath>

#include "forward_model.h"
#include "io/format_text.h"

namespace tuka_tool {

std::optional<DifferenceWindow> TargetWindow(const Scenario& scenario, const HeightSpan& heights) {
  const auto* m = std::get_if<TwoSatelliteMeasurements>(&scenario.setup);
  if (m == nullptr || !scenario.hasReferenceMeasurements) return std::nullopt;
  // The emitter's own noise is what is about to be measured: only the
  // station's and the ephemerides' count.
  NoiseSettings noise = scenario.noise.value_or(NoiseSettings{});
  noise.tdoa = 0.0;
  noise.fdoa = 0.0;
  const std::optional<CommonViewRanges> r = RangesOverCommonView(scenario, noise, heights);
  if (!r) return std::nullopt;
  const double c = tuka::LIGHT_SPEED;
  const tuka::StationDifferences station =
      tuka::ModelStationDifferences(m->sat1, m->sat2, m->refStation, m->freqRef);
  // Two satellites give a single difference, of sat2 against sat1, at index 0.
  const ValueRange& range = r->range_difference_m[0];
  const ValueRange& rate = r->rate_difference_m_s[0];
  // The deviation of row 1 is in metres, hence the division by c: 30 m gives 5 * 30 / c, about 0.5
  // microseconds.
  const double delay_margin = WINDOW_SIGMAS * r->row_sigma[0] / c;
  // The larger magnitude of the two ends bounds the rate whatever its sign: carriers 1 MHz apart
  // at 3000 m/s give about 10 Hz.
  const double downlinks = std::fabs(m->freqTarget - m->freqRef) / c *
                           std::max(std::fabs(rate.low), std::fabs(rate.high));
  const double doppler_margin = WINDOW_SIGMAS * r->row_sigma[1] + downlinks;
  DifferenceWindow w;
  // If tdoaRef is 5 ms and the model says 3 ms, the whole window moves by 2 ms.
  const double delay_offset = m->tdoaRef - station.tdoaRef_s;
  w.tdoa_s = {delay_offset + range.low / c - delay_margin,
              delay_offset + range.high / c + delay_margin};
  const double doppler_offset = m->fdoaRef - station.fdoaRef_hz;
  w.fdoa_hz = {doppler_offset + m->freqTarget / c * rate.low - doppler_margin,
               doppler_offset + m->freqTarget / c * rate.high + doppler_margin};
  w.source = Format(
      "the geometry: tdoaRef and fdoaRef less the station's modelled values, plus the emitter's "
      "over every point both satellites see (heights %g to %g m), widened by %g sigmas of the "
      "station's measurement and the ephemerides (%.3g s, %.3g Hz) and by %.3g Hz for the "
      "downlinks of the two carriers",
      heights.low_m, heights.high_m, WINDOW_SIGMAS, delay_margin / WINDOW_SIGMAS, r->row_sigma[1],
      downlinks);
  // The station's offset from its model is the downlinks' path difference
  // (a receiver that sees both satellites) plus the equipment's.
  const ValueRange downlink = {range.low / c - delay_margin, range.high / c + delay_margin};
  // The emitter's range limits serve for the downlinks too, since a receiver that sees both
  // satellites stands in the same common view. The window is returned even when this warns.
  if (delay_offset < downlink.low || delay_offset > downlink.high)
    w.warnings.push_back(Format(
        "tdoaRef is %+.9g s from the station's modelled tdoa, more than the downlinks' path "
        "difference can add (%+.6g to %+.6g s for antennas at one site): the equipment or the "
        "receivers' clocks differ by the rest, or tdoaRef was not measured on recordings of "
        "this set-up (another pair, order or carrier); the window from it may miss the emitter",
        delay_offset, downlink.low, downlink.high));
  return w;
}

std::optional<std::vector<ValueRange>> EpochWindows(const Scenario& scenario, double sigma_hz,
                                                    const HeightSpan& heights) {
  const auto* m = std::get_if<OneSatelliteMeasurements>(&scenario.setup);
  if (m == nullptr) return std::nullopt;
  NoiseSettings noise = scenario.noise.value_or(NoiseSettings{});
  // One value covers both rows, because the one-satellite covariance uses fdoa squared for each.
  noise.fdoa = sigma_hz;
  const std::optional<CommonViewRanges> r = RangesOverCommonView(scenario, noise, heights);
  if (!r) return std::nullopt;
  std::vector<ValueRange> windows;
  // Both differences are against epoch 0, so the windows come out as fdoa01, then fdoa02. The row
  // deviations are already in hertz here and need no scaling.
  for (int k = 0; k < 2; ++k) {
    const ValueRange& rate = r->rate_difference_m_s[static_cast<std::size_t>(k)];
    const double margin = WINDOW_SIGMAS * r->row_sigma[k];
    windows.push_back({m->freq / tuka::LIGHT_SPEED * rate.low - margin,
                       m->freq / tuka::LIGHT_SPEED * rate.high + margin});
  }
  return windows;
}

}  // namespace tuka_tool
