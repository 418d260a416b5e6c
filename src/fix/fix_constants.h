// The constants of the fix frame, in degrees except NO_FIX.
#pragma once

namespace tuka {

// Starting best distance of each coarse search: far above any pair distance
// inside a window.
inline constexpr double START_DISTANCE = 2000.0;
// Half width, in latitude and in longitude, of the open square around the
// coarse first candidate that the search for the second one passes over.
inline constexpr double EXCLUSION_HALF_WIDTH = 1.5;
// The second candidate is refined only when its closest pair is at most this
// far apart.
inline constexpr double SECOND_FIX_LIMIT = 1.2;
// Where the search for the second candidate starts: any distance above
// SECOND_FIX_LIMIT serves.
inline constexpr double SECOND_CANDIDATE_SEARCH_START = 1.25;
// Written into all three fields of a candidate that does not exist.
inline constexpr double NO_FIX = 999.0;
// Gauss-Newton passes of a refinement; there is no convergence test.
inline constexpr int REFINE_PASSES = 20;

}  // namespace tuka
