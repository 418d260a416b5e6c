// Which second satellite? Given the satellite that carries the emitter's
// signal, a catalogue of element sets, the region where the emitter is
// suspected and the reference stations at hand, every other satellite of
// the catalogue is scored as the second of a two-satellite fix by its
// predicted (first-order) CEP95 over the region, with the stations that see
// both satellites and so can calibrate the pair.
#pragma once

#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "orbits/element_set.h"
#include "orbits/teme_to_earth_fixed.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// The most region points a study takes: a 1-degree grid over a quarter of
// the Earth, far finer than the predicted errors vary.
inline constexpr std::size_t MAX_PAIR_STUDY_POINTS = 100000;

struct PairStudy {
  std::string source;  // the catalogue file, for messages
  std::vector<ElementSet> catalogue;
  std::string target;  // name or catalogue number of the satellite carrying the signal
  UtcInstant at;
  EarthOrientation orientation;
  SearchBox region{};              // degrees: the suspected emitter's box
  double stepDeg = 1.0;            // between the region's grid points, both ways
  std::vector<GeoPoint> stations;  // reference stations (lon, lat degrees; height m)
  double freqTarget = 0.0;         // Hz
  double freqRef = 0.0;            // Hz
  NoiseSettings noise;             // tdoa, fdoa, tdoaRef, fdoaRef, position, velocity
};

struct PairCandidate {
  std::string name;
  long catalogueNumber = 0;
  SatState state{};
  double subSatelliteLon = 0.0;  // degrees
  double separationDeg = 0.0;    // angle between the two satellites seen from the Earth's centre
  std::vector<int> stationsSeeingBoth;  // indices into PairStudy::stations
  int station = 0;                      // the station the figures are for: the best that sees both
  bool calibrated = false;              // a station sees both satellites
  std::size_t pointsSeen = 0;           // region points both satellites see above the horizon
  double coverage = 0.0;                // their share of the region's points
  // Predicted CEP95 over the points seen (m); infinite where the geometry
  // gives none (the lines run together) or no point is seen.
  double cep95Median = 0.0;  // the median (the mean of the middle two for an even count)
  double cep95Min = 0.0;
  double cep95Max = 0.0;
  std::string warning;  // why the state may be far off (elements far from their epoch)
};

struct SkippedCandidate {
  std::string name;
  long catalogueNumber = 0;
  std::string why;
};

struct PairRanking {
  std::string targetName;
  long targetCatalogueNumber = 0;
  SatState targetState{};
  double targetSubSatelliteLon = 0.0;
  std::string targetWarning;  // as PairCandidate::warning
  std::size_t points = 0;     // of the region's grid
  // Calibrated pairs first, then those no station can calibrate; each by
  // cep95Median, then catalogue number.
  std::vector<PairCandidate> ranked;
  std::vector<SkippedCandidate> skipped;  // elements that fail at the instant
};

// The region's grid: latitudes latMin, latMin + step, ... up to latMax, and
// the same for longitudes. Throws InputError naming `source` for a box that
// is empty, reversed or off the Earth, a step that is not positive, or more
// than MAX_PAIR_STUDY_POINTS points.
std::vector<GeoPoint> RegionGrid(const SearchBox& region, double stepDeg,
                                 const std::string& source);

// Throws InputError naming the source: no such target, the target's
// elements failing at the instant, no station, a carrier that is not
// positive.
PairRanking RankPairs(const PairStudy& study);

}  // namespace tuka_tool
