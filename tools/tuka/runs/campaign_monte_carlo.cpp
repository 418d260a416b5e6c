#include "runs/campaign_monte_carlo.h"

#include <algorithm>
#include <cmath>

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

CampaignTrial RunTrial(const Campaign& campaign, std::uint64_t index) {
  CampaignTrial trial;
  const Campaign drawn = SimulateCampaign(campaign, TrialSeed(*campaign.noiseSeed, index));
  CampaignFusion fusion;
  try {
    fusion = FuseCampaign(drawn, FusionOptions{}, "trial");
  } catch (const InputError&) {
    return trial;
  }
  trial.solved = true;
  const GeoPoint& truth = *campaign.truth;
  trial.atTruth = !fusion.mirror || GeodesicDistance(fusion.fix.position, truth) <
                                        GeodesicDistance(fusion.mirror->position, truth);
  const EastNorth offset =
      EastNorthOf(LocalFrameAt(fusion.fix.position), tuka::GeodeticToEcef(truth));
  trial.mahalanobis = MahalanobisSquared(fusion.fix.plane, offset.east, offset.north);
  const double k = EllipseScale(0.95);
  trial.area95_m2 = M_PI * k * k * fusion.error.sigma.semiMajor * fusion.error.sigma.semiMinor;
  trial.pValue = fusion.fix.pValue;
  trial.hasMirror = fusion.mirror.has_value();
  trial.mirrorRejected = fusion.mirrorRejected;
  return trial;
}

}  // namespace

std::vector<CampaignTrial> RunCampaignTrials(const Campaign& campaign, std::uint64_t trials,
                                             unsigned threads,
                                             const std::function<void(std::size_t)>& progress) {
  std::vector<CampaignTrial> out(trials);
  ForEachIndexInParallel(
      trials, threads, [&](std::size_t i) { out[i] = RunTrial(campaign, i); }, progress);
  return out;
}

std::string CampaignMonteCarloTable(const Campaign& campaign,
                                    const std::vector<CampaignTrial>& trials) {
  std::size_t solved = 0, atTruth = 0, inside = 0, mirrors = 0, rejected = 0;
  double area = 0.0;
  std::vector<double> p;
  const double bound = EllipseScale(0.95) * EllipseScale(0.95);
  for (const CampaignTrial& t : trials) {
    if (!t.solved) continue;
    ++solved;
    atTruth += t.atTruth;
    inside += t.mahalanobis <= bound;
    mirrors += t.hasMirror;
    rejected += t.mirrorRejected;
    area += t.area95_m2;
    if (std::isfinite(t.pValue)) p.push_back(t.pValue);
  }
  const double n = std::max<double>(solved, 1.0);
  const double share = inside / n;
  std::string text = "campaign   " + TerminalText(campaign.name) + "\n";
  text += Format("trials     %zu, fused fix in %zu, at the truth (not the mirror) in %zu\n",
                 trials.size(), solved, atTruth);
  text += Format("inside own 95%% ellipse   %.4f +- %.4f\n", share,
                 std::sqrt(share * (1.0 - share) / n));
  text += Format("mean 95%% ellipse area    %.6g km2\n", area / n / 1e6);
  text += Format("mirror found             %.4f, rejected %.4f\n", mirrors / n, rejected / n);
  if (p.empty()) return text + "p-values   none (no degree of freedom)\n";
  std::sort(p.begin(), p.end());
  double ks = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    ks = std::max({ks, std::fabs(p[i] - static_cast<double>(i) / p.size()),
                   std::fabs(p[i] - static_cast<double>(i + 1) / p.size())});
  }
  text += "p-values   share in tenths 0-0.1 ... 0.9-1 (uniform: 0.100 each)\n          ";
  for (int b = 0; b < 10; ++b) {
    const auto in = std::count_if(p.begin(), p.end(), [b](double v) {
      return v >= b / 10.0 && (v < (b + 1) / 10.0 || (b == 9 && v <= 1.0));
    });
    text += Format(" %.3f", static_cast<double>(in) / p.size());
  }
  text += Format("\n           Kolmogorov-Smirnov distance %.4f (5%% critical value %.4f)\n", ks,
                 1.358 / std::sqrt(static_cast<double>(p.size())));
  return text;
}

}  // namespace tuka_tool
