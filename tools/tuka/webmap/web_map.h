// What an HTML map shows: the features it draws, one layer per "layer"
// property, and what goes with them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tuka_tool {

// A colour of the coverage cells and what it means.
struct WebMapLegendEntry {
  std::string outcome;  // "recovered", "ambiguous" or "notRecovered"
  std::string text;
};

// `features` are GeoJSON Features whose properties hold "kind" (the kinds of
// the GeoJSON map, and "horizon", "trialFix", "coverageCell"), "name" and
// "layer" (the entry of the layer switch), and may hold "popup" ([label,
// text] rows shown on a click), "focus" (true: part of the fix the page
// zooms to), "hidden" (true: its layer starts switched off), "probability"
// (of an error ellipse) and "outcome" (of a coverage cell). Longitudes run
// on past +-180, each feature within half a turn of `centreLon`, so that
// nothing is cut at the antimeridian.
struct WebMap {
  std::string title;
  double centreLon = 0.0;  // degrees
  nlohmann::ordered_json features = nlohmann::ordered_json::array();
  std::vector<WebMapLegendEntry> legend;
  bool startAtFocus = false;  // the first view is the fix, not everything
};

}  // namespace tuka_tool
