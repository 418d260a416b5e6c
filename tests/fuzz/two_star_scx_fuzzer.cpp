// Fuzzes TwoStar_SCX: for any arguments it ends, writes the window of sat1
// and sat2, and hands over a valid line of at most 601 samples.
#include <cstddef>
#include <cstdint>

#include "DLL_TUKA.h"
#include "fuzz_contract.h"
#include "fuzz_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const TwoStarArguments a = DecodeTwoStar(in);
  SearchBox box = kPoisonedBox;
  LinePoint* points = nullptr;
  std::int32_t count = kUnwrittenCount;
  TwoStar_SCX(&a.sat1, &a.sat2, &a.station, &box, a.tdoaTarget, a.tdoaRef, &points, &count);
  RequireWindowOf(a.sat1, a.sat2, box);
  RequireValidLine(box, points, count, 601, 0.1);
  return 0;
}
