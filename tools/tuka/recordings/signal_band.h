// The band that the common signal of two recordings occupies, from their
// cross-spectrum: outside it there is only noise, whose products would
// otherwise blur the delay (the delay weighs frequencies by their square).
#pragma once

#include <cstddef>
#include <vector>

namespace tuka_tool {

// `aligned` is the real part of the cross-spectrum turned to zero phase at
// the peak (its mean is the signal's spectrum; noise averages out), in FFT
// bin order. Returns a mask of the bins kept: the run of blocks (1/64 of the
// bins each, circularly) around the strongest block whose smoothed level
// exceeds 0.3 of it, widened by one block on each side. All bins when the
// run would cover nearly everything.
std::vector<char> OccupiedBins(const std::vector<double>& aligned);

}  // namespace tuka_tool
