// Numbers as a reader of a report takes them: distances in metres under a
// kilometre, and never a "-0".
#pragma once

#include <string>

namespace tuka_tool {

// `value` in fixed notation with `decimals` digits after the point; a value
// that rounds to zero there reads "0" with its digits, not "-0.000".
std::string SignedFixed(double value, int decimals);

// A distance: "0.42 m", "850 m" or "12.345 km" (three significant decimals
// in km, metres to the centimetre under 10 m, to the metre under 1 km);
// "n/a" when not finite.
std::string DistanceText(double metres);

}  // namespace tuka_tool
