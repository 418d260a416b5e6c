/*
 * Turns finished measurements into labelled lines for people or indented JSON for programs. It
 * measures nothing: the figures are printed as handed in, apart from a decibel value turned into a
 * ratio and carriers differenced against the first. For a tdoa or fdoa, a reason that is not empty
 * withholds the figure and its sigma and is printed instead, so the text and JSON forms must test
 * the same strings.
 */
#include "recordings/measurement_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "io/format_text.h"

namespace tuka_tool {

namespace {

using Json = nlohmann::ordered_json;

// The flag alone picks the wording. The two levels are printed without being compared, so the
// caller's flag must agree with them.
std::string ThresholdLine(bool below, double output_db, double threshold_db) {
  return below
             ? Format(
                   "BELOW THRESHOLD: output SNR %.1f dB < %.1f dB: outliers, not the sigmas, "
                   "rule the error\n",
                   output_db, threshold_db)
             : Format("above threshold: output SNR %.1f dB >= %.1f dB\n", output_db, threshold_db);
}

}  // namespace

std::string DifferenceReportText(const DifferenceMeasurement& m) {
  std::string text;
  for (const std::string& c : m.corrections) text += "correction  " + c + "\n";
  // A range about another centre than 0 (one expected from the geometry).
  const std::string delays = m.delay_center_s == 0
                                 ? Format("+-%.6g s", m.max_delay_s)
                                 : Format("%+.9g +-%.6g s", m.delay_center_s, m.max_delay_s);
  // The label comes with a centre because its sign is the fdoa's, opposite to the Doppler's: a
  // centre of -250 with a range of 1000 prints "fdoa -250 +-1000 Hz", a centre of 0 just "+-1000
  // Hz".
  const std::string dopplers =
      m.fdoa_center_hz == 0 ? Format("+-%.6g Hz", m.max_doppler_hz)
                            : Format("fdoa %+.6g +-%.6g Hz", m.fdoa_center_hz, m.max_doppler_hz);
  text += Format("search      %s x %s over %.6f s at %.6g S/s (%zu cells)\n", delays.c_str(),
                 dopplers.c_str(), m.integration_s, m.sample_rate_hz, m.surface.cells);
  if (m.tdoa_unresolved.empty())
    text += Format("tdoa        %+.12f s   sigma %.3e s\n", m.tdoa_s, m.bounds.sigma_delay_s);
  else
    text += "tdoa        none: " + m.tdoa_unresolved + "\n";
  // The instant belongs to the figure: with a rate of 2 Hz/s, the fdoa one second later is already
  // 2 Hz higher.
  if (m.fdoa_unresolved.empty())
    text += Format("fdoa        %+.6f Hz   sigma %.3e Hz   at %.6f s into the first\n", m.fdoa_hz,
                   m.bounds.sigma_doppler_hz, m.fdoa_instant_s);
  else
    text += "fdoa        none: " + m.fdoa_unresolved + "\n";
  // A rate that was not searched is left out here, while the JSON gives it regardless, with
  // fdoaRateSearched to tell the two cases apart.
  if (m.rate_searched)
    text += Format("fdoa rate   %+.6g Hz/s   sigma %.3e Hz/s\n", m.fdoa_rate_hz_s,
                   m.fdoa_rate_sigma_hz_s);
  text += Format("snr         %.1f dB per sample in %.6g Hz (effective, both channels)\n", m.snr_db,
                 m.noise_bandwidth_hz);
  text += Format("peak ratio  %.1f dB over the next peak\n", m.peak_ratio_db);
  text += ThresholdLine(m.below_threshold, m.output_snr_db, m.threshold_output_snr_db);
  for (const std::string& w : m.warnings) text += "WARNING     " + w + "\n";
  return text;
}

std::string DifferenceReportJson(const DifferenceMeasurement& m) {
  const bool tdoa = m.tdoa_unresolved.empty(), fdoa = m.fdoa_unresolved.empty();
  // Json() is null, so a withheld figure keeps its key and readers can rely on finding it;
  // ordered_json writes the keys in the order listed. peakRatio is a ratio of powers: 20 dB
  // becomes 100.
  Json j = {{"tdoa", tdoa ? Json(m.tdoa_s) : Json()},
            {"fdoa", fdoa ? Json(m.fdoa_hz) : Json()},
            {"tdoaSigma", tdoa ? Json(m.bounds.sigma_delay_s) : Json()},
            {"fdoaSigma", fdoa ? Json(m.bounds.sigma_doppler_hz) : Json()},
            {"snrDb", m.snr_db},
            {"peakRatio", std::pow(10.0, m.peak_ratio_db / 10)},
            {"peakRatioDb", m.peak_ratio_db},
            {"outputSnrDb", m.output_snr_db},
            {"thresholdOutputSnrDb", m.threshold_output_snr_db},
            {"belowThreshold", m.below_threshold},
            {"integrationTime", m.integration_s},
            {"sampleRate", m.sample_rate_hz},
            {"noiseBandwidth", m.noise_bandwidth_hz},
            {"rmsBandwidth", m.rms_bandwidth_hz},
            {"centroid", m.centroid_hz},
            {"fdoaInstant", m.fdoa_instant_s},
            {"fdoaRate", m.fdoa_rate_hz_s},
            {"fdoaRateSigma", m.fdoa_rate_sigma_hz_s},
            {"fdoaRateSearched", m.rate_searched},
            {"maxDelay", m.max_delay_s},
            {"maxDoppler", m.max_doppler_hz},
            {"delayCenter", m.delay_center_s},
            {"fdoaCenter", m.fdoa_center_hz},
            {"timeOffset", m.time_offset_s},
            {"frequencyOffset", m.frequency_offset_hz},
            {"corrections", m.corrections},
            {"warnings", m.warnings}};
  // These keys exist only when the figure is null.
  if (!tdoa) j["tdoaUnresolved"] = m.tdoa_unresolved;
  if (!fdoa) j["fdoaUnresolved"] = m.fdoa_unresolved;
  return j.dump(2) + "\n";
}

std::string CarrierReportText(const std::vector<NamedCarrier>& carriers) {
  std::string text;
  for (std::size_t k = 0; k < carriers.size(); ++k) {
    const CarrierEstimate& e = carriers[k].estimate;
    text +=
        Format("carrier%zu    %.6f Hz   sigma %.3e Hz   tone SNR %.1f dB (power %u)  %s\n", k,
               e.frequency_hz, e.sigma_hz, e.tone_snr_db, e.power, carriers[k].recording.c_str());
    if (e.below_threshold) text += "            BELOW THRESHOLD: outliers rule the error\n";
  }
  for (std::size_t k = 1; k < carriers.size(); ++k) {
    // The two errors are taken as independent, so their squares add: carriers at 1000 and 1003 Hz
    // with sigmas 0.3 and 0.4 Hz give an fdoa of -3 Hz with sigma 0.5 Hz.
    const CarrierEstimate &a = carriers[0].estimate, &b = carriers[k].estimate;
    text += Format("fdoa0%zu      %+.6f Hz   sigma %.3e Hz\n", k,
                   -(b.frequency_hz - a.frequency_hz), std::hypot(a.sigma_hz, b.sigma_hz));
  }
  return text;
}

std::string CarrierReportJson(const std::vector<NamedCarrier>& carriers) {
  // Made an array explicitly, so that an empty list prints as [] and not as null.
  Json j = {{"carriers", Json::array()}};
  for (const NamedCarrier& c : carriers)
    j["carriers"].push_back({{"recording", c.recording},
                             {"frequency", c.estimate.frequency_hz},
                             {"sigma", c.estimate.sigma_hz},
                             {"toneSnrDb", c.estimate.tone_snr_db},
                             {"power", c.estimate.power},
                             {"belowThreshold", c.estimate.below_threshold}});
  // The k in a key is the carrier's index in the array above, so the second carrier gives fdoa01
  // and fdoa01Sigma. With fewer than two carriers no such key is written.
  for (std::size_t k = 1; k < carriers.size(); ++k) {
    const CarrierEstimate &a = carriers[0].estimate, &b = carriers[k].estimate;
    j["fdoa0" + std::to_string(k)] = -(b.frequency_hz - a.frequency_hz);
    j["fdoa0" + std::to_string(k) + "Sigma"] = std::hypot(a.sigma_hz, b.sigma_hz);
  }
  // dump throws on strings that are not valid UTF-8, so the recording names must be.
  return j.dump(2) + "\n";
}

}  // namespace tuka_tool
