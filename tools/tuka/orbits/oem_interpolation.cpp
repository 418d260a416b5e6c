#include "orbits/oem_interpolation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tuka_tool {
namespace {

SegmentState Lagrange(const OemSegment& segment, std::size_t first, int count, double x,
                      const std::vector<double>& times) {
  SegmentState out{{0, 0, 0}, {0, 0, 0}};
  for (int j = 0; j < count; ++j) {
    double w = 1.0;
    const double xj = times[first + j];
    for (int m = 0; m < count; ++m)
      if (m != j) w *= (x - times[first + m]) / (xj - times[first + m]);
    const OemState& s = segment.states[first + j];
    for (int k = 0; k < 3; ++k) {
      out.r_m[k] += w * s.r_m[k];
      out.v_m_s[k] += w * s.v_m_s[k];
    }
  }
  return out;
}

// Newton's divided differences on doubled nodes: value and derivative of
// the polynomial of degree 2 count - 1 through the positions and velocities.
SegmentState Hermite(const OemSegment& segment, std::size_t first, int count, double x,
                     const std::vector<double>& times) {
  SegmentState out{};
  const int n = 2 * count;
  std::vector<double> z(n), q(n);
  for (int k = 0; k < 3; ++k) {
    for (int j = 0; j < count; ++j) {
      z[2 * j] = z[2 * j + 1] = times[first + j];
      q[2 * j] = q[2 * j + 1] = segment.states[first + j].r_m[k];
    }
    // Coefficients in place: column by column, bottom up.
    std::vector<double> c = q;
    for (int level = 1; level < n; ++level) {
      for (int i = n - 1; i >= level; --i) {
        const double dz = z[i] - z[i - level];
        c[i] = dz == 0.0 ? segment.states[first + i / 2].v_m_s[k] : (c[i] - c[i - 1]) / dz;
      }
    }
    // Horner's rule for the value and its derivative.
    double value = c[n - 1], slope = 0.0;
    for (int i = n - 2; i >= 0; --i) {
      slope = slope * (x - z[i]) + value;
      value = value * (x - z[i]) + c[i];
    }
    out.r_m[k] = value;
    out.v_m_s[k] = slope;
  }
  return out;
}

}  // namespace

bool SpanHolds(const OemSegment& segment, double seconds) {
  const UtcInstant& origin = segment.states.front().epoch;
  // A microsecond of slack for epochs written to the microsecond.
  return seconds >= SecondsBetween(origin, segment.usableStart) - 1e-6 &&
         seconds <= SecondsBetween(origin, segment.usableStop) + 1e-6;
}

std::optional<SegmentState> InterpolateSegment(const OemSegment& segment, double seconds,
                                               std::string& why) {
  if (!SpanHolds(segment, seconds)) {
    // The span as the file writes it: readings of its own time scale.
    const auto reading = [&](const UtcInstant& t) {
      std::string text = FormatUtcInstant(t);
      text.pop_back();
      return text + " " + TimeScaleName(segment.timeScale);
    };
    why = "outside the segment's usable span " + reading(segment.usableStart) + " to " +
          reading(segment.usableStop);
    return std::nullopt;
  }
  const std::vector<double>& times = segment.seconds;
  const std::size_t after = static_cast<std::size_t>(
      std::upper_bound(times.begin(), times.end(), seconds) - times.begin());
  // On a tabulated epoch: that state as written.
  for (std::size_t i : {after - 1, after}) {
    if (i < times.size() && std::fabs(times[i] - seconds) <= 1e-6) {
      const OemState& s = segment.states[i];
      return SegmentState{{s.r_m[0], s.r_m[1], s.r_m[2]}, {s.v_m_s[0], s.v_m_s[1], s.v_m_s[2]}};
    }
  }
  const int count = PointsNeeded(segment);
  const std::size_t before = after;  // states at or before the instant
  const std::size_t half = static_cast<std::size_t>(count / 2);
  if (before < half || times.size() - before < half) {
    why = "too near the " + std::string(before < half ? "start" : "end") +
          " of its segment for interpolation of degree " + std::to_string(segment.degree) + " (" +
          std::to_string(count) + " states, half on each side)";
    return std::nullopt;
  }
  // Centred: half before and half after, the odd one before when there
  // is room.
  const std::size_t lead = static_cast<std::size_t>((count + 1) / 2);
  const std::size_t window =
      std::min(before >= lead ? before - lead : 0, times.size() - static_cast<std::size_t>(count));
  return segment.interpolation == Interpolation::kHermite
             ? Hermite(segment, window, count, seconds, times)
             : Lagrange(segment, window, count, seconds, times);
}

}  // namespace tuka_tool
