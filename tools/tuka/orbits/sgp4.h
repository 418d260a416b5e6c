// SGP4/SDP4 (Spacetrack Report #3, Hoots & Roehrich 1980, as revised by
// Vallado, Crawford, Hujsak & Kelso, AIAA 2006-6753), improved mode, WGS-72:
// near-Earth orbits, and deep space (period of 225 min or more) with lunar
// and solar terms and the one-day and half-day resonances.
#pragma once

#include <string>

#include "orbits/element_set.h"
#include "orbits/sgp4_model.h"

namespace tuka_tool {

// Given an element set, returns the propagator's constants; the status is
// that of the state at epoch (an element set that fails there cannot be
// propagated anywhere).
struct Sgp4Init {
  Sgp4Model model;
  Sgp4Status status = Sgp4Status::kOk;
};
Sgp4Init InitSgp4(const ElementSet& elements);

// The state in TEME (km, km/s) `minutes` after the epoch; on failure the
// status says which and the vectors are zero, never NaN. `cache`, when
// given, carries a deep-space resonance integration from call to call.
TemeState PropagateSgp4(const Sgp4Model& model, double minutes, ResonanceCache* cache = nullptr);

// What a status means, for messages ("the orbit has decayed").
std::string DescribeSgp4Status(Sgp4Status status);

}  // namespace tuka_tool
