// The window half-width and the two grid steps of a line trace.
#pragma once

namespace tuka {

struct LineScanSettings {
  double halfWidth;  // degrees, in latitude and in longitude, around the window centre
  double latStep;    // degrees between scanned latitudes
  double lonStep;    // degrees, width of the intervals of the per-latitude search
};

// TwoStar_SCX.
inline constexpr LineScanSettings TIME_DIFFERENCE_SCAN = {30.0, 0.1, 0.1};
// TwoStar_PCX and SingleStar_PCX.
inline constexpr LineScanSettings FREQUENCY_DIFFERENCE_SCAN = {30.0, 0.3, 0.3};

}  // namespace tuka
