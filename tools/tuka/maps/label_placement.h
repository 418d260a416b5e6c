// Where the labels of a map's markers go: beside their own symbol, clear of
// the other labels and symbols wherever the page leaves room.
#pragma once

#include <string>
#include <vector>

namespace tuka_tool {

// A rectangle on the page, px.
struct PageBox {
  double left, top, right, bottom;
};

struct LabelRequest {
  double x, y;          // px, the marker's centre
  double width;         // px, of the text
  double height;        // px, of the text
  double symbolRadius;  // px, half the marker's size
};

// The baseline-left corner of each label's text, in the order of `requests`.
struct LabelPlace {
  double x, y;  // px
};

// Tries, for each request in turn, eight places around its symbol (right
// above first, then right below, left above, left below, above, below, right,
// left) and takes the first that overlaps no symbol and no label placed
// before it, and lies inside `page`; when none does, the one with the least
// overlap. Deterministic: the same requests give the same places.
std::vector<LabelPlace> PlaceLabels(const std::vector<LabelRequest>& requests, const PageBox& page);

}  // namespace tuka_tool
