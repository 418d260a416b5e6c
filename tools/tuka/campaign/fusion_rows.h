// A campaign as the fusion sees it: one row per measured value, the error
// sources that rows share (a satellite state given to several sets, a
// station used by several), and each row's model.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "campaign/campaign.h"
#include "earth_model.h"

namespace tuka_tool {

// An error source: one satellite state vector or one station position, with
// the deviation of each of its Cartesian components. Sets that give the same
// state vector (bit for bit) or the same station share one source, so that
// its error is the same in all of them.
struct ErrorSource {
  bool station = false;
  SatState state{};            // a station: its Earth-fixed position, velocity 0
  double positionSigma = 0.0;  // m, each component
  double velocitySigma = 0.0;  // m/s, each component (satellites only)
  // The error its ephemeris implies, beside the deviations; a named source
  // correlates it with the other states of that ephemeris (state_error.h).
  StateError error{};
  double instant_s = 0.0;  // s since 2000-01-01T12:00:00Z: the set's instant
};

enum class RowKind { TimeDifference, FrequencyDifference, EpochDoppler };

struct FusionRow {
  RowKind kind = RowKind::TimeDifference;
  int set = 0;    // index in the campaign
  int epoch = 0;  // EpochDoppler: index in the set
  int sat1 = -1;  // sources; EpochDoppler: the epoch's state
  int sat2 = -1;
  int station = -1;
  double freqTarget = 0.0;         // Hz; EpochDoppler: the carrier
  double freqRef = 0.0;            // Hz
  double measured = 0.0;           // m (c (target - ref)) for time, Hz otherwise
  double variance = 0.0;           // of `measured` from the measurement deviations, m^2 or Hz^2
  int bias = -1;                   // EpochDoppler: the set's carrier-offset parameter
  int channelGroup = -1;           // pairs sharing sat1's channel (PairSet::channelGroup)
  double commonVariance = 0.0;     // the covariance with the group's rows of its kind, as variance
  int sharedReference = -1;        // the reference measurement it shares with other rows (refId)
  double referenceVariance = 0.0;  // of that measurement, m^2 or Hz^2 (within `variance`)
  // A reference emitter's row: modelled at its known place, not the unknown's.
  bool atReference = false;
  tuka::EcefPoint reference{};
};

struct FusionProblem {
  std::vector<FusionRow> rows;
  std::vector<ErrorSource> sources;
  std::vector<std::vector<int>> setSources;  // per set, its sources in SetSources' order
  int biasCount = 0;                         // carrier-offset parameters, one per set of epochs
  int sharedReferences = 0;                  // reference measurements named by refId
  double height = 0.0;                       // m above the ellipsoid
};

// The error sources of one set, in a fixed order: sat1, sat2, station; or
// the epochs' states.
std::vector<ErrorSource> SetSources(const MeasurementSet& set);

// Rows in the campaign's order: per pair set its time then its frequency
// difference; per set of epochs every epoch once, with one carrier offset.
// Sources with the same state and kind are one (a shared source keeps the
// first deviations and error given for it), found in one pass.
FusionProblem BuildFusionProblem(const Campaign& campaign);

// The row's model at the emitter p (a reference emitter's row: at its own
// place) with the given sources, without the carrier offset: m or Hz, as
// `measured`.
double RowModel(const FusionRow& row, const std::vector<ErrorSource>& sources,
                const tuka::EcefPoint& p);

// The same with the row's states given: `a` its sat1, `b` its sat2 and
// `station` its station (unused by an epoch's row).
double RowModelOf(const FusionRow& row, const SatState& a, const SatState& b,
                  const SatState& station, const tuka::EcefPoint& p);

// d row / d component k of source s's state (x, y, z in m, vx, vy, vz in
// m/s) by central differences, for the components `needed` marks (0
// elsewhere), with the emitter at p.
std::array<double, 6> RowSlopes(const FusionRow& row, const std::vector<ErrorSource>& sources,
                                int s, const std::array<bool, 6>& needed, const tuka::EcefPoint& p);

// The positions of every satellite state of the problem (no stations).
std::vector<tuka::EcefPoint> SatellitePositions(const FusionProblem& problem);

// The same problem without the rows whose indices `drop` holds (ascending);
// carrier offsets of sets left with no row are removed.
FusionProblem WithoutRows(const FusionProblem& problem, const std::vector<int>& drop);

// "sets[2] tdoa", "sets[0] epoch 4" and the like, for reports.
std::string RowLabel(const Campaign& campaign, const FusionRow& row);

}  // namespace tuka_tool
