/*
 * Groups the predicted CEP95 values of a coverage run into classes on a 1-3-10 ladder, and
 * summarises them by latitude band. The class edges come from the smallest and largest finite
 * value; class lookup, colour and name then all work from that one set of edges, so a map and its
 * legend must share it. Sites without a finite value are left out of the classes and of the table.
 */
#include "runs/coverage_accuracy.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "io/format_text.h"
#include "maps/scale_bar.h"
#include "runs/coverage_report.h"

namespace tuka_tool {
namespace {

// 1, 3, 10, 30, ... m: rung k is 10^(k / 2), rounded to 3 where k is odd.
double Rung(int k) {
  // Rung 3 has decade 10 and gives 30. Rounding down keeps this right below 1 m: rung -1 has
  // decade 0.1 and gives 0.3.
  const double decade = std::pow(10.0, std::floor(k / 2.0));
  return k % 2 == 0 ? decade : 3.0 * decade;
}

int RungBelow(double metres) {
  // The logarithm gives a start one rung low, and the loops settle the exact rung despite
  // rounding. For 200 m the start is rung 3 (30 m), and the first loop moves to rung 4 (100 m),
  // since rung 5 is 300 m.
  int k = static_cast<int>(std::floor(2.0 * std::log10(std::max(metres, 1e-3)))) - 1;
  while (Rung(k + 1) <= metres) ++k;
  while (Rung(k) > metres) --k;
  return k;
}

// Sorted ascending, which the callers rely on to read best, median and worst by position.
std::vector<double> Ceps(const std::vector<CoverageSite>& sites) {
  std::vector<double> ceps;
  for (const CoverageSite& s : sites) {
    if (std::isfinite(s.cep95)) ceps.push_back(s.cep95);
  }
  std::sort(ceps.begin(), ceps.end());
  return ceps;
}

// Needs a non-empty, sorted list. With an even number the median is the upper middle value: the
// third of four.
std::string Row(const std::string& name, const std::vector<double>& ceps) {
  return Format("  %-9s %8zu   %10s %10s %10s\n", name.c_str(), ceps.size(),
                LengthLabel(ceps.front()).c_str(), LengthLabel(ceps[ceps.size() / 2]).c_str(),
                LengthLabel(ceps.back()).c_str());
}

std::string BandName(int band) {
  const auto name = [](double lat) {
    return Format("%.0f%s", std::fabs(lat), lat > 0.0 ? "N" : (lat < 0.0 ? "S" : ""));
  };
  return name(band * COVERAGE_BAND) + ".." + name((band + 1) * COVERAGE_BAND);
}

}  // namespace

CepClasses CepClassesOf(const std::vector<CoverageSite>& sites) {
  const std::vector<double> ceps = Ceps(sites);
  CepClasses classes;
  if (ceps.empty()) return classes;
  // Values from 200 m to 5 km start at rung 4 and end at rung 7, giving the edges 100, 300, 1000,
  // 3000 and 10000, which is four classes.
  const int first = RungBelow(ceps.front());
  const int last = std::min(RungBelow(ceps.back()), first + static_cast<int>(CEP_CLASS_COUNT) - 1);
  for (int k = first; k <= last + 1; ++k) classes.edges.push_back(Rung(k));
  return classes;
}

// A value below the first edge stays in class 0, and one above the last edge stops at the last
// class. Empty classes also give 0.
std::size_t CepClassOf(const CepClasses& classes, double cep95) {
  std::size_t index = 0;
  while (index + 1 < classes.Count() && cep95 >= classes.edges[index + 1]) ++index;
  return index;
}

// Four classes take ramp entries 0, 2, 4 and 6, so the ends stay green and red however many
// classes there are.
const char* CepColour(const CepClasses& classes, std::size_t index) {
  static const char* const ramp[CEP_CLASS_COUNT] = {"#1a9850", "#66bd63", "#a6d96a", "#fee08b",
                                                    "#fdae61", "#f46d43", "#d73027"};
  const std::size_t count = std::max<std::size_t>(classes.Count(), 1);
  // Spread the classes over the whole ramp.
  const std::size_t at = count == 1 ? 0 : index * (CEP_CLASS_COUNT - 1) / (count - 1);
  return ramp[std::min(at, CEP_CLASS_COUNT - 1)];
}

// Reads the edge after `index`, so `index` must be below Count().
std::string CepClassName(const CepClasses& classes, std::size_t index) {
  const bool open = index + 1 == classes.Count() && classes.Count() == CEP_CLASS_COUNT;
  if (open) return "above " + RoundLengthLabel(classes.edges[index]);
  const std::string low = RoundLengthLabel(classes.edges[index]);
  const std::string high = RoundLengthLabel(classes.edges[index + 1]);
  // "1-3 km" rather than "1 km-3 km" where both are in the same unit.
  const std::string unit = low.substr(low.find(' '));
  // The unit is compared with its leading space; both labels must contain a space, or substr
  // throws.
  if (unit == high.substr(high.find(' '))) return low.substr(0, low.find(' ')) + "-" + high;
  return low + "-" + high;
}

bool HasAccuracy(const std::vector<CoverageSite>& sites) { return !Ceps(sites).empty(); }

std::string CoverageAccuracyTable(const std::vector<CoverageSite>& sites) {
  std::map<int, std::vector<CoverageSite>, std::greater<int>> bands;
  for (const CoverageSite& site : sites) {
    // Rounds down, because a plain cast would put the bands on both sides of the equator into band
    // 0.
    bands[static_cast<int>(std::floor(site.emitter.lat / COVERAGE_BAND))].push_back(site);
  }
  std::string text =
      "accuracy   predicted CEP95 at each emitter the auto window recovers, from the noise block\n"
      "  latitude  recovered         best     median      worst\n";
  for (const auto& [band, members] : bands) {
    const std::vector<double> ceps = Ceps(members);
    // A band can hold sites of which none has a CEP95, and Row cannot take an empty list.
    if (!ceps.empty()) text += Row(BandName(band), ceps);
  }
  const std::vector<double> all = Ceps(sites);
  if (!all.empty()) text += Row("all", all);
  return text;
}

}  // namespace tuka_tool
