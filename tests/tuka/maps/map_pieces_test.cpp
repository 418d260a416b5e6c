// The pieces the maps are drawn with: land cut to the view, the scale bar
// and labels kept apart.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "maps/clip_ring.h"
#include "maps/label_placement.h"
#include "maps/scale_bar.h"

namespace tuka_tool {
namespace {

TEST(ClipRing, KeepsWhatIsInsideTheBoxAndRunsAlongItsSides) {
  const LonLatBox box{0.0, 10.0, 0.0, 10.0};
  struct Case {
    const char* what;
    Polyline ring;
    std::size_t points;  // of the clipped ring
  };
  const Case cases[] = {
      {"inside", {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, 4},
      {"outside", {{20, 20}, {30, 20}, {30, 30}}, 0},
      // A continent far larger than the view: the view's four corners.
      {"around the box", {{-1e3, -1e3}, {1e3, -1e3}, {1e3, 1e3}, {-1e3, 1e3}}, 4},
      // Half in: two points inside, two where the edges cross x = 10.
      {"across the east side", {{5, 2}, {15, 2}, {15, 8}, {5, 8}}, 4},
  };
  for (const Case& c : cases) {
    const Polyline clipped = ClipRing(c.ring, box);
    EXPECT_EQ(clipped.size(), c.points) << c.what;
    for (const LonLat& p : clipped) {
      EXPECT_TRUE(p.lon >= 0.0 && p.lon <= 10.0 && p.lat >= 0.0 && p.lat <= 10.0) << c.what;
    }
  }
  const Polyline half = ClipRing(cases[3].ring, box);
  EXPECT_EQ(half[1].lon, 10.0);
  EXPECT_EQ(half[1].lat, 2.0);
}

TEST(ScaleBar, IsARoundLengthInMetresOrKilometres) {
  struct Case {
    double metresPerPixel, maxPixels;
    double metres;
    const char* label;
  };
  const Case cases[] = {
      {1000.0, 150.0, 100e3, "100 km"},  // 150 km of room
      {7.0, 150.0, 1000.0, "1 km"},      // 1050 m
      {1.3, 150.0, 100.0, "100 m"},      // 195 m
      {0.01, 150.0, 1.0, "1 m"},         // 1.5 m
      {20e3, 150.0, 2000e3, "2000 km"},  // 3000 km
      {1.0, 500.0, 500.0, "500 m"},      // exactly a round length
  };
  for (const Case& c : cases) {
    const ScaleBar bar = ChooseScaleBar(c.metresPerPixel, c.maxPixels);
    EXPECT_DOUBLE_EQ(bar.metres, c.metres) << c.label;
    EXPECT_EQ(bar.label, c.label);
    EXPECT_LE(bar.pixels, c.maxPixels + 1e-9);
    EXPECT_GT(bar.pixels, 0.2 * c.maxPixels) << c.label;
  }
  EXPECT_EQ(ChooseScaleBar(0.0, 150.0).pixels, 0.0);
  EXPECT_EQ(ChooseScaleBar(std::nan(""), 150.0).label, "");
}

bool Overlaps(const PageBox& a, const PageBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(PlaceLabels, LabelsOfNeighbouringMarkersDoNotOverlap) {
  // sat1 and sat2 of the demo: 30 px apart on one row; the second label's
  // first choice would cover the first. Then a marker on the page's edge.
  const PageBox page{0.0, 0.0, 400.0, 300.0};
  const std::vector<LabelRequest> requests{
      {100.0, 150.0, 28.0, 12.0, 6.0},
      {130.0, 150.0, 28.0, 12.0, 6.0},
      {112.0, 162.0, 28.0, 12.0, 6.0},
      {395.0, 5.0, 28.0, 12.0, 6.0},
  };
  const std::vector<LabelPlace> places = PlaceLabels(requests, page);
  ASSERT_EQ(places.size(), requests.size());
  std::vector<PageBox> boxes;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const double bottom = places[i].y + 0.2 * requests[i].height;
    boxes.push_back(
        {places[i].x, bottom - requests[i].height, places[i].x + requests[i].width, bottom});
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = 0; j < requests.size(); ++j) {
      const LabelRequest& r = requests[j];
      const PageBox symbol{r.x - r.symbolRadius, r.y - r.symbolRadius, r.x + r.symbolRadius,
                           r.y + r.symbolRadius};
      EXPECT_FALSE(Overlaps(boxes[i], symbol)) << "label " << i << ", symbol " << j;
      if (j != i) {
        EXPECT_FALSE(Overlaps(boxes[i], boxes[j])) << i << " " << j;
      }
    }
    EXPECT_TRUE(boxes[i].left >= page.left && boxes[i].right <= page.right &&
                boxes[i].top >= page.top && boxes[i].bottom <= page.bottom)
        << "label " << i;
  }
}

}  // namespace
}  // namespace tuka_tool
