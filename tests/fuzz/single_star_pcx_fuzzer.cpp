// Fuzzes SingleStar_PCX on the first two epochs of a decoded single-satellite
// scenario: for any arguments it ends, writes the window of the two epochs,
// and hands over a valid line of at most 201 samples.
#include <cstddef>
#include <cstdint>

#include "DLL_TUKA.h"
#include "fuzz_contract.h"
#include "fuzz_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const SingleStarArguments a = DecodeSingleStar(in);
  SearchBox box = kPoisonedBox;
  LinePoint* points = nullptr;
  std::int32_t count = kUnwrittenCount;
  SingleStar_PCX(&a.s0, &a.s1, &box, a.fdoa01, a.freq, &points, &count);
  RequireWindowOf(a.s0, a.s1, box);
  RequireValidLine(box, points, count, 201, 0.3);
  return 0;
}
