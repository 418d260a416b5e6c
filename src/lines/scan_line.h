// The latitude sweep of a line trace.
#pragma once

#include "DLL_TUKA.h"
#include "find_longitude_crossings.h"
#include "point_list.h"

namespace tuka {

// The sample for one scanned latitude, or false when the latitude has no
// crossing to report.
//
// A crossing at exactly -1 degree cannot be told from an empty slot. Alone it
// is dropped with the sample. Followed by a second crossing it would give a
// sample whose lon1 reads as "none" while lon2 holds a longitude, which no
// reader of a LinePoint expects; the second crossing then moves up to lon1.
inline bool MakeLinePoint(double lat, const double crossings[2], LinePoint& sample) {
  if (crossings[0] == NO_CROSSING && crossings[1] == NO_CROSSING) {
    return false;
  }
  sample.lat = lat;
  if (crossings[0] == NO_CROSSING) {
    sample.lon1 = crossings[1];
    sample.lon2 = NO_CROSSING;
  } else {
    sample.lon1 = crossings[0];
    sample.lon2 = crossings[1];
  }
  return true;
}

// Sweeps `window` from latMin upward in steps of latStep, as a running sum,
// while the latitude is at most latMax, and collects one sample for each
// latitude with a crossing, in scan order. Finite bounds always end, since
// the latitude grows by latStep each step. A window with NaN latitude bounds
// scans nothing: a sweep at a NaN latitude could only find NaN residuals (the
// candidate point is NaN), so skipping it changes no trace, and no sample
// can carry a NaN latitude. Throws std::bad_alloc when the list cannot be had
// or grown.
template <class Residual>
PointList ScanLine(const Residual& residual, const SearchBox& window, double latStep,
                   double lonStep) {
  PointList samples = CreatePointList();
  if (!(window.latMin <= window.latMax)) {
    return samples;
  }
  double lat = window.latMin;
  do {
    double crossings[2];
    FindLongitudeCrossings(residual, window.lonMin, window.lonMax, lat, lonStep, crossings);
    LinePoint sample;
    if (MakeLinePoint(lat, crossings, sample)) {
      samples.push_back(sample);
    }
    lat = lat + latStep;
  } while (lat <= window.latMax);
  return samples;
}

}  // namespace tuka
