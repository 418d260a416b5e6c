/*
 * Judges a candidate by working out its figures first and then recording the first test that
 * fails. The window and view flags are set, MeasureCrossing adds the line distances, angle and
 * condition number, and a chain of tests picks the reason. A rejected candidate therefore still
 * carries its figures, unless its position is not finite, when the function returns before any
 * geometry. An empty reason means a pass, so every failing branch must write some text.
 */
#include "fix/candidate_check.h"

#include <cmath>

#include "fix/scenario_windows.h"
#include "fix/visible_region.h"
#include "fix/window_contains.h"
#include "geodetic_conversion.h"
#include "io/format_text.h"
#include "model/fix_model.h"
#include "model/local_frame.h"
#include "model/measurement_fit.h"
#include "scenario/scenario_satellites.h"
#include "vector3.h"

namespace tuka_tool {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct SurfaceRow {
  double east, north;
};

// Drops the vertical part of an Earth-fixed gradient, leaving the row's change per metre east and
// north.
SurfaceRow OnSurface(const LocalFrame& frame, const tuka::EcefPoint& gradient) {
  return {tuka::Dot(gradient, frame.east), tuka::Dot(gradient, frame.north)};
}

double Length(const SurfaceRow& r) { return std::hypot(r.east, r.north); }

// The crossing's figures: distances to the lines, their angle, and the
// condition number of [u1; u2] for the unit rows u1, u2, whose singular
// values are sqrt(1 +- |cos angle|).
void MeasureCrossing(const Scenario& scenario, const GeoPoint& candidate, CandidateCheck& check) {
  const LocalFrame frame = LocalFrameAt(candidate);
  const tuka::MeasurementRows rows = FixRowsAt(scenario, frame.origin);
  const SurfaceRow first = OnSurface(frame, rows.gradient1);
  const SurfaceRow second = OnSurface(frame, rows.gradient2);
  const MeasurementMisfit misfit = MisfitAt(scenario, candidate);
  // Misfit over slope is the first-order distance to the line: a misfit of 6 with a slope of 2 per
  // metre is 3 m. A zero slope gives infinity or NaN, and both fail the distance test later.
  check.lineDistance_m = {std::fabs(misfit.first) / Length(first),
                          std::fabs(misfit.second) / Length(second)};
  // The absolute value ignores the direction of each line, which keeps the angle within 0 to 90
  // degrees.
  const double cosine = std::fabs(first.east * second.east + first.north * second.north) /
                        (Length(first) * Length(second));
  // Rounding can lift the cosine of parallel lines just above 1, where acos would return NaN.
  const double clamped = std::fmin(cosine, 1.0);
  check.crossingAngle_deg = std::acos(clamped) / kDegree;
  // At 60 degrees the cosine is 0.5 and the result sqrt(3), about 1.73; parallel lines give
  // infinity.
  check.conditionNumber = std::sqrt((1.0 + clamped) / (1.0 - clamped));
}

// Returns the name of the first satellite that does not see the candidate, or an empty string when
// none is hidden. The positions must be in the order SatelliteName counts in.
std::string HiddenFrom(const Scenario& scenario, const GeoPoint& candidate) {
  const std::vector<tuka::EcefPoint> positions = ObservingPositions(scenario);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    if (!SeesAboveHorizon(positions[k], candidate)) {
      return SatelliteName(scenario.setup, static_cast<int>(k));
    }
  }
  return {};
}

}  // namespace

CandidateCheck CheckCandidate(const Scenario& scenario, const std::string& name,
                              const GeoPoint& candidate, double height_m,
                              const std::vector<SearchBox>& windows,
                              const std::array<std::string, 2>& lineLabels) {
  CandidateCheck check;
  check.name = name;
  check.position = candidate;
  check.heightOffset_m = candidate.height - height_m;
  if (!(std::isfinite(candidate.lon) && std::isfinite(candidate.lat) &&
        std::isfinite(candidate.height))) {
    check.reason = "not a number: the refinement diverged";
    return check;
  }
  // Starts true and can only be cleared, so an empty list of windows counts as inside.
  check.inWindow = true;
  for (const SearchBox& box : windows) {
    check.inWindow = check.inWindow && WindowContains(box, candidate, WINDOW_TOLERANCE_DEG);
  }
  const std::string hidden = HiddenFrom(scenario, candidate);
  check.inView = hidden.empty();
  MeasureCrossing(scenario, candidate, check);
  // The tolerance tests are written as a negated "within", so that a NaN figure is rejected; a
  // plain "greater than" would let it pass.
  if (!(std::fabs(check.heightOffset_m) <= CANDIDATE_HEIGHT_TOLERANCE_M)) {
    check.reason = Format(
        "off the surface: %.0f m from the height %.0f m (the refinement left "
        "the surface, the lines do not meet where it started)",
        check.heightOffset_m, height_m);
  } else if (!check.inWindow) {
    check.reason = "outside the window scanned";
  } else if (!check.inView) {
    check.reason = "where " + hidden + " is below the horizon";
  } else if (!(check.lineDistance_m[0] <= CANDIDATE_LINE_TOLERANCE_M &&
               check.lineDistance_m[1] <= CANDIDATE_LINE_TOLERANCE_M)) {
    // The first line is named whenever it is out of tolerance, even if the second is too.
    const int far = check.lineDistance_m[0] <= CANDIDATE_LINE_TOLERANCE_M ? 1 : 0;
    check.reason =
        Format("the lines do not cross here: %.0f m from the ", check.lineDistance_m[far]) +
        lineLabels[far] + " line";
  } else if (!(check.crossingAngle_deg >= MIN_CROSSING_ANGLE_DEG)) {
    check.reason = Format("the lines graze: %.3f deg apart (condition number %.0f)",
                          check.crossingAngle_deg, check.conditionNumber);
  }
  return check;
}

}  // namespace tuka_tool
