/*
 * Unpacks a compiled-in table of 16-bit integers, in which each ring is a point count followed by
 * that many longitude and latitude pairs in hundredths of a degree (17950 is 179.5).
 */
#include "maps/land_outlines.h"

#include <cstddef>
#include <cstdint>

namespace tuka_tool {
namespace {

const std::int16_t kLandTable[] = {
#include "maps/data/land_110m.inc"
};

}  // namespace

std::vector<Polyline> LandRings() {
  std::vector<Polyline> rings;
  const std::size_t size = sizeof kLandTable / sizeof kLandTable[0];
  std::size_t i = 0;
  while (i < size) {
    const std::size_t count = static_cast<std::size_t>(kLandTable[i++]);
    Polyline ring;
    ring.reserve(count);
    // Testing i + 1 keeps a count larger than the rest of the table from reading past its end.
    for (std::size_t p = 0; p < count && i + 1 < size; ++p, i += 2) {
      ring.push_back({kLandTable[i] / 100.0, kLandTable[i + 1] / 100.0});
    }
    rings.push_back(std::move(ring));
  }
  return rings;
}

}  // namespace tuka_tool
