/*
 * Repeats a campaign's fusion on randomly drawn measurements and condenses the results into counts
 * and sums, from which the text table and the JSON record are computed. Trials run in parallel
 * inside a block, each writing its own slot, and the finished block is then added to the summary
 * in index order on the calling thread. The summary holds raw totals; means, shares and the
 * uniformity test of the p-values are derived when a report is written. Both reports use the same
 * derivation, so their figures agree.
 */
#include "runs/campaign_monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "campaign/agreed_candidates.h"
#include "campaign/fuse_campaign.h"
#include "campaign/simulate_campaign.h"
#include "error/error_ellipse.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/terminal_text.h"
#include "model/geodesic_distance.h"
#include "model/local_frame.h"
#include "runs/parallel_indices.h"
#include "runs/trial_seed.h"

namespace tuka_tool {
namespace {

// Runs one trial from start to result. The seed depends on the campaign's seed and the index
// alone, so a trial can be repeated without running the ones before it.
CampaignTrial RunTrial(const Campaign& campaign, std::uint64_t index) {
  CampaignTrial trial;
  const Campaign drawn = SimulateCampaign(campaign, TrialSeed(*campaign.noiseSeed, index));
  CampaignFusion fusion;
  try {
    FusionOptions options;
    options.corrections = false;  // the fix and its ellipse are what trials compare
    fusion = FuseCampaign(drawn, options, "trial");
  } catch (const InputError&) {
    // A failed fusion is a result, not an error: the trial goes back with its defaults and
    // `solved` false, and AddTrial counts it among the trials only. Other exception types pass
    // through.
    return trial;
  }
  trial.solved = true;
  const GeoPoint& truth = *campaign.truth;
  // Without a mirror the fix counts as at the truth however far away it lies; with one, it must be
  // strictly nearer to the truth than the mirror is.
  trial.atTruth = !fusion.mirror || GeodesicDistance(fusion.fix.position, truth) <
                                        GeodesicDistance(fusion.mirror->position, truth);
  // The offset is taken in the local east-north frame at the fix, to go with the fix's own
  // covariance in the next step.
  const EastNorth offset =
      EastNorthOf(LocalFrameAt(fusion.fix.position), tuka::GeodeticToEcef(truth));
  trial.mahalanobis = MahalanobisSquared(fusion.fix.plane, offset.east, offset.north);
  const double k = EllipseScale(0.95);
  // The area of an ellipse is pi times its two semi-axes; both sigma axes are stretched by k,
  // hence k squared.
  trial.area95_m2 = M_PI * k * k * fusion.error.sigma.semiMajor * fusion.error.sigma.semiMinor;
  trial.miss_m = GeodesicDistance(fusion.fix.position, truth);
  trial.pValue = fusion.fix.pValue;
  trial.hasMirror = fusion.mirror.has_value();
  trial.mirrorRejected = fusion.mirrorRejected;
  return trial;
}

}  // namespace

// Changes the summary without a lock, so calls on the same summary must not overlap.
void AddTrial(CampaignTrialSummary& summary, const CampaignTrial& t) {
  // A default-constructed summary has no bins yet, and the count below would index outside the
  // vector.
  if (summary.pValues.empty()) summary.pValues.assign(P_VALUE_BINS, 0);
  ++summary.trials;
  if (!t.solved) return;
  // The trial holds a squared distance, so the ellipse scale is squared before the two are
  // compared.
  const double bound = EllipseScale(0.95) * EllipseScale(0.95);
  ++summary.solved;
  summary.atTruth += t.atTruth;
  summary.inside95 += t.mahalanobis <= bound;
  summary.mirrors += t.hasMirror;
  summary.rejected += t.mirrorRejected;
  summary.areaSum_m2 += t.area95_m2;
  summary.missSquaredSum_m2 += t.miss_m * t.miss_m;
  // NaN marks a fit with no degree of freedom. Such a trial still counts as solved, so the bins
  // can add up to less than `solved`.
  if (std::isfinite(t.pValue)) {
    // A p-value of 0.5 gives 32768. Exactly 1.0 gives 65536, one past the end, which the min below
    // moves into the last bin, 65535.
    const double bin = std::clamp(t.pValue, 0.0, 1.0) * P_VALUE_BINS;
    ++summary.pValues[std::min<std::size_t>(static_cast<std::size_t>(bin), P_VALUE_BINS - 1)];
  }
}

CampaignTrialSummary RunCampaignTrials(const Campaign& campaign, std::uint64_t trials,
                                       unsigned threads,
                                       const std::function<void(std::size_t)>& progress) {
  CampaignTrialSummary summary;
  summary.pValues.assign(P_VALUE_BINS, 0);
  std::vector<CampaignTrial> block;
  for (std::uint64_t first = 0; first < trials; first += CAMPAIGN_TRIAL_BLOCK) {
    // The last block may be short: 10000 trials run as 4096, 4096 and 1808.
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(CAMPAIGN_TRIAL_BLOCK, trials - first));
    // Sized before the workers start, so that they write to separate elements and the vector does
    // not move under them.
    block.assign(count, CampaignTrial{});
    std::function<void(std::size_t)> shown;
    // The workers count within the block, so the trials of earlier blocks are added: 100 done in
    // the second block is reported as 4196. Without a callback `shown` stays empty.
    if (progress)
      shown = [&](std::size_t done) { progress(static_cast<std::size_t>(first) + done); };
    ForEachIndexInParallel(
        count, threads, [&](std::size_t i) { block[i] = RunTrial(campaign, first + i); }, shown);
    // Adding doubles in another order can change the last digits. Summing here in index order, not
    // in the workers, keeps the totals the same for any thread count.
    for (const CampaignTrial& t : block) AddTrial(summary, t);
  }
  return summary;
}

