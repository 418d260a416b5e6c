// Fuzzes TwoStar_DTFO_DW: for any arguments it ends, writes the window of
// sat1 and sat2, and writes two whole candidates. Its own two lines must be
// released (LeakSanitizer watches every input).
#include <cstddef>
#include <cstdint>

#include "DLL_TUKA.h"
#include "fuzz_contract.h"
#include "fuzz_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const TwoStarArguments a = DecodeTwoStar(in);
  SearchBox box = kPoisonedBox;
  FixResult result;
  TwoStar_DTFO_DW(&a.sat1, &a.sat2, &a.station, &box, a.tdoaTarget, a.fdoaTarget, a.tdoaRef,
                  a.fdoaRef, a.freqTarget, a.freqRef, &result);
  RequireWindowOf(a.sat1, a.sat2, box);
  RequireWholeCandidates(result);
  return 0;
}
