// The growable sequence in which a line trace collects its samples.
#pragma once

#include <cstddef>
#include <vector>

#include "DLL_TUKA.h"

namespace tuka {

using PointList = std::vector<LinePoint>;

// More than the 601 samples the densest specified line can hold, so the list
// does not grow during a specified trace.
inline constexpr std::size_t POINT_LIST_INITIAL_ROOM = 1000;

// An empty list with room for POINT_LIST_INITIAL_ROOM samples. Throws
// std::bad_alloc when that room cannot be had.
inline PointList CreatePointList() {
  PointList list;
  list.reserve(POINT_LIST_INITIAL_ROOM);
  return list;
}

}  // namespace tuka
