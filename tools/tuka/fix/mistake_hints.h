// When no candidate of a fix passes its checks, the common mistakes that
// would explain the data: the fix run again on the inputs as they would be
// without the mistake, and the candidates that then pass.
#pragma once

#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "fix/run_fix.h"
#include "scenario/scenario.h"

namespace tuka_tool {

struct MistakeHint {
  std::string mistake;  // "the frequency differences' signs flipped", ...
  std::string change;   // what to change in the file: "negate fdoaTarget and fdoaRef"
  GeoPoint position{};  // a candidate that then passes (one hint for each)
  std::string name;     // its name, "fix1" or "fix2"
};

// The transponder translations (Hz, uplink minus downlink) tried when a
// carrier lies in a downlink band and the file gives no frequency plan: the
// C band's 2.225 GHz (6 GHz up, 4 GHz down) and the Ku band's usual 1.75,
// 2.3, 2.8 and 3.05 GHz (14.0-14.5 GHz up; 12.25-12.75, 11.7-12.2,
// 11.2-11.7 and 10.95-11.45 GHz down).
std::vector<double> UsualTranslations(double carrier_hz);

// Nothing when `fix` has a candidate and the station's calibration is not
// flagged (fix/reference_calibration.h). Otherwise, for each mistake whose
// correction gives a candidate that passes in the window `fix` scanned and
// leaves no flag on the station's calibration:
//   two satellites: the frequency differences' signs flipped; the two
//     satellites' recordings swapped (every difference negated) or the
//     emitter's and the station's (target and reference exchanged), which
//     give the fix the same calibrated differences; a downlink carrier
//     given for the uplink (each UsualTranslations added);
//   one satellite: the signs flipped; epochs 1 and 2 swapped; a downlink
//     carrier given for the uplink.
std::vector<MistakeHint> MistakeHints(const Scenario& scenario, const FixOutcome& fix);

}  // namespace tuka_tool
