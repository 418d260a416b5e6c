/*
 * Fuses a campaign into one position by fitting from many starting points and ranking the
 * solutions. FuseCampaign gathers the starts, first the places the sets agree on and then those of
 * the grid, and passes them to FuseFrom. FuseFrom builds the rows and calls Fit, then calls it
 * again after each dropped row when dropping is on. The problem's rows and rowIndex shrink
 * together, which keeps reported rows in campaign numbering. Input that cannot be fused ends in an
 * InputError that begins with the source name.
 */
#include "campaign/fuse_campaign.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "campaign/grid_starts.h"
#include "campaign/row_weights.h"
#include "error/plane_error.h"
#include "fix/visible_region.h"
#include "geodetic_conversion.h"
#include "io/input_error.h"
#include "model/geodesic_distance.h"

namespace tuka_tool {
namespace {

// The fits from every start, best first, one per distinct solution. A fit
// that ends where some satellite is below the horizon is no solution: the
// emitter is seen by every satellite whose measurement it is in.
std::vector<FusedFit> DistinctFits(const FusionProblem& problem,
                                   const std::vector<GeoPoint>& starts) {
  const std::vector<tuka::EcefPoint> satellites = SatellitePositions(problem);
  std::vector<FusedFit> fits;
  for (const GeoPoint& start : starts) {
    FusedFit fit = FitFrom(problem, start);
    if (fit.solved && SeenByAll(satellites, fit.position)) fits.push_back(std::move(fit));
  }
  // Sorting before the duplicates go means that the first fit kept from a cluster is its lowest
  // chi-square. Equal values keep the order of their starts.
  std::stable_sort(fits.begin(), fits.end(),
                   [](const FusedFit& a, const FusedFit& b) { return a.chiSquare < b.chiSquare; });
  std::vector<FusedFit> distinct;
  for (FusedFit& fit : fits) {
    bool known = false;
    for (const FusedFit& d : distinct) {
      // Only kept fits are compared. With fits in rank order at 0, 800 and 1600 m along a line,
      // the second is dropped and the third is kept, being 1600 m from the first.
      known = known || GeodesicDistance(d.position, fit.position) < SAME_SOLUTION_M;
    }
    if (!known) distinct.push_back(std::move(fit));
  }
  return distinct;
}

// Returns campaign row numbers, not positions in the current problem. A NaN residual fails the
// comparison and is never flagged.
std::vector<int> Outliers(const FusedFit& fit, const std::vector<int>& rowIndex, double threshold) {
  std::vector<int> out;
  for (std::size_t i = 0; i < fit.normalised.size(); ++i) {
    if (std::fabs(fit.normalised[i]) > threshold) out.push_back(rowIndex[i]);
  }
  return out;
}

// The row of the largest |normalised residual|.
int WorstRow(const FusedFit& fit) {
  // The result is a position in the current problem, as WithoutRows and the erasure from rowIndex
  // need. It would be 0 if every residual were NaN, but the drop loop asks only when some row is
  // flagged.
  int worst = 0;
  double largest = -1.0;  // NaN (a row the fit pins) never compares larger
  for (std::size_t i = 0; i < fit.normalised.size(); ++i) {
    if (std::fabs(fit.normalised[i]) > largest) {
      largest = std::fabs(fit.normalised[i]);
      worst = static_cast<int>(i);
    }
  }
  return worst;
}

// Needs fusion.problem and rowIndex set and of equal length, and writes the fix, its error, the
// mirror and the outliers from them.
void Fit(CampaignFusion& fusion, const std::vector<GeoPoint>& starts, const FusionOptions& options,
         const std::string& source) {
  const WeightLayout layout = LayOutWeights(fusion.problem);
  if (!layout.refusal.empty()) throw InputError(source + ": " + layout.refusal);
  fusion.approximation = layout.approximation;
  const std::vector<FusedFit> fits = DistinctFits(fusion.problem, starts);
  if (fits.empty()) {
    throw InputError(source +
                     ": the fused fit did not converge, from any start, to a place that every "
                     "satellite sees");
  }
  fusion.fix = fits[0];
  fusion.error = ErrorOfPlane(fusion.fix.plane);
  // Fit runs again after each dropped row, so the mirror of the round before must go in case this
  // round finds a single solution.
  fusion.mirror.reset();
  if (fits.size() > 1) {
    fusion.mirror = fits[1];
    // The fits are sorted, so this is never negative. Chi-squares of 12 and 30 differ by 18 and
    // reject the mirror; 12 and 20 differ by 8 and keep it as a possible place.
    fusion.deltaChiSquare = fits[1].chiSquare - fits[0].chiSquare;
    fusion.mirrorRejected = fusion.deltaChiSquare > MIRROR_REJECTION_DELTA_CHI_SQUARE;
  }
  fusion.outliers = Outliers(fusion.fix, fusion.rowIndex, options.outlierThreshold);
}

}  // namespace

CampaignFusion FuseFrom(const Campaign& campaign, const std::vector<GeoPoint>& starts,
                        const FusionOptions& options, const std::string& source) {
  CampaignFusion fusion;
  fusion.problem = BuildFusionProblem(campaign);
  fusion.rowIndex.resize(fusion.problem.rows.size());
  std::iota(fusion.rowIndex.begin(), fusion.rowIndex.end(), 0);
  Fit(fusion, starts, options, source);
  // One at a time, the worst first: a gross error pulls the fit and with it
  // the residuals of honest rows that share its geometry.
  const std::size_t rows = fusion.problem.rows.size();
  while (options.dropOutliers && !fusion.outliers.empty()) {
    const std::string tried = "--drop-outliers gave up after dropping " +
                              std::to_string(fusion.dropped.size()) + " of " +
                              std::to_string(rows) + " measurements: ";
    const std::string what =
        "; fix without it and check the flagged sets (a wrong sign, "
        "satellite or instant), or raise --outlier-threshold";
    // With one degree of freedom the residuals can vary in one direction only, so their normalised
    // sizes are all equal and the worst row means nothing.
    if (fusion.fix.degrees <= 1) {
      throw InputError(source + ": " + tried + std::to_string(fusion.outliers.size()) +
                       " still flagged and no degree of freedom left to tell them" + what);
    }
    // The coming drop is counted before it is made, against the full number of rows. Of 10 rows,
    // two may go (2 is not above 2.5) and a third is refused.
    if (static_cast<double>(fusion.dropped.size() + 1) > MAX_DROPPED_SHARE * rows) {
      throw InputError(source + ": " + tried + std::to_string(fusion.outliers.size()) +
                       " still flagged, and more than a quarter of the measurements cannot all "
                       "be exceptions" +
                       what);
    }
    const int worst = WorstRow(fusion.fix);
    // The last solutions lead as good guesses, but the original starts are tried again too, since
    // without the bad row another place may fit best.
    std::vector<GeoPoint> again{fusion.fix.position};
    if (fusion.mirror) again.push_back(fusion.mirror->position);
    again.insert(again.end(), starts.begin(), starts.end());
    // The campaign number must be read before the erasure shifts the list. Dropping position 1
    // from {0, 1, 2, 3} leaves {0, 2, 3}, so position 1 then stands for campaign row 2.
    fusion.dropped.push_back(fusion.rowIndex[worst]);
    fusion.problem = WithoutRows(fusion.problem, {worst});
    fusion.rowIndex.erase(fusion.rowIndex.begin() + worst);
    Fit(fusion, again, options, source);
  }
  std::sort(fusion.dropped.begin(), fusion.dropped.end());
  // Done once after the loop, so the corrections rest on the rows that remain.
  if (options.corrections) AddCorrections(fusion.problem, fusion.fix);
  return fusion;
}

CampaignFusion FuseCampaign(const Campaign& campaign, const FusionOptions& options,
                            const std::string& source) {
  // A negative reference marks a set that measures the unknown emitter, and one such set is enough
  // to go on.
  if (std::all_of(campaign.sets.begin(), campaign.sets.end(),
                  [](const MeasurementSet& set) { return set.reference >= 0; })) {
    throw InputError(source +
                     ": every set measures a reference emitter (\"emitter\"): none measures the "
                     "unknown one");
  }
  const std::vector<SetCandidate> candidates = SetCandidates(campaign);
  const std::vector<AgreedCandidate> agreed = AgreedCandidates(candidates);
  std::vector<GeoPoint> starts;
  for (const AgreedCandidate& a : agreed) starts.push_back(a.start);
  const std::vector<GeoPoint> grid = NewGridStarts(BuildFusionProblem(campaign), starts);
  starts.insert(starts.end(), grid.begin(), grid.end());
  if (starts.empty()) {
    throw InputError(source +
                     ": nothing to start the fusion from: no set can be fixed alone and the "
                     "satellites see no region in common");
  }
  CampaignFusion fusion = FuseFrom(campaign, starts, options, source);
  // FuseFrom sees only plain points, so where they came from is recorded here.
  fusion.candidates = candidates;
  fusion.starts = agreed;
  fusion.gridStarts = grid;
  return fusion;
}

}  // namespace tuka_tool
