// The root-raised-cosine pulse, evaluated at any instant: a band-limited
// pulse whose shifted copies give exact fractional delays.
#pragma once

namespace tuka_tool {

// h(t) for symbol period 1 (t in symbols) and roll-off `rolloff` in (0, 1],
// peak value 1 - rolloff + 4 rolloff / pi at t = 0.
double RootRaisedCosine(double t_symbols, double rolloff);

}  // namespace tuka_tool
