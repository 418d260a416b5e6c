// Earth orientation from an IERS daily series: linear between the days,
// smooth across a leap second (UT1 - UTC steps by a second there, UT1 does
// not), refused outside the days the file gives.
#include "orbits/iers_finals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "io/input_error.h"
#include "io/read_text_file.h"

namespace tuka_tool {
namespace {

TEST(IersFinals, InterpolatesAcrossALeapSecond) {
  const EarthOrientationTable table =
      ParseFinals2000A(ReadTextFile(TUKA_FINALS_FIXTURE), "finals2000A.data");
  ASSERT_EQ(table.mjd.size(), 5u);  // the last day has no values
  struct Case {
    const char* at;
    double dut1, xp;
  };
  for (const Case& c :
       {Case{"2016-12-29T00:00:00Z", -0.5902, 0.050}, Case{"2016-12-29T12:00:00Z", -0.5907, 0.051},
        // Half a day before the leap second: UT1 - TAI runs
        // on, so UT1 - UTC is what it was plus its drift.
        Case{"2016-12-31T12:00:00Z", -0.5927, 0.055}, Case{"2017-01-01T12:00:00Z", 0.4063, 0.057},
        Case{"2017-01-02T00:00:00Z", 0.4058, 0.058}}) {
    const EarthOrientation o = EarthOrientationAt(table, *ParseUtcInstant(c.at));
    EXPECT_NEAR(o.dut1_s, c.dut1, 1e-9) << c.at;
    EXPECT_NEAR(o.xp_arcsec, c.xp, 1e-9) << c.at;
  }
  EXPECT_THAT([&] { EarthOrientationAt(table, *ParseUtcInstant("2017-01-02T00:00:01Z")); },
              testing::ThrowsMessage<InputError>(testing::StrEq(
                  "finals2000A.data: no Earth orientation for 2017-01-02T00:00:01Z (the file "
                  "covers 2016-12-29 to 2017-01-02)")));
  EXPECT_THAT(
      [] { ParseFinals2000A("161229 5775x.00 I\n", "f.data"); },
      testing::ThrowsMessage<InputError>(testing::HasSubstr("f.data:1: MJD (columns 8-15)")));
}

}  // namespace
}  // namespace tuka_tool
