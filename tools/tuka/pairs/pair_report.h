// What `tuka pairs` prints: the candidates ranked, as a table or as JSON.
#pragma once

#include <string>

#include "pairs/pair_study.h"

namespace tuka_tool {

// The target, the instant, the region and its points, the noise, then one
// row per candidate: rank, name and number, sub-satellite longitude,
// separation, the share of the region both see, the median, least and
// greatest predicted CEP95 (km), and the station the figures are for (or
// that none sees both); then the warnings, and the satellites skipped and why.
std::string PairsTable(const PairStudy& study, const PairRanking& ranking);

// The same as one JSON object: "target", "at", "region", "step", "points",
// "stations", "frequencies", "noise", "ranking" (the rule), "candidates"
// (each with "rank", "satellite", "catalogueNumber", "subSatelliteLon",
// "separationDeg", "coverage", "cep95MedianKm", "cep95MinKm", "cep95MaxKm"
// (null where there is no figure), "station", "calibrated",
// "stationsSeeingBoth", "warning": null or why the state may be far off)
// and "skipped".
std::string PairsJson(const PairStudy& study, const PairRanking& ranking);

}  // namespace tuka_tool
