// A campaign: many measurement sets of one emitter, taken over hours or days
// with different satellites, stations and epochs, to be fused into one fix.
// The file format is described in docs/campaign-format.md.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "orbits/state_error.h"
#include "orbits/teme_to_earth_fixed.h"
#include "scenario/frequency_plan.h"

namespace tuka_tool {

// One measured difference and its standard deviations: the emitter's and the
// station's (the reference measurement that calibrates it).
struct CalibratedDifference {
  double target = 0.0;    // s or Hz
  double ref = 0.0;       // s or Hz
  double sigma = 0.0;     // s or Hz, of `target`
  double sigmaRef = 0.0;  // s or Hz, of `ref`
  bool measured = false;  // target and ref given (a simulation fills them)
  // Names one reference measurement that serves several sets: its error is
  // one draw for all of them. Empty: the set's own.
  std::string refId;
};

// The part of every difference's standard deviations that the common
// satellite's channel contributes (s for time, Hz for frequency).
struct CommonChannel {
  double tdoaSigma = 0.0;
  double tdoaSigmaRef = 0.0;
  double fdoaSigma = 0.0;
  double fdoaSigmaRef = 0.0;
};

// How far the given ephemerides and station may be off: standard deviations
// of each Cartesian component. 0 means exact.
struct SetDeviations {
  double position = 0.0;  // m, each satellite position component
  double velocity = 0.0;  // m/s, each satellite velocity component
  double station = 0.0;   // m, each Earth-fixed component of the station position
};

// A state vector's error as the file gives it beside the state: states
// naming one `source` are one ephemeris and share one error, correlated by
// exp(-|dt| / correlationTime_s) between their instants.
struct GivenEphemeris {
  std::string source;
  double position = 0.0;  // m, each Earth-fixed component; 0 when given by axes
  // m, by the axes of the inertial motion (radial, along-track, cross-track)
  double radial = 0.0, alongTrack = 0.0, crossTrack = 0.0;
  double velocity = 0.0;  // m/s, each Earth-fixed component, beside what the axes imply
  double correlationTime_s = std::numeric_limits<double>::infinity();
  bool byAxes = false;
};

// Two satellites and a reference station, with a time difference, a
// frequency difference or both.
struct PairSet {
  SatState sat1{};
  SatState sat2{};
  GeoPoint refStation{};
  double freqTarget = 0.0;  // Hz
  double freqRef = 0.0;     // Hz
  std::optional<CalibratedDifference> tdoa;
  std::optional<CalibratedDifference> fdoa;
  // The errors their sources imply, beside the set's deviations.
  StateError sat1Error{};
  StateError sat2Error{};
  // Pairs measured against one common sat1 at one instant (a "pairs" set)
  // share that satellite's channel: their sets carry one group number (-1:
  // a set of its own), and each difference holds the channel's part of its
  // deviations, correlating the group's differences of one kind.
  int channelGroup = -1;
  CommonChannel common{};
  // Given with a state vector, to write it back as read.
  std::optional<GivenEphemeris> sat1Given, sat2Given;
};

// One satellite epoch: its state and the frequency measured then. A state
// given by elements in the file is propagated to the record's own "at".
struct Epoch {
  SatState state{};
  // Hz: freq * (range rate) / c plus a constant shared by the set's epochs
  // (an unknown carrier offset, estimated by the fusion); the difference of
  // two epochs' values is the frequency difference SingleStar_PCX takes.
  double doppler = 0.0;
  double sigma = 0.0;  // Hz, of `doppler`
  bool measured = false;
  StateError stateError{};              // the error its source implies, beside the set's deviations
  std::optional<GivenEphemeris> given;  // given with a state vector, to write it back
};

// One satellite at N >= 3 epochs.
struct EpochSet {
  double freq = 0.0;  // Hz, the carrier
  std::vector<Epoch> epochs;
};

enum class SetKind { Pair, Epochs };

struct MeasurementSet {
  std::string name;     // for reports; "set 3" when not given
  std::string instant;  // as given (ISO 8601 UTC), for reports
  SetKind kind = SetKind::Pair;
  PairSet pair;     // kind Pair
  EpochSet epochs;  // kind Epochs
  SetDeviations deviations;
  FrequencyPlan frequencyPlan;  // kind Pair: "frequencyPlan", as in scenario files; empty: none
  int reference = -1;  // the reference emitter it measures (Campaign::references), -1 the unknown
};

// An emitter at a known place, measured through the same satellites as the
// unknown one: its sets tell the fusion how far the satellites' states are off.
struct ReferenceEmitter {
  std::string name;
  GeoPoint position{};  // height above the ellipsoid
};

// The emitter heights a campaign may give, m above the ellipsoid: the bounds
// of `--height`.
inline constexpr double MIN_EMITTER_HEIGHT_M = -1.0e4;
inline constexpr double MAX_EMITTER_HEIGHT_M = 1.0e5;

struct Campaign {
  std::string name;
  double height = 0.0;  // m above the ellipsoid (not above the sea) of the emitter
  std::vector<MeasurementSet> sets;
  std::vector<ReferenceEmitter> references;
  std::optional<GeoPoint> truth;
  std::optional<std::uint64_t> noiseSeed;  // present: simulate draws noise
  // Given: inertial state vectors and element sets turn Earth-fixed with it.
  std::optional<EarthOrientation> earthOrientation;
  std::vector<std::string> warnings;    // e.g. elements far from their epoch
  std::vector<std::string> inputFiles;  // the files its satellites were read from
};

}  // namespace tuka_tool
