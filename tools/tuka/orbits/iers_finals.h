// Earth orientation from the IERS's daily series (finals2000A: Bulletin A,
// the IAU 2000 form, past values and predictions): UT1 - UTC and polar
// motion at any instant the file covers.
#pragma once

#include <string>
#include <vector>

#include "io/utc_instant.h"
#include "orbits/teme_to_earth_fixed.h"

namespace tuka_tool {

struct EarthOrientationTable {
  std::string source;               // the file, for messages
  std::vector<double> mjd;          // UTC day, 0h
  std::vector<double> xp, yp;       // arcseconds
  std::vector<double> ut1MinusTai;  // s: UT1 - UTC less TAI - UTC, smooth across leap seconds
};

// Given the text of a finals2000A file (fixed columns: MJD in 8-15, x in
// 19-27, y in 38-46, UT1 - UTC in 59-68, Bulletin A), returns its days with
// all three values; days beyond the predictions (blank fields) are left
// out. Throws InputError "SOURCE:LINE: ..." for a malformed line, or when
// no day has values.
EarthOrientationTable ParseFinals2000A(const std::string& text, const std::string& source);

// The orientation at `t`, linear between the days around it (UT1 - UTC by
// way of UT1 - TAI, which a leap second does not step). Throws InputError
// "SOURCE: no Earth orientation for TIME (the file covers A to B)" outside.
EarthOrientation EarthOrientationAt(const EarthOrientationTable& table, const UtcInstant& t);

}  // namespace tuka_tool
