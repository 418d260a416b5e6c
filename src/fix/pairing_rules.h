// Which longitude pairings each coarse intersection admits.
#pragma once

#include "DLL_TUKA.h"
#include "closest_pair_search.h"
#include "coarse_intersection.h"

namespace tuka {

// The first search: every pairing whose longitudes both exist.
struct AdmitsEveryPairing {
  bool operator()(Pairing pairing, const LinePoint& a, const LinePoint& b) const {
    switch (pairing) {
      case Pairing::Lon1Lon1:
        return true;
      case Pairing::Lon2Lon1:
        return HasSecondCrossing(a);
      case Pairing::Lon2Lon2:
        return HasSecondCrossing(a) && HasSecondCrossing(b);
      case Pairing::Lon1Lon2:
        return HasSecondCrossing(b);
    }
    return false;
  }
};

// The second search: pairings 1 and 3 need both points outside the exclusion
// window; pairings 2 and 4 test only the point that carries the second
// crossing, so a line-A point inside the window can still win through
// pairing 4.
struct AdmitsPairingOutside {
  double centreLon;
  double centreLat;

  bool Outside(double lat, double lon) const {
    return !InsideExclusionWindow(centreLon, centreLat, lat, lon);
  }

  bool operator()(Pairing pairing, const LinePoint& a, const LinePoint& b) const {
    const bool aSecondOutside = HasSecondCrossing(a) && Outside(a.lat, a.lon2);
    const bool bSecondOutside = HasSecondCrossing(b) && Outside(b.lat, b.lon2);
    switch (pairing) {
      case Pairing::Lon1Lon1:
        return Outside(a.lat, a.lon1) && Outside(b.lat, b.lon1);
      case Pairing::Lon2Lon1:
        return aSecondOutside;
      case Pairing::Lon2Lon2:
        return aSecondOutside && bSecondOutside;
      case Pairing::Lon1Lon2:
        return bSecondOutside;
    }
    return false;
  }
};

}  // namespace tuka
