/*
 * Turns a campaign's sets into a short ranked list of starting positions. SetCandidates solves
 * each eligible set separately and tags its usable fixes, up to two, with the set's index.
 * AgreedCandidates then clusters the positions greedily, and the tags let it rank clusters by
 * distinct sets rather than by points.
 */
#include "campaign/agreed_candidates.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "campaign/set_scenario.h"
#include "fix/run_fix.h"
#include "fix/scenario_windows.h"
#include "fix/visible_region.h"
#include "model/geodesic_distance.h"

namespace tuka_tool {
namespace {

void AddCandidates(int set, const FixResult& result, std::vector<SetCandidate>& out) {
  for (const GeoPoint* c : {&result.fix1, &result.fix2}) {
    if (IsCandidate(*c) && std::isfinite(c->lon) && std::isfinite(c->lat)) out.push_back({set, *c});
  }
}

}  // namespace

std::vector<SetCandidate> SetCandidates(const Campaign& campaign) {
  std::vector<SetCandidate> out;
  for (std::size_t i = 0; i < campaign.sets.size(); ++i) {
    if (!FixesAlone(campaign.sets[i]) || campaign.sets[i].reference >= 0) continue;
    const Scenario scenario = SetScenario(campaign.sets[i]);
    const std::size_t before = out.size();
    AddCandidates(static_cast<int>(i), RunFix(scenario).result, out);
    // None: the crossing lies outside the exports' window. (A mirror
    // outside it is left to the misfit's own minima, GridStarts.)
    if (out.size() == before && VisibleRegionBox(ObservingPositions(scenario))) {
      AddCandidates(static_cast<int>(i), RunFixFor(scenario, {WindowMode::Auto, 0.0}).result, out);
    }
  }
  return out;
}

std::vector<AgreedCandidate> AgreedCandidates(const std::vector<SetCandidate>& candidates) {
  std::vector<AgreedCandidate> groups;
  std::vector<std::set<int>> sets;
  for (const SetCandidate& c : candidates) {
    std::size_t g = 0;
    // A start never moves, so input order matters: of points at 0, 40 and 80 km along a line, the
    // third opens its own group, being 80 km from the first start.
    while (g < groups.size() &&
           !(GeodesicDistance(groups[g].start, c.position) < AGREEMENT_RADIUS_M)) {
      ++g;
    }
    if (g == groups.size()) {
      groups.push_back({c.position, 0});
      sets.emplace_back();
    }
    // One set may put both fixes in a group: sets 0, 0 and 2 give support 2.
    sets[g].insert(c.set);
    groups[g].support = static_cast<int>(sets[g].size());
  }
  // Stable, so equal support keeps first-met order, which also settles who survives the cut.
  std::stable_sort(
      groups.begin(), groups.end(),
      [](const AgreedCandidate& a, const AgreedCandidate& b) { return a.support > b.support; });
  if (groups.size() > static_cast<std::size_t>(MAX_STARTS)) groups.resize(MAX_STARTS);
  return groups;
}

}  // namespace tuka_tool
