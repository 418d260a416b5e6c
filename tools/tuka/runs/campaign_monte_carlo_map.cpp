/*
 * Prepares what the map of a Monte Carlo run shows. One function repeats the first trials in
 * parallel and keeps the positions that solved; the other fuses the campaign without noise, builds
 * the scene from that and lays the sample over it. The view is then sized from the predicted
 * ellipse and the sampled fixes near the truth, so the sample must be made first.
 */
#include "runs/campaign_monte_carlo_map.h"

#include <algorithm>
#include <cmath>

#include "campaign/fuse_campaign.h"
#include "campaign/simulate_campaign.h"
#include "error/error_ellipse.h"
#include "io/input_error.h"
#include "maps/campaign_scene.h"
#include "maps/trace_campaign_lines_for.h"
#include "model/geodesic_distance.h"
#include "runs/parallel_indices.h"
#include "runs/trial_seed.h"

namespace tuka_tool {

std::vector<GeoPoint> CampaignSampleFixes(const Campaign& campaign, std::uint64_t trials,
                                          unsigned threads) {
  const std::size_t count = static_cast<std::size_t>(std::min(trials, CAMPAIGN_MAP_SAMPLE_TRIALS));
  std::vector<GeoPoint> fixes(count);
  // One char per trial, because std::vector<bool> packs its elements into shared bytes and workers
  // setting neighbouring flags would race.
  std::vector<char> solved(count, 0);
  ForEachIndexInParallel(count, threads, [&](std::size_t i) {
    const Campaign drawn = SimulateCampaign(campaign, TrialSeed(*campaign.noiseSeed, i));
    try {
      // The flag is set only after the position is stored, so a fusion that throws leaves it 0.
      fixes[i] = FuseCampaign(drawn, FusionOptions{}, "trial").fix.position;
      solved[i] = 1;
    } catch (const InputError&) {
      // No fix in this trial: nothing to draw.
    }
  });
  std::vector<GeoPoint> out;
  // Collecting by index keeps the fixes in trial order, whichever worker finished first.
  for (std::size_t i = 0; i < count; ++i)
    if (solved[i]) out.push_back(fixes[i]);
  return out;
}

MapScene CampaignMonteCarloScene(const Campaign& campaign, const std::vector<GeoPoint>& sample,
                                 std::uint64_t trials, const WindowChoice& window,
                                 const std::string& file) {
  // Works on a copy, so the caller's campaign keeps its seed.
  Campaign noiseFree = campaign;
  noiseFree.noiseSeed.reset();
  const Campaign exact = SimulateCampaign(noiseFree);
  const CampaignFusion fusion = FuseCampaign(exact, FusionOptions{}, file);
  MapScene scene = BuildCampaignScene(exact, TraceCampaignLinesFor(exact, window, file), fusion);
  scene.title += " - " + std::to_string(trials) + " trials";
  if (sample.size() < trials)
    scene.title += ", the first " + std::to_string(sample.size()) + " drawn";
  const GeoPoint& truth = *campaign.truth;
  // Zoom onto the predicted 95 % ellipse and the trials within a few of its
  // semi-major axes (a trial at the mirror would set the zoom to nothing).
  const double a95 = EllipseScale(0.95) * fusion.error.sigma.semiMajor;
  // Five semi-major axes, but no less than 1 km: 2 km gives 10 km, 50 m gives 1 km. Without a
  // finite ellipse, trials within 50 km count as near.
  const double near = std::isfinite(a95) ? std::max(5.0 * a95, 1000.0) : 50e3;
  double half = std::isfinite(a95) ? a95 : 0.0;
  for (const GeoPoint& p : sample) {
    const double d = GeodesicDistance(p, truth);
    // Written as a negation so that a NaN distance is dropped too.
    if (!(d <= near)) continue;
    // Moves the longitude next to the truth's: with the truth at 179.9 and a fix at -179.9 the
    // remainder is 0.2, and the point is drawn at 180.1 instead of across the map.
    scene.scatter.push_back({truth.lon + std::remainder(p.lon - truth.lon, 360.0), p.lat});
    half = std::max(half, d);
  }
  // A fifth more than the farthest thing shown, and at least 100 m so that the view has a size
  // when all points coincide.
  half = std::max(1.2 * half, 100.0);
  const double latHalf = half / 111320.0;
  // A degree of longitude shrinks with the cosine of latitude, so at 60 degrees the half-width
  // doubles. The floor of 0.01 keeps the division finite at the poles.
  const double lonHalf = latHalf / std::max(std::cos(truth.lat * M_PI / 180.0), 0.01);
  // Lines are chords between samples 0.1 to 0.3 degrees apart: too coarse
  // for a closer view.
  if (2.0 * latHalf < 0.3) scene.lines.clear();
  scene.focus =
      SearchBox{truth.lat - latHalf, truth.lat + latHalf, truth.lon - lonHalf, truth.lon + lonHalf};
  return scene;
}

}  // namespace tuka_tool
