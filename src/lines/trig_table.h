// The cosines and sines of the angles a bisection meets, kept for the angles
// met again.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tuka {

// Slots of the table: a power of two.
inline constexpr int TRIG_TABLE_SLOTS_LOG2 = 8;
inline constexpr int TRIG_TABLE_SLOTS = 1 << TRIG_TABLE_SLOTS_LOG2;

// Neighbouring bisections often start from the same bracket and take the
// same first steps: the same midpoints, bit for bit, and so the same angles.
// Every slot holds an angle's bits with its cosine and sine as std::cos and
// std::sin give them (the floating-point environment is fixed while a
// computation runs), so a hit gives the bits a call would. The slot is
// chosen by a hash of the bits; a new angle replaces the one in its slot.
struct TrigTable {
  std::uint64_t angleBits[TRIG_TABLE_SLOTS];
  double cosine[TRIG_TABLE_SLOTS];
  double sine[TRIG_TABLE_SLOTS];
};

// Fills every slot with the angle 0 and its cosine and sine.
inline void ResetTrigTable(TrigTable& table) {
  const double zero = 0.0;
  const double c = std::cos(zero);
  const double s = std::sin(zero);
  std::uint64_t bits;
  std::memcpy(&bits, &zero, sizeof bits);
  for (int i = 0; i < TRIG_TABLE_SLOTS; ++i) {
    table.angleBits[i] = bits;
    table.cosine[i] = c;
    table.sine[i] = s;
  }
}

// std::cos and std::sin of angle_rad, from the table or computed and kept.
inline void CosSinOf(TrigTable& table, double angle_rad, double& cosine, double& sine) {
  std::uint64_t bits;
  std::memcpy(&bits, &angle_rad, sizeof bits);
  const unsigned slot =
      static_cast<unsigned>((bits * 0x9E3779B97F4A7C15ull) >> (64 - TRIG_TABLE_SLOTS_LOG2));
  if (table.angleBits[slot] == bits) {
    cosine = table.cosine[slot];
    sine = table.sine[slot];
    return;
  }
  cosine = std::cos(angle_rad);
  sine = std::sin(angle_rad);
  table.angleBits[slot] = bits;
  table.cosine[slot] = cosine;
  table.sine[slot] = sine;
}

}  // namespace tuka
