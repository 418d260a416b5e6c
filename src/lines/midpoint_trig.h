// The cosine and sine of the bisection midpoints of a latitude sweep, kept
// for the midpoints met again.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "earth_model.h"

namespace tuka {

// Slots of the table: a power of two.
inline constexpr int MIDPOINT_TRIG_SLOTS_LOG2 = 8;
inline constexpr int MIDPOINT_TRIG_SLOTS = 1 << MIDPOINT_TRIG_SLOTS_LOG2;

// Neighbouring latitudes cross a line at nearby longitudes, so their
// bisections often start in the same grid interval and take the same first
// steps: the same midpoints, bit for bit, with the same arguments
// DEG2RAD * lon. Every slot holds a longitude's bits with the cosine and sine
// of DEG2RAD * lon as std::cos and std::sin give them (the floating-point
// environment is fixed while a trace runs), so a hit gives the bits a call
// would. Slot i is chosen by a hash of the bits; a new longitude replaces
// the one in its slot.
struct MidpointTrig {
  std::uint64_t lonBits[MIDPOINT_TRIG_SLOTS];
  double cosLambda[MIDPOINT_TRIG_SLOTS];
  double sinLambda[MIDPOINT_TRIG_SLOTS];
};

// Fills every slot with longitude 0 and its cosine and sine.
inline void ResetMidpointTrig(MidpointTrig& table) {
  const double lambda = DEG2RAD * 0.0;
  const double c = std::cos(lambda);
  const double s = std::sin(lambda);
  std::uint64_t bits;
  const double zero = 0.0;
  std::memcpy(&bits, &zero, sizeof bits);
  for (int i = 0; i < MIDPOINT_TRIG_SLOTS; ++i) {
    table.lonBits[i] = bits;
    table.cosLambda[i] = c;
    table.sinLambda[i] = s;
  }
}

// std::cos and std::sin of DEG2RAD * lon, from the table or computed and kept.
inline void CosSinOfMidpoint(MidpointTrig& table, double lon, double& cosLambda,
                             double& sinLambda) {
  std::uint64_t bits;
  std::memcpy(&bits, &lon, sizeof bits);
  const unsigned slot =
      static_cast<unsigned>((bits * 0x9E3779B97F4A7C15ull) >> (64 - MIDPOINT_TRIG_SLOTS_LOG2));
  if (table.lonBits[slot] == bits) {
    cosLambda = table.cosLambda[slot];
    sinLambda = table.sinLambda[slot];
    return;
  }
  const double lambda = DEG2RAD * lon;
  cosLambda = std::cos(lambda);
  sinLambda = std::sin(lambda);
  table.lonBits[slot] = bits;
  table.cosLambda[slot] = cosLambda;
  table.sinLambda[slot] = sinLambda;
}

}  // namespace tuka
