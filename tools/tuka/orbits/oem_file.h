// Orbit Ephemeris Messages in their keyword = value text form (CCSDS
// 502.0-B): segments of metadata, states and covariances.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "io/utc_instant.h"
#include "orbits/inertial_to_earth_fixed.h"
#include "orbits/time_scale.h"

namespace tuka_tool {

// Epochs are readings of the segment's time scale (split Julian days of
// that scale), lengths in m and times in s (the file's km and km/s
// converted).
struct OemState {
  UtcInstant epoch;
  double r_m[3] = {0, 0, 0};
  double v_m_s[3] = {0, 0, 0};
  bool hasAcceleration = false;
  double a_m_s2[3] = {0, 0, 0};
};

// One covariance block: the lower triangle the file gives, filled out, in
// m^2, m^2/s and m^2/s^2; `frame` is COV_REF_FRAME or the segment's.
struct OemCovariance {
  UtcInstant epoch;
  std::string frame;
  std::array<double, 36> covariance{};
};

enum class Interpolation { kLagrange, kHermite };

struct OemSegment {
  std::string objectName, objectId;
  ReferenceFrame frame = ReferenceFrame::kGcrf;
  std::string frameName;  // as written
  TimeScale timeScale = TimeScale::kUtc;
  UtcInstant start, stop;              // START_TIME, STOP_TIME
  UtcInstant usableStart, usableStop;  // USEABLE_*, or start and stop
  Interpolation interpolation = Interpolation::kLagrange;
  int degree = 5;            // INTERPOLATION_DEGREE; LINEAR is Lagrange of degree 1
  bool degreeGiven = false;  // else 5, or one less than the states when fewer
  std::vector<OemState> states;
  std::vector<double> seconds;  // of each state after the first (SetStateSeconds)
  std::vector<OemCovariance> covariances;
  int metaLine = 0;  // line of its META_START, 1-based
};

// States an interpolation of the segment's kind and degree takes: degree + 1
// for Lagrange; for Hermite, which also fits the velocities, (degree + 1) / 2
// rounded up, at least 2.
int PointsNeeded(const OemSegment& segment);

struct OemFile {
  std::string version;
  std::vector<OemSegment> segments;
};

// Fills segment.seconds from its states' epochs (ParseOem does).
void SetStateSeconds(OemSegment& segment);

// Whether `text` starts (after blank and comment lines) as an OEM does.
bool LooksLikeOem(const std::string& text);

// Given the text of a file and its name for messages, returns its segments.
// Throws InputError "SOURCE:LINE: KEY: ..." for a missing or malformed
// keyword, a centre other than the Earth, a frame or time scale not handled,
// states out of order or outside the segment's span, a covariance that is
// not 21 numbers, or a segment with too few states for its interpolation.
OemFile ParseOem(const std::string& text, const std::string& source);

// An OEM epoch, "YYYY-MM-DDThh:mm:ss[.f]" or "YYYY-DDDThh:mm:ss[.f]", a
// trailing "Z" allowed, as a split Julian day; nothing when malformed.
std::optional<UtcInstant> ParseOemEpoch(const std::string& text);

}  // namespace tuka_tool
