#include "recordings/consecutive_pieces.h"

#include <algorithm>
#include <cmath>

#include "io/format_text.h"
#include "io/input_error.h"

namespace tuka_tool {

namespace {

struct WeightedMean {
  double value = 0.0, sigma = 0.0;
};

// The upper 0.1 % point of chi-square with nu degrees of freedom (Wilson and
// Hilferty's cube-root normal approximation, within 1 % from nu = 1).
double ChiSquareUpper(double nu) {
  const double a = 2.0 / (9.0 * nu);
  const double c = 1.0 - a + 3.090 * std::sqrt(a);
  return nu * c * c * c;
}

// The inverse-variance mean of values about values[0] (kept small so that
// a delay's picoseconds survive), its sigma grown by the scatter when the
// chi-square of the values about it fails the test.
WeightedMean MeanOf(const std::vector<double>& values, const std::vector<double>& sigmas) {
  double weights = 0.0, sum = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double w = 1.0 / (sigmas[i] * sigmas[i]);
    weights += w;
    sum += w * (values[i] - values[0]);
  }
  const double mean = sum / weights;
  double chi2 = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double r = (values[i] - values[0] - mean) / sigmas[i];
    chi2 += r * r;
  }
  const double nu = static_cast<double>(values.size()) - 1.0;
  double sigma = 1.0 / std::sqrt(weights);
  if (nu >= 1.0 && chi2 > ChiSquareUpper(nu)) sigma *= std::sqrt(chi2 / nu);
  return {values[0] + mean, sigma};
}

}  // namespace

DifferenceMeasurement CombinePieces(const std::vector<DifferenceMeasurement>& pieces,
                                    double piece_s) {
  DifferenceMeasurement m = pieces.front();
  std::vector<double> tdoa, tdoa_sigma, fdoa, fdoa_sigma, rate, rate_sigma, tdoa_bound, fdoa_bound;
  double instant = 0.0, instant_weights = 0.0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const DifferenceMeasurement& p = pieces[k];
    tdoa.push_back(p.tdoa_s);
    tdoa_sigma.push_back(p.bounds.sigma_delay_s);
    fdoa.push_back(p.fdoa_hz);
    fdoa_sigma.push_back(p.bounds.sigma_doppler_hz);
    rate.push_back(p.fdoa_rate_hz_s);
    rate_sigma.push_back(p.fdoa_rate_sigma_hz_s);
    tdoa_bound.push_back(p.bound_sigma_delay_s);
    fdoa_bound.push_back(p.bound_sigma_doppler_hz);
    // The mean fdoa is that of the pieces' instants weighted alike.
    const double w = 1.0 / (p.bounds.sigma_doppler_hz * p.bounds.sigma_doppler_hz);
    instant += w * (static_cast<double>(k) * piece_s + p.fdoa_instant_s);
    instant_weights += w;
  }
  const WeightedMean t = MeanOf(tdoa, tdoa_sigma), f = MeanOf(fdoa, fdoa_sigma);
  m.tdoa_s = t.value;
  m.bounds.sigma_delay_s = t.sigma;
  m.fdoa_hz = f.value;
  m.bounds.sigma_doppler_hz = f.sigma;
  m.fdoa_instant_s = instant / instant_weights;
  if (std::all_of(rate_sigma.begin(), rate_sigma.end(),
                  [](double s) { return s > 0 && std::isfinite(s); })) {
    const WeightedMean r = MeanOf(rate, rate_sigma);
    m.fdoa_rate_hz_s = r.value;
    m.fdoa_rate_sigma_hz_s = r.sigma;
  }
  // The bound alone, for pieces of independent noise.
  double delay_information = 0.0, doppler_information = 0.0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    delay_information += 1.0 / (tdoa_bound[k] * tdoa_bound[k]);
    doppler_information += 1.0 / (fdoa_bound[k] * fdoa_bound[k]);
  }
  m.bound_sigma_delay_s = 1.0 / std::sqrt(delay_information);
  m.bound_sigma_doppler_hz = 1.0 / std::sqrt(doppler_information);
  return m;
}

PiecesResult MeasureConsecutivePieces(
    const std::string& first, const std::string& second, const CarrierPairRequest& read,
    const CarrierPair::Piece& piece, const DifferenceRequest& request,
    const DifferenceMeasurement& first_piece,
    const std::function<void(std::size_t, std::size_t)>& progress) {
  const double t = piece.used_s;
  // The pieces of the same length that the shorter span holds whole.
  const auto count = static_cast<std::size_t>(std::floor(piece.span_s / t * (1 + 1e-12)));
  std::vector<DifferenceMeasurement> measured{first_piece};
  PiecesResult result;
  result.combined = first_piece;
  CarrierPairRequest each = read;
  each.progress = {};
  each.first.progress = each.second.progress = {};
  // The others are refined about the first's peak: it must be one.
  if (first_piece.below_threshold || !first_piece.tdoa_unresolved.empty() ||
      !first_piece.fdoa_unresolved.empty()) {
    result.stopped =
        "the first piece places no peak to refine the others about (see the tdoa and fdoa lines)";
    return result;
  }
  DifferenceRequest near = request;
  near.progress = {};
  for (std::size_t k = 1; k < count; ++k) {
    if (progress) progress(k, count);
    const double from_s = static_cast<double>(k) * t;
    each.first.span = {read.first.span.start_s + from_s, t};
    each.second.span = {read.second.span.start_s + from_s, t};
    const std::string which = Format("piece %zu of %zu (from %.6g s)", k + 1, count, from_s);
    try {
      const CarrierPair pair = ReadCarrierPair(first, second, each);
      if (pair.leading_piece || pair.found_channel)
        throw InputError("it does not fit within the memory the first piece took");
      // Ten sigmas of the first piece about what it found (the drift carried
      // over the gap), and at least 1024 lags and 64 Doppler cells on either
      // side: a piece whose refinement keeps a narrower band than the first's
      // has a wider lobe, which must not fill the range (a search that small
      // costs little next to the refinement).
      const double rate_hz = pair.first.sample_rate_hz;
      near.delay_center_s = first_piece.tdoa_s;
      near.max_delay_s =
          std::max(10.0 * first_piece.bounds.sigma_delay_s, std::min(1024.0 / rate_hz, t / 16));
      near.fdoa_center_hz = first_piece.fdoa_hz + first_piece.fdoa_rate_hz_s * from_s;
      near.max_doppler_hz =
          std::max(64.0 / t, 10.0 * std::hypot(first_piece.bounds.sigma_doppler_hz,
                                               first_piece.fdoa_rate_sigma_hz_s * from_s));
      DifferenceMeasurement m = MeasureDifference(pair.first, pair.second, near);
      if (m.below_threshold)
        throw InputError(Format("its output SNR %.1f dB is below the threshold %.1f dB",
                                m.output_snr_db, m.threshold_output_snr_db));
      if (!m.tdoa_unresolved.empty()) throw InputError("its tdoa: " + m.tdoa_unresolved);
      if (!m.fdoa_unresolved.empty()) throw InputError("its fdoa: " + m.fdoa_unresolved);
      measured.push_back(std::move(m));
    } catch (const InputError& e) {
      result.stopped = which + ": " + e.what();
      return result;
    }
  }
  if (progress) progress(count, count);
  result.pieces = measured.size();
  result.combined = CombinePieces(measured, t);
  return result;
}

}  // namespace tuka_tool
