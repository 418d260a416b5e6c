// The deep-space parts of SDP4, used by the initialisation and the
// propagation of orbits of 225 min or more.
#pragma once

#include "orbits/sgp4_model.h"

namespace tuka_tool {

// Lunar and solar coefficients and secular rates for the elements at epoch.
LunarSolarTerms InitLunarSolarTerms(const Sgp4Model& model);

// Resonance coefficients; needs the model's secular rates (mdot, argpdot,
// nodedot) and lunar-solar rates already set.
ResonanceTerms InitResonanceTerms(const Sgp4Model& model);

// Adds the lunar-solar secular rates and the resonance (integrated from the
// epoch in steps of 720 min, or from where `cache` stopped) to the mean
// elements at `minutes`; updates `cache` when given.
void ApplyDeepSpaceSecular(const Sgp4Model& model, double minutes, MeanElements& elements,
                           ResonanceCache* cache);

// Adds the lunar-solar periodics at `minutes` to the mean elements (e, i,
// node, argp, m).
void ApplyLunarSolarPeriodics(const LunarSolarTerms& terms, double minutes, MeanElements& elements);

}  // namespace tuka_tool
