// Residual records for the line scan tests: any function of (lon, lat),
// optionally logging where it is evaluated, and a constant; and the two
// crossing slots of one latitude.
#pragma once

#include <functional>
#include <vector>

// A residual given by any function of (lon, lat). When `log` is set, every
// evaluated longitude is appended to it in evaluation order, which shows the
// grid and the bisection midpoints that the search visits.
struct Probe {
  std::function<double(double, double)> f;
  std::vector<double>* log = nullptr;
};

inline double EvaluateResidual(const Probe& probe, double lon, double lat) {
  if (probe.log != nullptr) {
    probe.log->push_back(lon);
  }
  return probe.f(lon, lat);
}

// A residual that is the same value everywhere.
struct Constant {
  double value;
};

inline double EvaluateResidual(const Constant& residual, double, double) { return residual.value; }

// The two crossing slots of a latitude, as the search fills them.
struct Crossings {
  double first;
  double second;
};
