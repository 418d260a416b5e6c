// Greenwich mean sidereal time, IAU 1982 expression.
#pragma once

namespace tuka_tool {

// Given a UT1 Julian date split in two parts (any split), returns GMST in
// radians in [0, 2 pi).
double GreenwichMeanSiderealTime(double jd_ut1_whole, double jd_ut1_fraction);

}  // namespace tuka_tool
