// Element sets written back as two lines, in the fixed columns, with their
// checksums.
#pragma once

#include <string>

#include "orbits/element_set.h"

namespace tuka_tool {

struct TleLines {
  std::string line1, line2;
};

// Given an element set whose fields fit the columns (catalogue number up to
// 339999, angles in range, eccentricity below 1), returns its two lines;
// values are rounded to the columns' places.
TleLines FormatElementSet(const ElementSet& elements);

}  // namespace tuka_tool
