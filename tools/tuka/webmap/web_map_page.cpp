#include "webmap/web_map_page.h"

#include <cmath>
#include <stdexcept>

#include "io/xml_text.h"
#include "maps/land_outlines.h"

namespace tuka_tool {
namespace {

#include "web_map_assets.inc"

using Json = nlohmann::ordered_json;

// JSON for a <script> element: "<" only occurs inside strings, where \u003c
// means the same, so no "</script" or "<!--" can end the element early.
std::string ScriptJson(const Json& value) {
  const std::string text = value.dump();
  std::string safe;
  safe.reserve(text.size());
  for (const char c : text) {
    if (c == '<') {
      safe += "\\u003c";
    } else {
      safe += c;
    }
  }
  return safe;
}

// Each ring as a flat [lon, lat, lon, lat, ...] array.
Json LandJson() {
  Json rings = Json::array();
  for (const Polyline& ring : LandRings()) {
    Json flat = Json::array();
    for (const LonLat& p : ring) {
      flat.push_back(p.lon);
      flat.push_back(p.lat);
    }
    rings.push_back(std::move(flat));
  }
  return rings;
}

Json DataJson(const WebMap& map) {
  Json legend = Json::array();
  for (const WebMapLegendEntry& entry : map.legend) {
    legend.push_back({{"outcome", entry.outcome}, {"text", entry.text}});
  }
  return Json{{"title", map.title},
              {"centre", std::isfinite(map.centreLon) ? map.centreLon : 0.0},
              {"startAtFocus", map.startAtFocus},
              {"features", map.features},
              {"legend", legend}};
}

// `page` with each "@NAME@" of the template replaced, scanning once so that
// no inserted text is read as a placeholder.
std::string Filled(const std::string& page, const std::string& title, const WebMap& map) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = page.find('@', at);
    if (open == std::string::npos) break;
    const std::size_t close = page.find('@', open + 1);
    if (close == std::string::npos) break;
    const std::string name = page.substr(open + 1, close - open - 1);
    out.append(page, at, open - at);
    if (name == "TITLE") {
      out += title;
    } else if (name == "LEAFLET_CSS") {
      out += kLeafletCss;
    } else if (name == "PAGE_CSS") {
      out += kPageCss;
    } else if (name == "DATA") {
      out += ScriptJson(DataJson(map));
    } else if (name == "LAND") {
      out += ScriptJson(LandJson());
    } else if (name == "LEAFLET_JS") {
      out += kLeafletJs;
    } else if (name == "PAGE_JS") {
      out += kPageJs;
    } else {
      throw std::logic_error("page template: unknown placeholder @" + name + "@");
    }
    at = close + 1;
  }
  out.append(page, at, std::string::npos);
  return out;
}

}  // namespace

std::string WebMapPage(const WebMap& map) { return Filled(kPageHtml, XmlEscaped(map.title), map); }

}  // namespace tuka_tool
