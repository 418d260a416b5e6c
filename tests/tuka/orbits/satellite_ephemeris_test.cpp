// The propagator's failures as messages that name the satellite and the
// time, and the warning far from the epoch.
#include "orbits/satellite_ephemeris.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "io/input_error.h"
#include "orbits/tle_file.h"

namespace tuka_tool {
namespace {

ElementSet Parse(const std::string& text) { return ParseElementSets(text, "test.tle").front(); }

// From the verification set: a rocket body in its last day of decay.
const char kDecaying[] =
    "SL-14 DEB\n"
    "1 29141U 85108AA  06170.26783845  .99999999  00000-0  13519-0 0   718\n"
    "2 29141  82.4288 273.4882 0015848 277.2124  83.9133 15.93343074  6828\n";

TEST(SatelliteEphemeris, FailuresNameTheSatelliteAndTheTime) {
  const SatelliteEphemeris decaying = MakeSatelliteEphemeris(Parse(kDecaying));
  EXPECT_NO_THROW(EarthFixedStateAt(decaying, AddSeconds(decaying.elements.epoch, 420 * 60.0), {}));
  EXPECT_THAT(
      [&] { EarthFixedStateAt(decaying, AddSeconds(decaying.elements.epoch, 440 * 60.0), {}); },
      testing::ThrowsMessage<InputError>(
          testing::StrEq("SL-14 DEB (29141) at 2006-06-19T13:45:41.24208Z: the orbit has decayed "
                         "(radius below the Earth's)")));
  // Long after the decay the theory would give an orbit again: still decayed.
  EXPECT_THAT(
      [&] { EarthFixedStateAt(decaying, AddSeconds(decaying.elements.epoch, 3 * 86400.0), {}); },
      testing::ThrowsMessage<InputError>(testing::HasSubstr("has decayed")));
  // Elements that fail at the epoch are refused there.
  struct Case {
    double eccentricity, mean_motion_rev_day;
    const char* message;
  };
  const Case cases[] = {{0.0015848, 0.0, "mean motion not positive"},
                        {1.0, 15.9, "mean eccentricity out of range"}};
  for (const Case& c : cases) {
    ElementSet bad = decaying.elements;
    bad.eccentricity = c.eccentricity;
    bad.mean_motion_rev_day = c.mean_motion_rev_day;
    EXPECT_THAT([&] { MakeSatelliteEphemeris(bad); },
                testing::ThrowsMessage<InputError>(testing::HasSubstr(
                    std::string("SL-14 DEB (29141) at its epoch 2006-06-19T06:25:41.24208Z: ") +
                    c.message)));
  }
}

TEST(SatelliteEphemeris, WarnsFarFromTheEpoch) {
  const SatelliteEphemeris geo = MakeSatelliteEphemeris(
      Parse("1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190\n"
            "2 28626   0.0019 286.9433 0000335  13.7918  55.6504  1.00270176  4891\n"));
  EXPECT_EQ(EarthFixedStateAt(geo, AddSeconds(geo.elements.epoch, -29 * 86400.0), {}).warning, "");
  EXPECT_THAT(EarthFixedStateAt(geo, AddSeconds(geo.elements.epoch, 45 * 86400.0), {}).warning,
              testing::HasSubstr(
                  "28626 at 2006-08-09T11:12:14.455008Z: 45.0 days from the elements' epoch"));
}

}  // namespace
}  // namespace tuka_tool
