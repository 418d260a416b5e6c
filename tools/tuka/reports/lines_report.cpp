/*
 * Formats traced lines for output, either as a short text block per line or as one JSON document.
 * Both functions walk the lines in the order given and change none of them.
 */
#include "reports/lines_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "maps/line_branches.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// The comparison is exact: -1.0 marks a missing longitude and becomes null, while -1.01 is written
// as the number.
Json Longitude(double lon_deg) { return lon_deg == -1.0 ? Json(nullptr) : Json(lon_deg); }

}  // namespace

std::string LinesTable(const std::vector<TracedLine>& lines) {
  std::string text;
  char buffer[256];
  for (const TracedLine& line : lines) {
    const SearchBox& box = line.box;
    std::snprintf(buffer, sizeof buffer, "%s (%s)\n  window  lat %.2f to %.2f, lon %.2f to %.2f\n",
                  line.label.c_str(), line.exportName.c_str(), box.latMin, box.latMax, box.lonMin,
                  box.lonMax);
    text += buffer;
    // A line without samples ends its entry here, because front() and back() below need at least
    // one.
    if (line.samples.empty()) {
      text += "  no crossing in the window\n";
      continue;
    }
    // The branches are recomputed from the samples, the latitude step and the window.
    const std::size_t branches = LineBranches(line.samples, line.latitudeStep, line.box).size();
    std::snprintf(buffer, sizeof buffer, "  %zu samples, lat %.2f to %.2f, %zu branch%s\n",
                  line.samples.size(), line.samples.front().lat, line.samples.back().lat, branches,
                  branches == 1 ? "" : "es");
    text += buffer;
  }
  return text;
}

std::string LinesJson(const std::vector<TracedLine>& lines) {
  Json out = Json::array();
  for (const TracedLine& line : lines) {
    Json samples = Json::array();
    for (const LinePoint& p : line.samples) {
      samples.push_back({{"lat", p.lat}, {"lon1", Longitude(p.lon1)}, {"lon2", Longitude(p.lon2)}});
    }
    const SearchBox& box = line.box;
    out.push_back({{"name", line.label},
                   {"export", line.exportName},
                   {"window",
                    {{"latMin", box.latMin},
                     {"latMax", box.latMax},
                     {"lonMin", box.lonMin},
                     {"lonMax", box.lonMax}}},
                   {"samples", samples}});
  }
  // The ordered JSON type keeps the keys as inserted, so "name" stays first and "samples" last.
  return Json{{"lines", out}}.dump(1) + "\n";
}

}  // namespace tuka_tool
