// UTC instants: the forms accepted, the ones refused, and microseconds kept
// through the split Julian day.
#include "orbits/utc_instant.h"

#include <gtest/gtest.h>

namespace tuka_tool {
namespace {

TEST(UtcInstant, AcceptedFormsAreTheSameInstantInUtc) {
  struct Case {
    const char* text;
    const char* utc;
  };
  const Case cases[] = {
      {"2026-12-22T10:15:30Z", "2026-12-22T10:15:30Z"},
      {"2026-12-22T10:15:30.250Z", "2026-12-22T10:15:30.25Z"},
      {"2026-12-22T10:15:30.000001Z", "2026-12-22T10:15:30.000001Z"},
      {"2026-12-22T12:15:30+02:00", "2026-12-22T10:15:30Z"},
      {"2026-12-22T05:45:30-0430", "2026-12-22T10:15:30Z"},
      {"2026-12-31T23:30:00-01:00", "2027-01-01T00:30:00Z"},  // across the year
      {"2024-03-01T00:30:00+01:00", "2024-02-29T23:30:00Z"},  // back into a leap day
      {"2000-01-01 12:00:00z", "2000-01-01T12:00:00Z"},
  };
  for (const Case& c : cases) {
    const std::optional<UtcInstant> t = ParseUtcInstant(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(FormatUtcInstant(*t), c.utc) << c.text;
    EXPECT_GE(t->day_fraction, 0.0);
    EXPECT_LT(t->day_fraction, 1.0);
  }
  EXPECT_EQ(ParseUtcInstant("2000-01-01T12:00:00Z")->julian_day_whole + 0.5, 2451545.0);
}

TEST(UtcInstant, RefusesWhatIsNotAnInstantInAKnownZone) {
  for (const char* text :
       {"2026-12-22T10:15:30", "2026-12-22", "2026-13-01T00:00:00Z", "2026-02-29T00:00:00Z",
        "2026-12-22T24:00:00Z", "2026-12-31T23:59:60Z", "2026-12-22T10:15:30.Z",
        "2026-12-22T10:15:30+25:00", "2026-12-22T10:15:30Zjunk", "22/12/2026 10:15:30Z", ""})
    EXPECT_FALSE(ParseUtcInstant(text)) << text;
}

TEST(UtcInstant, MicrosecondsSurviveTheArithmetic) {
  const UtcInstant t = *ParseUtcInstant("2026-12-22T10:15:30.123456Z");
  const UtcInstant whole = *ParseUtcInstant("2026-12-22T10:15:30Z");
  EXPECT_NEAR(SecondsBetween(whole, t), 0.123456, 1e-9);
  // Ten days on and back, by steps that do not divide a day.
  UtcInstant u = t;
  for (int k = 0; k < 1000; ++k) u = AddSeconds(u, 864.000001);
  EXPECT_EQ(FormatUtcInstant(u), "2027-01-01T10:15:30.124456Z");
  EXPECT_EQ(FormatUtcInstant(AddSeconds(u, -864000.001)), "2026-12-22T10:15:30.123456Z");
}

}  // namespace
}  // namespace tuka_tool
