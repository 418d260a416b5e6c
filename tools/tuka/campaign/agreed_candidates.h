// The starting points of the fusion: every set's own candidates from the
// exports, grouped where the sets agree.
#pragma once

#include <vector>

#include "DLL_TUKA.h"
#include "campaign/campaign.h"

namespace tuka_tool {

struct SetCandidate {
  int set = 0;
  GeoPoint position{};  // on the ellipsoid, as the export leaves it
};

// The fixes of the sets that fix alone (FixesAlone), in the exports' window,
// and in the region the satellites see (the auto window) for a set whose
// exports' window gives none. Non-finite candidates are left out.
std::vector<SetCandidate> SetCandidates(const Campaign& campaign);

// Candidates of different sets closer than this are taken as one place.
inline constexpr double AGREEMENT_RADIUS_M = 50.0e3;
// At most this many groups are refined: the best supported.
inline constexpr int MAX_STARTS = 4;

struct AgreedCandidate {
  GeoPoint start{};  // the group's first candidate
  int support = 0;   // distinct sets with a candidate in the group
};

// Groups the candidates (each joins the first group whose start lies within
// AGREEMENT_RADIUS_M) and returns the groups by falling support, at most
// MAX_STARTS of them: the place most sets agree on first, and the others,
// among them the mirror, after it.
std::vector<AgreedCandidate> AgreedCandidates(const std::vector<SetCandidate>& candidates);

}  // namespace tuka_tool
