// A state between the tabulated states of an ephemeris segment, by the
// method and degree the segment names.
#pragma once

#include <optional>
#include <string>

#include "orbits/oem_file.h"

namespace tuka_tool {

struct SegmentState {
  double r_m[3];
  double v_m_s[3];
};

// Whether `seconds` after the segment's first state lies in its usable span
// (to a microsecond).
bool SpanHolds(const OemSegment& segment, double seconds);

// The state at `seconds` after the segment's first state (in its time
// scale): the tabulated one at its epoch; else Lagrange (positions and
// velocities each, degree + 1 states) or Hermite (positions fitted with
// their velocities, the velocity its derivative) over the states around it,
// centred. Nothing, with `why` set, when the instant lies outside the usable
// span or has fewer than half the states it needs on one side.
std::optional<SegmentState> InterpolateSegment(const OemSegment& segment, double seconds,
                                               std::string& why);

}  // namespace tuka_tool
