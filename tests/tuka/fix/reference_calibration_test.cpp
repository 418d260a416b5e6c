// The calibration a reference station implies, and the ones no link could
// produce.
#include "fix/reference_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/simulate.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

// The demo's geostationary pair, the station at Beijing, exact
// measurements on the uplink `up_hz` (reference 50 MHz above).
Scenario Pair(double up_hz) {
  Scenario s;
  TwoSatelliteMeasurements& m = s.setup.emplace<TwoSatelliteMeasurements>();
  m.sat1 = GeostationaryAbove(110.5, 0.04, 1.2, -0.8, 3.0);
  m.sat2 = GeostationaryAbove(113.0, -0.03, -0.9, 1.1, -2.5);
  m.refStation = {116.3, 39.9, 50.0};
  m.freqTarget = up_hz;
  m.freqRef = up_hz + 50e6;
  s.truth = GeoPoint{104.0, 22.0, 0.0};
  return Simulate(s);
}

TEST(ReferenceCalibration, FlagsWhatNoLinkProduces) {
  struct Case {
    const char* what;
    double up_hz;
    double downShift_hz;   // subtracted from both carriers after simulating
    double tdoaOffset_s;   // added to tdoaRef
    double fdoaOffset_hz;  // added to fdoaRef
    const char* flag;      // "" for none
  };
  const Case cases[] = {
      {"exact", 14.25e9, 0.0, 0.0, 0.0, ""},
      {"a plausible oscillator offset and equipment delay", 14.25e9, 0.0, 2e-6, 250.0, ""},
      {"Ku downlink entered (11.45 GHz for 14.25 GHz)", 14.25e9, 2.8e9, 0.0, 0.0,
       "what a downlink carrier entered for the uplink gives"},
      {"C-band downlink entered (3.9 GHz for 6.125 GHz)", 6.125e9, 2.225e9, 0.0, 0.0,
       "what a downlink carrier entered for the uplink gives"},
      {"the station's time difference 2 ms off", 14.25e9, 0.0, 2e-3, 0.0,
       "more than link delays explain"},
      {"the station's frequency difference 30 kHz off", 14.25e9, 0.0, 0.0, 3e4,
       "more than oscillators explain"},
  };
  const Scenario exact = Pair(14.25e9);
  Scenario flippedSigns = exact;
  Two(flippedSigns).fdoaRef = -Two(flippedSigns).fdoaRef;
  Scenario swapped = exact;
  Two(swapped).tdoaRef = -Two(swapped).tdoaRef;
  Two(swapped).fdoaRef = -Two(swapped).fdoaRef;
  for (const Scenario& s : {flippedSigns, swapped}) {
    EXPECT_NE(ScenarioCalibration(s)->flag.find("sign opposite to the model's"), std::string::npos)
        << ScenarioCalibration(s)->flag;
  }
  for (const Case& c : cases) {
    Scenario s = Pair(c.up_hz);
    Two(s).freqTarget -= c.downShift_hz;
    Two(s).freqRef -= c.downShift_hz;
    Two(s).tdoaRef += c.tdoaOffset_s;
    Two(s).fdoaRef += c.fdoaOffset_hz;
    const std::optional<ReferenceCalibration> cal = ScenarioCalibration(s);
    ASSERT_TRUE(cal) << c.what;
    EXPECT_NEAR(cal->tdoa_s, c.tdoaOffset_s, 1e-12) << c.what;
    if (c.downShift_hz == 0.0) {
      EXPECT_NEAR(cal->fdoa_hz, c.fdoaOffset_hz, 1e-6) << c.what;
    }
    EXPECT_EQ(cal->flag.empty(), std::string(c.flag).empty()) << c.what << ": " << cal->flag;
    EXPECT_NE(cal->flag.find(c.flag), std::string::npos) << c.what << ": " << cal->flag;
  }
  // The offset of a downlink entered is the Doppler term's share of the
  // translation: modelled difference at the downlink times t / f.
  Scenario down = Pair(14.25e9);
  Two(down).freqRef -= 2.8e9;
  const ReferenceCalibration cal = *ScenarioCalibration(down);
  EXPECT_NEAR(cal.fdoa_hz, cal.modelledFdoa_hz * 2.8e9 / Two(down).freqRef,
              1e-9 * std::fabs(cal.fdoa_hz));
}

TEST(ReferenceCalibration, NoneWithoutTheStationsMeasurements) {
  Scenario s = Pair(14.25e9);
  s.hasReferenceMeasurements = false;
  EXPECT_FALSE(ScenarioCalibration(s));
}

}  // namespace
}  // namespace tuka_tool
