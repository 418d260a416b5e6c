// The arguments of the exports, decoded from a fuzzer's bytes: a realistic
// scenario first, then every double argument passed through
// FuzzInput::Argument, in parameter order.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "DLL_TUKA.h"
#include "circular_orbit.h"
#include "fix_scenarios.h"
#include "fuzz_input.h"
#include "geodetic_conversion.h"

struct TwoStarArguments {
  SatState sat1;
  SatState sat2;
  GeoPoint station;
  double tdoaTarget;
  double fdoaTarget;
  double tdoaRef;
  double fdoaRef;
  double freqTarget;
  double freqRef;
};

struct SingleStarArguments {
  SatState s0;
  SatState s1;
  SatState s2;
  double fdoa01;
  double fdoa02;
  double freq;
};

// A point within 25 degrees of the middle of two sub-satellite points, where
// a line of the window can pass.
inline GeoPoint PointInView(FuzzInput& in, const SatState& a, const SatState& b, double height) {
  const GeoPoint pa = tuka::SubSatellitePoint(a);
  const GeoPoint pb = tuka::SubSatellitePoint(b);
  const double lon = (pa.lon + pb.lon) * 0.5 + in.InRange(-25.0, 25.0);
  const double lat = std::clamp((pa.lat + pb.lat) * 0.5 + in.InRange(-25.0, 25.0), -89.0, 89.0);
  return GeoPoint{lon, lat, height};
}

inline CircularOrbit LowOrbit(FuzzInput& in) {
  return CircularOrbit{tuka::EARTH_A + in.InRange(400e3, 2000e3), in.InRange(0.0, 180.0),
                       in.InRange(-180.0, 180.0), in.InRange(-180.0, 180.0)};
}

inline void PassArguments(FuzzInput& in, SatState& s) {
  for (double* field : {&s.x, &s.y, &s.z, &s.vx, &s.vy, &s.vz}) {
    *field = in.Argument(*field);
  }
}

inline void PassArguments(FuzzInput& in, GeoPoint& p) {
  for (double* field : {&p.lon, &p.lat, &p.height}) {
    *field = in.Argument(*field);
  }
}

// Two drifting geostationary satellites up to 12 degrees apart, or two low
// satellites on neighbouring orbits; a station and an emitter in view; the
// emitter's measurements computed with the library's own models.
inline TwoStarArguments DecodeTwoStar(FuzzInput& in) {
  TwoStarScenario s;
  if (in.Byte() % 2 == 0) {
    const double lon1 = in.InRange(-180.0, 180.0);
    const double lon2 = lon1 + in.InRange(-12.0, 12.0);
    s.sat1 =
        SatelliteAbove(lon1, in.InRange(-3.0, 3.0), kGeostationaryHeight, in.InRange(-10.0, 10.0),
                       in.InRange(-10.0, 10.0), in.InRange(-10.0, 10.0));
    s.sat2 =
        SatelliteAbove(lon2, in.InRange(-3.0, 3.0), kGeostationaryHeight, in.InRange(-10.0, 10.0),
                       in.InRange(-10.0, 10.0), in.InRange(-10.0, 10.0));
  } else {
    const CircularOrbit first = LowOrbit(in);
    CircularOrbit second = first;
    second.radius = first.radius + in.InRange(-100e3, 100e3);
    second.nodeLonDeg = first.nodeLonDeg + in.InRange(-10.0, 10.0);
    second.latitudeArgDeg = first.latitudeArgDeg + in.InRange(-15.0, 15.0);
    s.sat1 = OrbitState(first, 0.0);
    s.sat2 = OrbitState(second, 0.0);
  }
  s.station = PointInView(in, s.sat1, s.sat2, in.InRange(0.0, 3000.0));
  s.freqTarget = in.InRange(1e8, 2e10);
  s.freqRef = s.freqTarget * (1.0 + in.InRange(-0.05, 0.05));
  s.tdoaRef = in.InRange(-0.03, 0.03);
  s.fdoaRef = in.InRange(-1000.0, 1000.0);
  const TwoStarMeasurements m = MeasureTwoStar(s, PointInView(in, s.sat1, s.sat2, 0.0));

  TwoStarArguments a{s.sat1,    s.sat2,    s.station,    m.tdoaTarget, m.fdoaTarget,
                     s.tdoaRef, s.fdoaRef, s.freqTarget, s.freqRef};
  PassArguments(in, a.sat1);
  PassArguments(in, a.sat2);
  PassArguments(in, a.station);
  for (double* field :
       {&a.tdoaTarget, &a.fdoaTarget, &a.tdoaRef, &a.fdoaRef, &a.freqTarget, &a.freqRef}) {
    *field = in.Argument(*field);
  }
  return a;
}

// One satellite on a low orbit seen at three epochs up to five minutes apart,
// or on a geostationary-radius orbit seen up to an hour apart; an emitter in
// view of the first and last epochs; its measurements from the models.
inline SingleStarArguments DecodeSingleStar(FuzzInput& in) {
  CircularOrbit orbit;
  double maxGap;
  if (in.Byte() % 2 == 0) {
    orbit = LowOrbit(in);
    maxGap = 300.0;
  } else {
    orbit = CircularOrbit{tuka::EARTH_A + kGeostationaryHeight, in.InRange(0.0, 10.0),
                          in.InRange(-180.0, 180.0), in.InRange(-180.0, 180.0)};
    maxGap = 3600.0;
  }
  const double t1 = in.InRange(10.0, maxGap);
  const double t2 = t1 + in.InRange(10.0, maxGap);
  SingleStarScenario s{OrbitState(orbit, 0.0), OrbitState(orbit, t1), OrbitState(orbit, t2),
                       in.InRange(1e8, 1.2e10)};
  const SingleStarMeasurements m = MeasureSingleStar(s, PointInView(in, s.s0, s.s2, 0.0));

  SingleStarArguments a{s.s0, s.s1, s.s2, m.fdoa01, m.fdoa02, s.freq};
  PassArguments(in, a.s0);
  PassArguments(in, a.s1);
  PassArguments(in, a.s2);
  for (double* field : {&a.fdoa01, &a.fdoa02, &a.freq}) {
    *field = in.Argument(*field);
  }
  return a;
}
