// The band that the common signal of two recordings occupies, from their
// cross-spectrum: outside it there is only noise, whose products would
// otherwise blur the delay (the delay weighs frequencies by their square).
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace tuka_tool {

// `aligned` is the cross-spectrum turned to zero phase at the peak, in FFT
// bin order: the mean of its real part is the common signal's spectrum, its
// imaginary part is noise alone (whose spread gives each block's noise).
// Returns a mask of the bins kept: the run of blocks around the strongest
// whose level exceeds 0.3 of it, widened by one block on each side. The
// blocks start at 1/64 of the bins and are made finer around the run (by 8
// each time) while the run is narrow in them and its strongest block still
// stands out of its noise, so that a narrow signal at a high sample rate
// keeps only its own band. All bins when the run would cover nearly
// everything.
std::vector<char> OccupiedBins(const std::vector<std::complex<double>>& aligned);

}  // namespace tuka_tool
