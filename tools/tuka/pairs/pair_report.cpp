/*
 * Renders a finished pair ranking as a text table or as JSON, without computing or reordering
 * anything. Both functions walk the ranked candidates in the order given and number them from 1,
 * so the order set by RankPairs is the rank shown. They share the text of the ranking rule, and
 * both take lengths in metres and show kilometres. The table is the shorter form: the full station
 * list, the carriers and the indices of the stations that see both satellites appear only in the
 * JSON.
 */
#include "pairs/pair_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "io/format_text.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// Printed in both forms as the explanation of the order, so it has to change together with
// RankedBefore in pair_study.cpp.
constexpr const char* RANKING_RULE =
    "median of the predicted CEP95 over the region's points both satellites see above the "
    "horizon, with the best station that sees both; pairs no station can calibrate last";

// JSON has no infinity or NaN, so a missing figure becomes null.
Json Kilometres(double metres) {
  return std::isfinite(metres) ? Json(metres / 1000.0) : Json(nullptr);
}

// The table's counterpart of Kilometres: 12345 m gives "12.345", and an infinite or NaN figure
// gives "none".
std::string KilometresText(double metres) {
  return std::isfinite(metres) ? Format("%.3f", metres / 1000.0) : std::string("none");
}

// An element set may come without a name line; the number then stands alone.
std::string Named(const std::string& name, long number) {
  return name.empty() ? Format("%ld", number) : Format("%s (%ld)", name.c_str(), number);
}

}  // namespace

std::string PairsTable(const PairStudy& study, const PairRanking& ranking) {
  const SearchBox& r = study.region;
  std::string text = "target      " + Named(ranking.targetName, ranking.targetCatalogueNumber) +
                     Format(", over %.3f E\n", ranking.targetSubSatelliteLon);
  text += "at          " + FormatUtcInstant(study.at) + "\n";
  text += Format("region      lat %g to %g, lon %g to %g, every %g deg: %zu points\n", r.latMin,
                 r.latMax, r.lonMin, r.lonMax, study.stepDeg, ranking.points);
  text += Format(
      "noise       tdoa %g s, fdoa %g Hz, station tdoa %g s, fdoa %g Hz, "
      "ephemeris %g m, %g m/s\n",
      study.noise.tdoa, study.noise.fdoa, study.noise.tdoaRef, study.noise.fdoaRef,
      study.noise.position, study.noise.velocity);
  text += std::string("ranking     ") + RANKING_RULE + "\n\n";
  // The widths here must match those of the row format below. The share seen takes 8 columns there
  // as well: 7 for the number and 1 for the percent sign.
  text += Format("%4s  %-28s %9s %8s %8s %11s %9s %9s  %s\n", "rank", "satellite", "lon", "sep",
                 "seen", "CEP95 med", "min", "max", "station");
  int rank = 0;
  for (const PairCandidate& c : ranking.ranked) {
    // The index is valid even for an uncalibrated candidate, for which RankPairs keeps station 0;
    // the lookup relies on a study with at least one station.
    const GeoPoint& s = study.stations[c.station];
    // Stations are numbered from 1 here, while the JSON gives the index from 0. An uncalibrated
    // row still shows its figures, but names no station for them.
    const std::string station = c.calibrated
                                    ? Format("#%d (%.2f, %.2f)", c.station + 1, s.lon, s.lat)
                                    : std::string("none sees both: cannot calibrate");
    text += Format("%4d  %-28s %9.3f %8.3f %7.1f%% %11s %9s %9s  %s\n", ++rank,
                   Named(c.name, c.catalogueNumber).c_str(), c.subSatelliteLon, c.separationDeg,
                   100.0 * c.coverage, KilometresText(c.cep95Median).c_str(),
                   KilometresText(c.cep95Min).c_str(), KilometresText(c.cep95Max).c_str(),
                   station.c_str());
  }
  if (ranking.ranked.empty()) text += "      (no other satellite in the catalogue)\n";
  if (!ranking.targetWarning.empty()) text += "warning     target: " + ranking.targetWarning + "\n";
  // Warnings follow the table in rank order, so that their free text does not break up the
  // columns.
  for (const PairCandidate& c : ranking.ranked) {
    if (!c.warning.empty()) text += "warning     " + c.warning + "\n";
  }
  for (const SkippedCandidate& s : ranking.skipped) {
    text += "skipped     " + Named(s.name, s.catalogueNumber) + ": " + s.why + "\n";
  }
  return text;
}

// Builds the arrays first and then the enclosing object. The ordered JSON type keeps the keys in
// the order they are written here.
std::string PairsJson(const PairStudy& study, const PairRanking& ranking) {
  Json stations = Json::array();
  for (const GeoPoint& s : study.stations) {
    stations.push_back({{"lon", s.lon}, {"lat", s.lat}, {"height", s.height}});
  }
  // Created as an array so that a ranking without candidates gives [] and not null.
  Json candidates = Json::array();
  int rank = 0;
  for (const PairCandidate& c : ranking.ranked) {
    // A list of key and value pairs becomes an object. Coverage stays a share from 0 to 1, where
    // the table shows a percentage, and "station" is an index from 0 into the "stations" array,
    // set even when "calibrated" is false.
    candidates.push_back({{"rank", ++rank},
                          {"satellite", c.name},
                          {"catalogueNumber", c.catalogueNumber},
                          {"subSatelliteLon", c.subSatelliteLon},
                          {"separationDeg", c.separationDeg},
                          {"coverage", c.coverage},
                          {"cep95MedianKm", Kilometres(c.cep95Median)},
                          {"cep95MinKm", Kilometres(c.cep95Min)},
                          {"cep95MaxKm", Kilometres(c.cep95Max)},
                          {"station", c.station},
                          {"calibrated", c.calibrated},
                          {"stationsSeeingBoth", c.stationsSeeingBoth},
                          {"warning", c.warning.empty() ? Json(nullptr) : Json(c.warning)}});
  }
  Json skipped = Json::array();
  for (const SkippedCandidate& s : ranking.skipped) {
    skipped.push_back(
        {{"satellite", s.name}, {"catalogueNumber", s.catalogueNumber}, {"why", s.why}});
  }
  const SearchBox& r = study.region;
  const NoiseSettings& n = study.noise;
  // Settings are echoed in the study's own units, so a reader can see what the figures rest on
  // without the command line.
  const Json out = {
      {"target",
       {{"satellite", ranking.targetName},
        {"catalogueNumber", ranking.targetCatalogueNumber},
        {"subSatelliteLon", ranking.targetSubSatelliteLon},
        {"warning", ranking.targetWarning.empty() ? Json(nullptr) : Json(ranking.targetWarning)}}},
      {"at", FormatUtcInstant(study.at)},
      {"region",
       {{"latMin", r.latMin}, {"latMax", r.latMax}, {"lonMin", r.lonMin}, {"lonMax", r.lonMax}}},
      {"step", study.stepDeg},
      {"points", ranking.points},
      {"stations", stations},
      {"frequencies", {{"target", study.freqTarget}, {"reference", study.freqRef}}},
      {"noise",
       {{"tdoa", n.tdoa},
        {"fdoa", n.fdoa},
        {"tdoaRef", n.tdoaRef},
        {"fdoaRef", n.fdoaRef},
        {"position", n.position},
        {"velocity", n.velocity}}},
      {"ranking", RANKING_RULE},
      {"candidates", candidates},
      {"skipped", skipped}};
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool
