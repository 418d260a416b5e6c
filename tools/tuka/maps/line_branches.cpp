#include "maps/line_branches.h"

#include <algorithm>
#include <cmath>

namespace tuka_tool {
namespace {

// An end of a branch: the point, and the longitude step that led to it (0
// for a branch of one point).
struct End {
  LonLat point;
  LonLat before;  // the neighbour inside the branch; the point itself when alone
};

End EndOf(const Polyline& branch, bool front) {
  if (front) return {branch.front(), branch.size() > 1 ? branch[1] : branch.front()};
  return {branch.back(), branch.size() > 1 ? branch[branch.size() - 2] : branch.back()};
}

// How far the end `a` misses `b` when it is continued to b's latitude, and
// how far it may: on the same latitude the tip of a turn, on the
// neighbouring one the line's own last step extended. Infinite when they are
// not neighbours, or `a` heads away from b's latitude.
double Miss(const End& a, const End& b, double latitudeStep, double& allowed) {
  const double step = a.point.lon - a.before.lon;
  const double rise = b.point.lat - a.point.lat;
  if (a.point.lat == b.point.lat) {
    // Near its tip a line is a parabola: on a latitude at most one row past
    // the tip, its two crossings lie at most 2 / (sqrt(2) - 1) = 4.8 times
    // the step to the next row apart.
    allowed = MAX_TIP_GAP + 5.0 * std::fabs(step);
    return std::fabs(a.point.lon - b.point.lon);
  }
  allowed = MAX_BRANCH_LONGITUDE_STEP + std::fabs(step);
  const bool heading = (a.point.lat - a.before.lat) * rise >= 0.0;
  if (std::fabs(rise) > 1.5 * latitudeStep || !heading) return HUGE_VAL;
  return std::fabs(a.point.lon + step - b.point.lon);
}

// Joins pairs of branch ends that continue each other (Miss within its
// allowance, judged from either end), least miss first, and closes a branch
// whose own two ends face each other across a tip. Ends on the first or last
// scanned latitude are left alone: there the line leaves the window.
void JoinEnds(std::vector<Polyline>& branches, double latitudeStep, const SearchBox& box) {
  const auto inside = [&](double lat) {
    return lat > box.latMin + 0.5 * latitudeStep && lat < box.latMax - 0.5 * latitudeStep;
  };
  for (;;) {
    double best = HUGE_VAL;
    std::size_t bestA = 0, bestB = 0;
    bool atFrontA = false, atFrontB = false;
    for (std::size_t a = 0; a < branches.size(); ++a) {
      for (std::size_t b = a + 1; b < branches.size(); ++b) {
        for (const bool frontA : {false, true}) {
          for (const bool frontB : {false, true}) {
            const End endA = EndOf(branches[a], frontA);
            const End endB = EndOf(branches[b], frontB);
            if (!inside(endA.point.lat) || !inside(endB.point.lat)) continue;
            double allowedA = 0.0, allowedB = 0.0;
            const double missA = Miss(endA, endB, latitudeStep, allowedA);
            const double missB = Miss(endB, endA, latitudeStep, allowedB);
            const double miss = std::min(missA <= allowedA ? missA : HUGE_VAL,
                                         missB <= allowedB ? missB : HUGE_VAL);
            if (miss < best) {
              best = miss;
              bestA = a;
              bestB = b;
              atFrontA = frontA;
              atFrontB = frontB;
            }
          }
        }
      }
    }
    if (best == HUGE_VAL) break;
    Polyline& a = branches[bestA];
    Polyline& b = branches[bestB];
    if (atFrontA) std::reverse(a.begin(), a.end());
    if (!atFrontB) std::reverse(b.begin(), b.end());
    a.insert(a.end(), b.begin(), b.end());
    branches.erase(branches.begin() + static_cast<std::ptrdiff_t>(bestB));
  }
  // A branch whose two ends face each other across a tip is a closed loop.
  for (Polyline& branch : branches) {
    const LonLat front = branch.front();
    const LonLat& back = branch.back();
    if (branch.size() > 2 && front.lat == back.lat && inside(front.lat) &&
        std::fabs(front.lon - back.lon) <= MAX_TIP_GAP) {
      branch.push_back(front);
    }
  }
}

}  // namespace

std::vector<Polyline> LineBranches(const std::vector<LinePoint>& samples, double latitudeStep,
                                   const SearchBox& box) {
  std::vector<Polyline> finished;
  std::vector<Polyline> open;
  double previousLat = 0.0;
  for (const LinePoint& sample : samples) {
    std::vector<double> crossings{sample.lon1};
    if (sample.lon2 != -1.0) crossings.push_back(sample.lon2);
    // Half a step of slack absorbs the rounding of the running latitude sum.
    const bool adjacent = !open.empty() && sample.lat - previousLat < 1.5 * latitudeStep;

    // Join each crossing to the open branch nearest in longitude, closest
    // pairs first; at most two of each, so the greedy choice is the best one.
    struct Pair {
      double distance;
      std::size_t branch;
      std::size_t crossing;
    };
    std::vector<Pair> pairs;
    if (adjacent) {
      for (std::size_t b = 0; b < open.size(); ++b) {
        for (std::size_t c = 0; c < crossings.size(); ++c) {
          const double distance = std::fabs(crossings[c] - open[b].back().lon);
          if (distance <= MAX_BRANCH_LONGITUDE_STEP) pairs.push_back({distance, b, c});
        }
      }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
    std::vector<int> branchOfCrossing(crossings.size(), -1);
    std::vector<bool> branchTaken(open.size(), false);
    for (const Pair& p : pairs) {
      if (branchTaken[p.branch] || branchOfCrossing[p.crossing] != -1) continue;
      branchTaken[p.branch] = true;
      branchOfCrossing[p.crossing] = static_cast<int>(p.branch);
    }

    std::vector<Polyline> stillOpen;
    for (std::size_t c = 0; c < crossings.size(); ++c) {
      const LonLat point{crossings[c], sample.lat};
      if (branchOfCrossing[c] >= 0) {
        Polyline branch = std::move(open[static_cast<std::size_t>(branchOfCrossing[c])]);
        branch.push_back(point);
        stillOpen.push_back(std::move(branch));
      } else {
        stillOpen.push_back(Polyline{point});
      }
    }
    for (std::size_t b = 0; b < open.size(); ++b) {
      if (!branchTaken[b]) finished.push_back(std::move(open[b]));
    }
    open = std::move(stillOpen);
    previousLat = sample.lat;
  }
  for (Polyline& branch : open) finished.push_back(std::move(branch));
  JoinEnds(finished, latitudeStep, box);
  return finished;
}

}  // namespace tuka_tool
