// Delivery of a traced line to the caller of a line export.
#pragma once

#include <cstdint>

#include "DLL_TUKA.h"
#include "point_list.h"

namespace tuka {

// Writes the sample count, then a null address, then (for a non-empty line)
// the address of a new array of exactly that many samples in scan order.
// Consumes `samples`. On std::bad_alloc, *count is written and *points is
// null, so nothing is left for the caller to release.
void HandOverLine(PointList samples, LinePoint** points, std::int32_t* count);

// Releases an array delivered by HandOverLine; null is accepted.
void ReleaseLine(LinePoint* points);

}  // namespace tuka
