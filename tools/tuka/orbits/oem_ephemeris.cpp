/*
 * Finds the segment that can serve a UTC instant, interpolates it there and carries state and
 * covariance over to Earth-fixed axes. The instant is re-read in each candidate's own time scale
 * as seconds after its first state, the measure that interpolation and the choice of covariance
 * block share. A second pass over the segments runs only when none serves, to word the error. The
 * file must hold a segment and each segment a state, which ParseOem ensures.
 */
#include "orbits/oem_ephemeris.h"

#include <cmath>
#include <functional>
#include <limits>

#include "io/input_error.h"
#include "orbits/oem_interpolation.h"

namespace tuka_tool {
namespace {

using Matrix6 = std::array<double, 36>;

// Returns a c a^T, the covariance c carried through the linear map a, both row-major.
Matrix6 Sandwich(const Matrix6& a, const Matrix6& c) {
  Matrix6 ac{}, out{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) ac[i * 6 + j] += a[i * 6 + k] * c[k * 6 + j];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) out[i * 6 + j] += ac[i * 6 + k] * a[j * 6 + k];
  return out;
}

// diag(Q, Q) for the radial, transverse, normal axes of (r, v) as columns.
Matrix6 RtnToFrame(const SegmentState& s) {
  const double* r = s.r_m;
  const double* v = s.v_m_s;
  // The normal is r x v, and t = h x u completes the right-handed set: r along x and v along y
  // give u = x, t = y, h = z. r and v must be nonzero and not parallel, or a norm is zero.
  double h[3] = {r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
  double u[3] = {r[0], r[1], r[2]};
  const double nr = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  const double nh = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  for (int k = 0; k < 3; ++k) {
    u[k] /= nr;
    h[k] /= nh;
  }
  const double t[3] = {h[1] * u[2] - h[2] * u[1], h[2] * u[0] - h[0] * u[2],
                       h[0] * u[1] - h[1] * u[0]};
  Matrix6 q{};
  for (int b = 0; b < 2; ++b)
    for (int i = 0; i < 3; ++i) {
      // Position (b = 0) and velocity (b = 1) get the same rotation; the blocks between them stay
      // zero, so the turning of the axes adds no term.
      q[(3 * b + i) * 6 + 3 * b + 0] = u[i];
      q[(3 * b + i) * 6 + 3 * b + 1] = t[i];
      q[(3 * b + i) * 6 + 3 * b + 2] = h[i];
    }
  return q;
}

// The covariance block nearest the instant, Earth-fixed.
StateError ErrorAt(const OemSegment& segment, std::size_t index, const std::string& source,
                   double seconds, const SegmentState& state, const UtcInstant& t,
                   const EarthOrientation& orientation, bool& beyond_table,
                   const std::function<std::string()>& where, CelestialCache* cache) {
  StateError error;
  error.source = source + " segment " + std::to_string(index + 1);
  error.at = t;
  error.correlationTime_s = std::numeric_limits<double>::infinity();
  if (segment.covariances.empty()) {
    error.origin = "OEM without covariance";
    return error;
  }
  const UtcInstant& origin = segment.states.front().epoch;
  const OemCovariance* nearest = &segment.covariances.front();
  // Both times count from the first state in the segment's time scale. The strict comparison keeps
  // the block listed first on a tie: of blocks at 0 s and 600 s, an instant at 300 s takes the
  // first.
  for (const OemCovariance& c : segment.covariances) {
    if (std::fabs(SecondsBetween(origin, c.epoch) - seconds) <
        std::fabs(SecondsBetween(origin, nearest->epoch) - seconds))
      nearest = &c;
  }
  Matrix6 covariance = nearest->covariance;
  std::optional<ReferenceFrame> frame = ParseReferenceFrame(nearest->frame);
  if (!frame) {
    if (nearest->frame != "RTN" && nearest->frame != "RSW" && nearest->frame != "RIC")
      throw InputError(where() + ": COV_REF_FRAME \"" + nearest->frame +
                       "\": handled are the segment's frames and RTN (RSW, RIC)");
    // The axes are those of the state at the instant, not at the block's epoch. The result is in
    // the segment's frame, where the step below starts.
    covariance = Sandwich(RtnToFrame(state), covariance);
    frame = segment.frame;
  }
  error.covariance =
      Sandwich(ToEarthFixedJacobian(*frame, t, orientation, beyond_table, cache), covariance);
  error.origin = "OEM covariance";
  return error;
}

}  // namespace

OemPoint OemStateAt(const OemFile& file, const std::string& source, const UtcInstant& t,
                    const EarthOrientation& orientation, CelestialCache* cache) {
  bool beyond_table = false;
  const auto where = [&](const OemSegment& segment) {
    return source + ": " + segment.objectName + " at " + FormatUtcInstant(t);
  };
  // The last segment whose usable span holds the instant and whose states
  // around it suffice; the reasons are written only when none does.
  for (std::size_t k = file.segments.size(); k-- > 0;) {
    const OemSegment& segment = file.segments[k];
    // State epochs are readings of the segment's scale, so the UTC instant is converted before
    // subtracting; for GPS time in 2020 the difference is 18 s.
    const double seconds =
        SecondsBetween(segment.states.front().epoch, ReadingAt(segment.timeScale, t, beyond_table));
    if (!SpanHolds(segment, seconds)) continue;
    std::string reason;
    const std::optional<SegmentState> state = InterpolateSegment(segment, seconds, reason);
    if (!state) continue;
    OemPoint point;
    point.segment = k;
    point.state =
        ToEarthFixed(state->r_m, state->v_m_s, segment.frame, t, orientation, beyond_table, cache);
    point.error = ErrorAt(
        segment, k, source, seconds, *state, t, orientation, beyond_table,
        [&] { return where(segment); }, cache);
    if (beyond_table && segment.frame != ReferenceFrame::kItrf)
      point.warning = where(segment) + ": past the end of validity of the leap-second table " +
                      "(ERFA eraDat): TAI - UTC may lack a leap second announced since";
    return point;
  }
  // Why not: a segment's own reason, that of the one too near its end if
  // any, else the last one's.
  std::string why;
  const OemSegment* named = &file.segments.back();
  for (std::size_t k = file.segments.size(); k-- > 0;) {
    const OemSegment& segment = file.segments[k];
    const double seconds =
        SecondsBetween(segment.states.front().epoch, ReadingAt(segment.timeScale, t, beyond_table));
    std::string reason;
    InterpolateSegment(segment, seconds, reason);
    // The last segment's reason is taken first and only a "too near" one replaces it. The match
    // depends on InterpolateSegment's wording, so change both together.
    if (why.empty() || reason.rfind("too near", 0) == 0) {
      why = "segment " + std::to_string(k + 1) + ": " + reason;
      named = &segment;
    }
  }
  throw InputError(where(*named) + ": " + why +
                   (file.segments.size() > 1 ? " (no segment covers the instant)" : ""));
}

}  // namespace tuka_tool
