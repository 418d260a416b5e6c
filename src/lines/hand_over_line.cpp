#include "hand_over_line.h"

#include <algorithm>

namespace tuka {

void HandOverLine(PointList samples, LinePoint** points, std::int32_t* count) {
  // A specified trace holds at most 601 samples, well inside int32_t.
  const std::int32_t size = static_cast<std::int32_t>(samples.size());
  *count = size;
  *points = nullptr;
  if (size != 0) {
    LinePoint* array = new LinePoint[samples.size()];
    std::copy(samples.begin(), samples.end(), array);
    *points = array;
  }
}

void ReleaseLine(LinePoint* points) { delete[] points; }

}  // namespace tuka
