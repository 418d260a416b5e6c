// Lengths on a map: the scale bar, a round length that fills a fair share
// of the map, and the figures written beside what is drawn.
#pragma once

#include <string>

namespace tuka_tool {

struct ScaleBar {
  double metres = 0.0;  // 1, 2 or 5 times a power of ten
  double pixels = 0.0;  // its length on the page
  std::string label;    // "500 km", "200 m", "1.5 km" never: lengths are round
};

// The longest round length (1, 2, 5 x 10^k m) at most `maxPixels` long at
// `metresPerPixel`; in metres below 1 km, in kilometres from there. A
// non-positive or non-finite scale gives a bar of 0 pixels and no label.
ScaleBar ChooseScaleBar(double metresPerPixel, double maxPixels);

// A round length: "500 m", "1 km", "30 km".
std::string RoundLengthLabel(double metres);

// A length as a map's reader wants it: "8.4 m", "950 m", "2.94 km", "14.4 km",
// "1555 km" (m below 1 km; three significant digits up to 100 km).
std::string LengthLabel(double metres);

}  // namespace tuka_tool
