#include "maps/label_placement.h"

#include <algorithm>
#include <limits>

namespace tuka_tool {
namespace {

constexpr double kGap = 3.0;  // px between a symbol and its label

double Overlap(const PageBox& a, const PageBox& b) {
  const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0.0 && h > 0.0 ? w * h : 0.0;
}

// The text box of the label of `r` at place `k` of the eight.
PageBox Candidate(const LabelRequest& r, int k) {
  const double d = r.symbolRadius + kGap;
  double left = 0.0, top = 0.0;
  switch (k) {
    case 0:  // right, above
      left = r.x + d, top = r.y - d - r.height;
      break;
    case 1:  // right, below
      left = r.x + d, top = r.y + d;
      break;
    case 2:  // left, above
      left = r.x - d - r.width, top = r.y - d - r.height;
      break;
    case 3:  // left, below
      left = r.x - d - r.width, top = r.y + d;
      break;
    case 4:  // above
      left = r.x - 0.5 * r.width, top = r.y - d - r.height;
      break;
    case 5:  // below
      left = r.x - 0.5 * r.width, top = r.y + d;
      break;
    case 6:  // right
      left = r.x + d, top = r.y - 0.5 * r.height;
      break;
    default:  // left
      left = r.x - d - r.width, top = r.y - 0.5 * r.height;
      break;
  }
  return {left, top, left + r.width, top + r.height};
}

PageBox SymbolBox(const LabelRequest& r) {
  return {r.x - r.symbolRadius, r.y - r.symbolRadius, r.x + r.symbolRadius, r.y + r.symbolRadius};
}

// The area of `box` that lies outside `page`.
double Outside(const PageBox& box, const PageBox& page) {
  const double area = (box.right - box.left) * (box.bottom - box.top);
  return area - Overlap(box, page);
}

}  // namespace

std::vector<LabelPlace> PlaceLabels(const std::vector<LabelRequest>& requests,
                                    const PageBox& page) {
  std::vector<PageBox> taken;
  for (const LabelRequest& r : requests) taken.push_back(SymbolBox(r));
  std::vector<LabelPlace> places;
  for (const LabelRequest& r : requests) {
    double leastCost = std::numeric_limits<double>::infinity();
    PageBox best{};
    for (int k = 0; k < 8; ++k) {
      const PageBox box = Candidate(r, k);
      double cost = 4.0 * Outside(box, page);
      for (const PageBox& other : taken) cost += Overlap(box, other);
      if (cost < leastCost) {
        leastCost = cost;
        best = box;
      }
      if (cost == 0.0) break;
    }
    taken.push_back(best);
    // The text's baseline sits a fifth of its height above the box's bottom.
    places.push_back({best.left, best.bottom - 0.2 * r.height});
  }
  return places;
}

}  // namespace tuka_tool
