// The table of cosines and sines: every lookup gives the bits that std::cos
// and std::sin give, whatever the table held before.
#include "trig_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "bit_pattern.h"
#include "earth_model.h"

namespace {

void ExpectCallBits(tuka::TrigTable& table, double angle) {
  double c = 0.0;
  double s = 0.0;
  tuka::CosSinOf(table, angle, c, s);
  ASSERT_EQ(Bits(c), Bits(std::cos(angle))) << angle;
  ASSERT_EQ(Bits(s), Bits(std::sin(angle))) << angle;
}

// Bisections of random grid intervals with random turns, as a sweep makes
// them: far more midpoints than slots, many met again, neighbours sharing a
// slot and replacing each other; and the signed zeros, whose sines differ.
TEST(TrigTable, EveryLookupGivesTheBitsOfTheCalls) {
  tuka::TrigTable table;
  tuka::ResetTrigTable(table);
  for (const double angle : {0.0, -0.0, 0.0, -0.0}) ExpectCallBits(table, angle);
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 33;
  };
  for (int bisection = 0; bisection < 4000; ++bisection) {
    // Intervals of a 0.1 degree grid near -180, 0 and 179, where the
    // midpoints run through the signs and magnitudes a sweep meets.
    const double start = -180.0 + 179.0 * static_cast<double>(next() % 3);
    double lo = start + 0.1 * static_cast<double>(next() % 20);
    double hi = lo + 0.1;
    for (int step = 0; step < 6; ++step) {
      const double mid = (hi + lo) * 0.5;
      ExpectCallBits(table, tuka::DEG2RAD * mid);
      if (next() % 2 == 0) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
  }
}

}  // namespace
