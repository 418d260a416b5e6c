// The tables' formatter: printf's text, except for values that are no number.
#include "io/format_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tuka_tool {
namespace {

TEST(Format, ANumberThatIsNotANumberReadsNotAvailableInItsWidth) {
  const double nan = std::nan("");
  EXPECT_EQ(Format("%10.3f|", nan), "       n/a|");
  // The sign of a NaN is dropped, where printf may write "-nan".
  EXPECT_EQ(Format("%10.3f|", -nan), "       n/a|");
  // Width and the left-align flag still hold without a number: "n/a" gets five spaces after it in
  // 8, nine before it in 12.
  EXPECT_EQ(Format("%-8.1f|%g|%12.4e", -nan, nan, nan), "n/a     |n/a|         n/a");
}

TEST(Format, EverythingElseIsPrintfs) {
  // -0.25 is exact in binary, so the tie rounds to even, giving -0.2.
  EXPECT_EQ(Format("%-9s%12.6f %+d %5.1f%%", "fix1", 104.0, 3, -0.25),
            "fix1       104.000000 +3  -0.2%");
  EXPECT_EQ(Format("%llu of %zu, %x %c %g", 100000000ull, std::size_t{7}, 255u, 'z', 1e300),
            "100000000 of 7, ff z 1e+300");
  // Infinity is not a NaN and keeps printf's "inf".
  EXPECT_EQ(Format("%.1f %8.3e", INFINITY, 0.0), "inf 0.000e+00");
}

}  // namespace
}  // namespace tuka_tool
