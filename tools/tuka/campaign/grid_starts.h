// Starting points from the misfit itself: the chi-square of all rows over a
// coarse grid of the region that the campaign's satellites all see, and its
// deepest local minima. They find places no single set's fix gives: the
// crossing of lines of different sets (sets of one line each), and a mirror
// that the exports refine away or leave outside their window.
#pragma once

#include <cstddef>
#include <vector>

#include "DLL_TUKA.h"
#include "campaign/fusion_rows.h"

namespace tuka_tool {

// Degrees between the grid's points, and how many minima are returned.
inline constexpr double GRID_STEP_DEG = 1.0;
inline constexpr int GRID_STARTS = 4;
// The grid's misfit takes at most this many rows, evenly spread over the
// campaign: enough to mark the valleys, and the grid of a 100-set campaign
// costs no more than a few fits.
inline constexpr std::size_t GRID_MAX_ROWS = 32;
// Minima closer than this to a deeper one are the same valley.
inline constexpr double GRID_SEPARATION_M = 300.0e3;

// The deepest local minima (against their eight neighbours) of the
// chi-square of up to GRID_MAX_ROWS rows with their own variances (no
// shared errors) and the best carrier offsets, at the problem's height, over the box of the region
// every satellite of the problem sees. Empty when the satellites see no region in common.
std::vector<GeoPoint> GridStarts(const FusionProblem& problem);

// GridStarts, each then fitted on the same few rows (FitFrom), kept where
// that fit converges above every satellite's horizon and more than
// AGREEMENT_RADIUS_M from the `known` starts and from one another: the
// places worth a fit on all rows.
std::vector<GeoPoint> NewGridStarts(const FusionProblem& problem,
                                    const std::vector<GeoPoint>& known);

}  // namespace tuka_tool
