// Monte Carlo trials of a campaign: every set's measurements drawn from the
// truth and the deviations, fused, and the fused fix compared with the truth
// and with its own ellipse. Trials run in blocks and are summed as they
// finish, so memory does not grow with their number.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "campaign/campaign.h"

namespace tuka_tool {

struct CampaignTrial {
  bool solved = false;          // the fusion gave a fix
  bool atTruth = false;         // ... within AGREEMENT_RADIUS_M of the truth (not the mirror)
  double mahalanobis = 0.0;     // squared, of the offset from the truth in the fix's own covariance
  double area95_m2 = 0.0;       // of the fix's 95 % ellipse
  double miss_m = 0.0;          // distance of the fix from the truth
  double pValue = 0.0;          // of the fit's chi-square; NaN with no degree of freedom
  bool hasMirror = false;       // a start led to a second solution
  bool mirrorRejected = false;  // ... and its delta chi-square rejected it
};

// Trials are summed in blocks of this many, in the order of their indices.
inline constexpr std::size_t CAMPAIGN_TRIAL_BLOCK = 4096;
// The p-values are kept as counts in this many equal bins of [0, 1].
inline constexpr std::size_t P_VALUE_BINS = 65536;

struct CampaignTrialSummary {
  std::uint64_t trials = 0, solved = 0, atTruth = 0, inside95 = 0, mirrors = 0, rejected = 0;
  double areaSum_m2 = 0.0;             // of the solved trials' 95 % ellipses
  double missSquaredSum_m2 = 0.0;      // of the solved trials' distances from the truth
  std::vector<std::uint64_t> pValues;  // counts by bin (P_VALUE_BINS), NaN left out
};

// Adds one trial.
void AddTrial(CampaignTrialSummary& summary, const CampaignTrial& trial);

// Trial i draws with SimulateCampaign(campaign, TrialSeed(seed, i)) and
// fuses; `campaign` needs its truth and noise seed. The same for any number
// of threads.
CampaignTrialSummary RunCampaignTrials(const Campaign& campaign, std::uint64_t trials,
                                       unsigned threads,
                                       const std::function<void(std::size_t)>& progress = {});

// The table of `tuka montecarlo` on a campaign: trials with a fix, the share
// at the truth and inside its own 95 % ellipse (with the binomial standard
// error), the mean 95 % area, the shares with a mirror and with it rejected, and the
// p-values of the chi-square in ten bins with the Kolmogorov-Smirnov
// distance from uniform (from the bins: at most 1/P_VALUE_BINS above the exact one).
std::string CampaignMonteCarloTable(const Campaign& campaign, const CampaignTrialSummary& summary);

// The same figures as one JSON record (docs/tool.md, tuka montecarlo).
std::string CampaignMonteCarloJson(const Campaign& campaign, const CampaignTrialSummary& summary);

}  // namespace tuka_tool
