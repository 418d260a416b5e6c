// The three line traces as the exports run them, in a window of the caller's
// choice: each enters the default floating-point environment, writes the
// window to `box`, traces, and hands the samples over as a line export does.
// The line exports are these at SPECIFIED_SCAN_WINDOW.
#pragma once

#include <cstdint>
#include <memory>

#include "DLL_TUKA.h"
#include "scan_window.h"

namespace tuka {

// TwoStar_SCX's line: the calibrated time difference tdoaTarget_s against
// the station's tdoaRef_s.
void TraceTimeDifferenceLine(const SatState& sat1, const SatState& sat2, const GeoPoint& refStation,
                             double tdoaTarget_s, double tdoaRef_s, const ScanWindow& scanWindow,
                             SearchBox& box, LinePoint** points, std::int32_t* count);

// TwoStar_PCX's line: the calibrated frequency difference fdoaTarget_hz at
// carrier freqTarget_hz against the station's fdoaRef_hz at freqRef_hz.
void TraceFrequencyDifferenceLine(const SatState& sat1, const SatState& sat2,
                                  const GeoPoint& refStation, double fdoaTarget_hz,
                                  double fdoaRef_hz, double freqTarget_hz, double freqRef_hz,
                                  const ScanWindow& scanWindow, SearchBox& box, LinePoint** points,
                                  std::int32_t* count);

// SingleStar_PCX's line: the frequency difference fdoa_hz at carrier
// freq_hz between the satellite's epochs satA and satB.
void TraceEpochPairLine(const SatState& satA, const SatState& satB, double fdoa_hz, double freq_hz,
                        const ScanWindow& scanWindow, SearchBox& box, LinePoint** points,
                        std::int32_t* count);

// What every TraceTimeDifferenceLine of sat1 and sat2 in `window` shares,
// whatever the measurements and the station: give it as ScanWindow::shared
// with that window. nullptr where the window has no wide grid.
std::unique_ptr<const SharedWideScan> ShareTimeDifferenceScan(const SatState& sat1,
                                                              const SatState& sat2,
                                                              const SearchBox& window);

// The same for TraceFrequencyDifferenceLine of sat1 and sat2 at carrier
// freqTarget_hz.
std::unique_ptr<const SharedWideScan> ShareFrequencyDifferenceScan(const SatState& sat1,
                                                                   const SatState& sat2,
                                                                   double freqTarget_hz,
                                                                   const SearchBox& window);

}  // namespace tuka