namespace {

// The p-values' shares in tenths of [0, 1] and their Kolmogorov-Smirnov
// distance from uniform; `total` 0 when no trial had a degree of freedom.
struct PValueShares {
  std::uint64_t total = 0;
  std::array<std::uint64_t, 10> tenths{};  // counts
  double ks = 0.0;
  // Divides by `total`, so it must be non-zero; both reports check that first.
  double Share(std::size_t tenth) const { return static_cast<double>(tenths[tenth]) / total; }
};

PValueShares SharesOf(const std::vector<std::uint64_t>& bins) {
  PValueShares p;
  for (std::uint64_t c : bins) p.total += c;
  if (p.total == 0) return p;
  // Within a bin the empirical distribution lies between its values at the
  // bin's edges: the largest gap to uniform there bounds the distance.
  const double all = static_cast<double>(p.total);
  std::uint64_t below = 0;
  for (std::size_t b = 0; b < bins.size(); ++b) {
    const double lo = static_cast<double>(b) / bins.size();
    const double hi = static_cast<double>(b + 1) / bins.size();
    const std::uint64_t above = below + bins[b];
    // Two bins with counts 3 and 1 show the bound: the first gives max(0.75 - 0, 0.5 - 0), the
    // second max(1 - 0.5, 1 - 0.75), so the distance is 0.75.
    p.ks = std::max({p.ks, above / all - lo, hi - below / all});
    // Integer arithmetic puts a whole bin into one tenth by its lower edge: of 65536 bins, 6553
    // goes to tenth 0 and 6554 to tenth 1.
    p.tenths[std::min<std::size_t>(b * 10 / bins.size(), 9)] += bins[b];
    below = above;
  }
  return p;
}

// The Kolmogorov-Smirnov distance beyond which uniformity is refused at 5 %.
double KsCritical5(std::uint64_t n) { return 1.358 / std::sqrt(static_cast<double>(n)); }

}  // namespace

std::string CampaignMonteCarloTable(const Campaign& campaign, const CampaignTrialSummary& s) {
  // At least 1, so that a run without a single fix prints zeros instead of dividing by zero.
  const double n = std::max<double>(static_cast<double>(s.solved), 1.0);
  const double share = static_cast<double>(s.inside95) / n;
  std::string text = "campaign   " + TerminalText(campaign.name) + "\n";
  text +=
      Format("trials     %llu, fused fix in %llu, at the truth (not the mirror) in %llu\n",
             static_cast<unsigned long long>(s.trials), static_cast<unsigned long long>(s.solved),
             static_cast<unsigned long long>(s.atTruth));
  // The binomial standard error: a share of 0.95 over 10000 fixes gives about 0.0022.
  text += Format("inside own 95%% ellipse   %.4f +- %.4f\n", share,
                 std::sqrt(share * (1.0 - share) / n));
  text += Format("mean 95%% ellipse area    %.6g km2\n", s.areaSum_m2 / n / 1e6);
  text += Format("RMS distance to truth    %.6g km\n", std::sqrt(s.missSquaredSum_m2 / n) / 1e3);
  text += Format("mirror found             %.4f, rejected %.4f\n", s.mirrors / n, s.rejected / n);
  const PValueShares p = SharesOf(s.pValues);
  if (p.total == 0) return text + "p-values   none (no degree of freedom)\n";
  text += "p-values   share in tenths 0-0.1 ... 0.9-1 (uniform: 0.100 each)\n          ";
  for (std::size_t t = 0; t < 10; ++t) text += Format(" %.3f", p.Share(t));
  text += Format("\n           Kolmogorov-Smirnov distance %.4f (5%% critical value %.4f)\n", p.ks,
                 KsCritical5(p.total));
  return text;
}

std::string CampaignMonteCarloJson(const Campaign& campaign, const CampaignTrialSummary& s) {
  using Json = nlohmann::ordered_json;
  const double n = std::max<double>(static_cast<double>(s.solved), 1.0);
  const double share = static_cast<double>(s.inside95) / n;
  const PValueShares p = SharesOf(s.pValues);
  // Stays null when no p-value was counted, which sets "no degree of freedom" apart from shares of
  // zero.
  Json pValues = nullptr;
  if (p.total > 0) {
    Json tenths = Json::array();
    for (std::size_t t = 0; t < 10; ++t) tenths.push_back(p.Share(t));
    pValues = Json{{"count", p.total},
                   {"tenths", tenths},
                   {"ksDistance", p.ks},
                   {"ksCritical5", KsCritical5(p.total)}};
  }
  const Json out{{"setup", "campaign"},
                 {"name", campaign.name},
                 {"trials", s.trials},
                 {"seed", campaign.noiseSeed ? Json(*campaign.noiseSeed) : Json(nullptr)},
                 {"fused", s.solved},
                 {"atTruth", s.atTruth},
                 {"atTruthLimitKm", AGREEMENT_RADIUS_M / 1e3},
                 {"inside95", share},
                 {"inside95StandardError", std::sqrt(share * (1.0 - share) / n)},
                 {"meanArea95Km2", s.areaSum_m2 / n / 1e6},
                 {"rmsKm", std::sqrt(s.missSquaredSum_m2 / n) / 1e3},
                 {"mirrorFound", s.mirrors / n},
                 {"mirrorRejected", s.rejected / n},
                 {"pValues", pValues}};
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool
