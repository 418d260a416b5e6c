// The accuracy the measurement states is the accuracy it has: above the
// threshold the rms errors over seeded trials stay within 20 % of Stein's
// bound, and below it the measurement says so or gives no number.
#include "accuracy_study.h"

#include <gtest/gtest.h>

namespace tuka_tool {
namespace {

TEST(AccuracyStudy, AboveTheThresholdTheErrorsFollowTheBound) {
  for (double snr_db : {-4.0, 14.0}) {
    const StudyPoint p = RunStudyPoint(snr_db, 120, 3);
    EXPECT_EQ(p.no_peak, 0u) << snr_db;
    EXPECT_EQ(p.below_threshold, 0u) << snr_db;
    EXPECT_NEAR(p.rms_delay_error_s / p.bound_delay_s, 1.0, 0.2) << snr_db;
    EXPECT_NEAR(p.rms_doppler_error_hz / p.bound_doppler_hz, 1.0, 0.2) << snr_db;
    // The sigmas stated from the measured SNR match the bound at the true one.
    EXPECT_NEAR(p.mean_sigma_delay_s / p.bound_delay_s, 1.0, 0.1) << snr_db;
    EXPECT_NEAR(p.mean_sigma_doppler_hz / p.bound_doppler_hz, 1.0, 0.1) << snr_db;
  }
}

TEST(AccuracyStudy, BelowTheThresholdItSaysSo) {
  const StudyPoint p = RunStudyPoint(-14.0, 40, 3);
  EXPECT_EQ(p.no_peak + p.below_threshold, p.trials);
}

}  // namespace
}  // namespace tuka_tool
