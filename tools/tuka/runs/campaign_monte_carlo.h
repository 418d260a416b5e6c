// Monte Carlo trials of a campaign: every set's measurements drawn from the
// truth and the deviations, fused, and the fused fix compared with the truth
// and with its own ellipse.
#pragma once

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
  double pValue = 0.0;          // of the fit's chi-square; NaN with no degree of freedom
  bool hasMirror = false;       // a start led to a second solution
  bool mirrorRejected = false;  // ... and its delta chi-square rejected it
};

// Trial i draws with SimulateCampaign(campaign, TrialSeed(seed, i)) and
// fuses; `campaign` needs its truth and noise seed. Results by index, the
// same for any number of threads.
std::vector<CampaignTrial> RunCampaignTrials(const Campaign& campaign, std::uint64_t trials,
                                             unsigned threads,
                                             const std::function<void(std::size_t)>& progress = {});

// The table of `tuka montecarlo` on a campaign: trials with a fix, the share
// at the truth and inside its own 95 % ellipse (with the binomial standard
// error), the mean 95 % area, the shares with a mirror and with it rejected, and the
// p-values of the chi-square in ten bins with the Kolmogorov-Smirnov
// distance from uniform.
std::string CampaignMonteCarloTable(const Campaign& campaign,
                                    const std::vector<CampaignTrial>& trials);

}  // namespace tuka_tool
