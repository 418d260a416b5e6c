// Fuzzes SingleStar_DFO_DW: for any arguments it ends, leaves box holding the
// window of epochs 0 and 2, and writes two whole candidates. Its own two
// lines must be released (LeakSanitizer watches every input).
#include <cstddef>
#include <cstdint>

#include "DLL_TUKA.h"
#include "fuzz_contract.h"
#include "fuzz_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const SingleStarArguments a = DecodeSingleStar(in);
  SearchBox box = kPoisonedBox;
  FixResult result;
  SingleStar_DFO_DW(&a.s0, &a.s1, &a.s2, &box, a.fdoa01, a.fdoa02, a.freq, &result);
  RequireWindowOf(a.s0, a.s2, box);
  RequireWholeCandidates(result);
  return 0;
}
