// `tuka pairs` for Python: the same study and JSON, from the catalogue file.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings.h"
#include "io/read_text_file.h"
#include "io/utc_instant.h"
#include "orbits/tle_file.h"
#include "pairs/pair_report.h"
#include "pairs/pair_study.h"

namespace py = pybind11;

namespace tuka_python {
namespace {

// `noise`: tdoa (s), fdoa (Hz), tdoaRef, fdoaRef, position (m), velocity (m/s).
std::string Pairs(const std::string& catalogue, const std::string& target, const std::string& at,
                  const std::array<double, 4>& region,
                  const std::vector<std::array<double, 3>>& stations, double step_deg,
                  double freq_target, double freq_ref, const std::array<double, 6>& noise,
                  double dut1_s, double xp_arcsec, double yp_arcsec) {
  // The cheap checks on time and sigmas come first, so a bad argument is reported before the
  // catalogue is opened.
  const auto instant = tuka_tool::ParseUtcInstant(at);
  if (!instant)
    throw std::invalid_argument("at: \"" + at + "\" is not an ISO 8601 time with a zone");
  for (double sigma : noise) {
    // Zero is accepted; the negated comparison also refuses NaN.
    if (!(sigma >= 0.0)) throw std::invalid_argument("sigmas: not negative");
  }
  tuka_tool::PairStudy study;
  study.source = catalogue;
  study.target = target;
  study.at = *instant;
  study.orientation = {dut1_s, xp_arcsec, yp_arcsec};
  // The four numbers, like each station's three below, are passed on in the caller's order without
  // a range check here.
  study.region = {region[0], region[1], region[2], region[3]};
  study.stepDeg = step_deg;
  for (const auto& s : stations) study.stations.push_back({s[0], s[1], s[2]});
  study.freqTarget = freq_target;
  study.freqRef = freq_ref;
  // The array is positional, so this order has to match the one the Python side packs: noise[2] is
  // tdoaRef, not position.
  study.noise.tdoa = noise[0];
  study.noise.fdoa = noise[1];
  study.noise.tdoaRef = noise[2];
  study.noise.fdoaRef = noise[3];
  study.noise.position = noise[4];
  study.noise.velocity = noise[5];
  // The arguments are already plain C++ values, so reading and ranking need no GIL.
  py::gil_scoped_release released;
  // Has to precede RankPairs, which is given the study with its catalogue filled in. The path is
  // passed a second time as the name of the source.
  study.catalogue = tuka_tool::ParseElementSets(tuka_tool::ReadTextFile(catalogue), catalogue);
  return tuka_tool::PairsJson(study, tuka_tool::RankPairs(study));
}

}  // namespace

void AddPairs(py::module_& module) {
  using py::arg;
  // The names follow the parameter order of Pairs and carry no defaults, so a Python caller has to
  // supply every one.
  module.def("pairs", &Pairs, arg("catalogue"), arg("target"), arg("at"), arg("region"),
             arg("stations"), arg("step"), arg("freq_target"), arg("freq_ref"), arg("noise"),
             arg("dut1"), arg("xp"), arg("yp"));
}

}  // namespace tuka_python
