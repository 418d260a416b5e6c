// Simulated measurements through the fix.
#include <gtest/gtest.h>

#include "fix/run_fix.h"
#include "model/geodesic_distance.h"
#include "model/simulate.h"
#include "scenario/tuka_scenarios.h"

namespace tuka_tool {
namespace {

TEST(Simulate, StationMeasurementsGivenAreKeptAndShiftTheTargetsAlike) {
  Scenario modelled = AcrossTheAntimeridian();
  Scenario offset = modelled;
  const Scenario fromModel = Simulate(modelled);
  // Set before simulating, so that Simulate keeps the station values given next instead of
  // modelling its own.
  offset.hasReferenceMeasurements = true;
  Two(offset).tdoaRef = Two(fromModel).tdoaRef + 1.0e-3;
  Two(offset).fdoaRef = Two(fromModel).fdoaRef + 25.0;
  const Scenario fromOffset = Simulate(offset);
  EXPECT_EQ(Two(fromOffset).tdoaRef, Two(offset).tdoaRef);
  // The target carries the station's full offset, 1 ms here and 25 Hz below, so target minus
  // station is the same as without it.
  EXPECT_NEAR(Two(fromOffset).tdoaTarget - Two(fromModel).tdoaTarget, 1.0e-3, 1e-15);
  EXPECT_NEAR(Two(fromOffset).fdoaTarget - Two(fromModel).fdoaTarget, 25.0, 1e-9);
  // Only the differences enter the fix: both find the emitter.
  for (const Scenario* s : {&fromModel, &fromOffset}) {
    const FixOutcome fix = RunFix(*s);
    // In metres, and for fix1 alone: an emitter found only as fix2 would fail.
    EXPECT_LT(GeodesicDistance(fix.result.fix1, *s->truth), 10.0);
  }
}

}  // namespace
}  // namespace tuka_tool
