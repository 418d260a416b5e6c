// The fused fix of a campaign: every set's candidates, the places the sets
// agree on, one weighted least-squares fit from each, the best of them as the
// fix and the next as the mirror, and the measurements that do not fit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "campaign/agreed_candidates.h"
#include "campaign/campaign.h"
#include "campaign/fused_fit.h"
#include "campaign/fusion_rows.h"
#include "error/predicted_error.h"

namespace tuka_tool {

struct FusionOptions {
  double outlierThreshold = 3.0;  // |normalised residual| beyond which a row is an outlier
  bool dropOutliers = false;      // drop the worst outlier and refit, until none is left
  bool corrections = true;        // with reference emitters: the satellites' corrections
};

// Delta chi-square beyond which the mirror is rejected: 2 ln 1000, a
// likelihood a thousand times below the fix's.
inline constexpr double MIRROR_REJECTION_DELTA_CHI_SQUARE = 13.815510557964274;
// --drop-outliers drops at most this share of the rows: beyond it the
// flagged rows are no exceptions, and what is left may fit one wrong place.
inline constexpr double MAX_DROPPED_SHARE = 0.25;
// Fits closer than this are one solution.
inline constexpr double SAME_SOLUTION_M = 1000.0;

struct CampaignFusion {
  FusionProblem problem;      // the rows of the final fit
  std::vector<int> rowIndex;  // index of each of its rows in the campaign's full list
  std::vector<SetCandidate> candidates;
  std::vector<AgreedCandidate> starts;  // the places the sets' candidates agree on
  std::vector<GeoPoint> gridStarts;     // the misfit's own minima (GridStarts)
  FusedFit fix;
  PredictedError error;            // ellipses and CEP of `fix`
  std::optional<FusedFit> mirror;  // the best solution elsewhere, when a start led to one
  double deltaChiSquare = 0.0;     // mirror's chi-square minus the fix's
  bool mirrorRejected = false;     // deltaChiSquare beyond the rejection bound
  std::vector<int> outliers;       // rows (campaign indices) beyond the threshold in the final fit
  std::vector<int> dropped;        // rows removed before the final fit (dropOutliers), ascending
  std::string approximation;       // how the shared errors were simplified to be weighed, or empty
};

// Starts from the agreed candidates and from the grid's minima. Throws
// InputError naming `source` when there is nothing to start from, no fit
// converges, or dropping outliers gives up (rows still flagged with no degree
// of freedom left, or more than MAX_DROPPED_SHARE of them to drop).
CampaignFusion FuseCampaign(const Campaign& campaign, const FusionOptions& options,
                            const std::string& source);

// The fusion from given starting points, without running the exports: the
// refinement of `tuka fix --height` and the benchmark use it.
CampaignFusion FuseFrom(const Campaign& campaign, const std::vector<GeoPoint>& starts,
                        const FusionOptions& options, const std::string& source);

}  // namespace tuka_tool
