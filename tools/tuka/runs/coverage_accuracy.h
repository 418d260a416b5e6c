// The predicted accuracy over a coverage grid: classes of CEP95 for the map's
// colours, and the table by latitude band.
#pragma once

#include <string>
#include <vector>

#include "runs/coverage_grid.h"

namespace tuka_tool {

// Class k holds CEP95 in [edges[k], edges[k + 1]), metres; the edges run on
// the ladder 1, 3, 10, 30, ... m from the class of the smallest CEP95 of the
// sites to that of the largest, at most CEP_CLASS_COUNT classes (the last
// then open above). Empty when no site has a CEP95.
struct CepClasses {
  std::vector<double> edges;
  std::size_t Count() const { return edges.empty() ? 0 : edges.size() - 1; }
};

inline constexpr std::size_t CEP_CLASS_COUNT = 7;

CepClasses CepClassesOf(const std::vector<CoverageSite>& sites);

// The class of `cep95` (m), clamped to the first and last.
std::size_t CepClassOf(const CepClasses& classes, double cep95);

// Green for the smallest class to red for the largest.
const char* CepColour(const CepClasses& classes, std::size_t index);

// "1-3 km", "300 m-1 km", "above 10 km" for the last open class.
std::string CepClassName(const CepClasses& classes, std::size_t index);

// Whether any site has a CEP95 (the scenario gives noise).
bool HasAccuracy(const std::vector<CoverageSite>& sites);

// One row per band of latitude (north first) that holds emitters the auto
// window recovers: their number, and the best, median and worst predicted
// CEP95; and a row for all of them.
std::string CoverageAccuracyTable(const std::vector<CoverageSite>& sites);

}  // namespace tuka_tool
