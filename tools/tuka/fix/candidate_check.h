// The checks a candidate of a fix passes before it is printed, mapped,
// fused or counted: the refinement of the exports returns its last
// estimate whatever it holds (off the surface, outside the window, NaN), so
// a candidate is only as good as these checks say.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// How far a candidate may stand from the set's height, and from each line
// (its misfit over the line's gradient on the surface): 20 passes of the
// refinement leave millimetres at a real crossing, and a candidate that
// left the surface is kilometres off.
inline constexpr double CANDIDATE_HEIGHT_TOLERANCE_M = 1.0;
inline constexpr double CANDIDATE_LINE_TOLERANCE_M = 1.0;
// The smallest angle between the two lines at a crossing. Below it the
// lines graze: the along-line position is more than 1 / sin(0.5 deg) = 115
// times as sensitive as across, and the first-order ellipse no longer
// describes the error (the lines' curvature over the ellipse dominates).
inline constexpr double MIN_CROSSING_ANGLE_DEG = 0.5;
// Two candidates closer than this are one.
inline constexpr double SAME_CANDIDATE_M = 1.0;
// A candidate this far past a window's edge (about a metre) is outside it.
inline constexpr double WINDOW_TOLERANCE_DEG = 1.0e-5;

// One candidate as the checks saw it, with its figures.
struct CandidateCheck {
  std::string name;                        // "fix1" or "fix2"
  GeoPoint position{};                     // as the fix gave it
  std::string reason;                      // why it was rejected; empty when it passed
  double heightOffset_m = 0.0;             // height minus the set's height
  bool inWindow = false;                   // inside every window scanned
  bool inView = false;                     // every satellite above its horizon
  std::array<double, 2> lineDistance_m{};  // from the first and the second line
  double crossingAngle_deg = 0.0;          // between the lines on the surface, 0 to 90
  double conditionNumber = 0.0;            // of the 2x2 surface Jacobian, rows made unit
  double toOther_m = std::nan("");         // fix2: its distance from a passing fix1 (else NaN)
};

inline bool Passed(const CandidateCheck& check) { return check.reason.empty(); }

// The checks of `candidate` of the scenario at `height_m` (above the
// ellipsoid), in the windows the lines were traced in, the lines named by
// `lineLabels`; in this order, the first failure giving the reason: a
// finite position, on the surface at the height, inside every window, in
// view of every satellite, on both lines, crossing at MIN_CROSSING_ANGLE_DEG
// or more. Copies are left to the caller (it knows the other candidate).
CandidateCheck CheckCandidate(const Scenario& scenario, const std::string& name,
                              const GeoPoint& candidate, double height_m,
                              const std::vector<SearchBox>& windows,
                              const std::array<std::string, 2>& lineLabels);

}  // namespace tuka_tool
