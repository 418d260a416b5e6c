#include "handover/report_parts.h"

#include <algorithm>
#include <cmath>

#include "handover/position_notation.h"
#include "handover/sha256.h"
#include "io/format_text.h"
#include "io/readable_number.h"
#include "maps/svg_writer.h"

namespace tuka_tool {

std::vector<ReportRow> PositionRows(const GeoPoint& p, const std::string& heightHow,
                                    const std::string& prefix) {
  const PositionNotation n = PositionNotations(p.lat, p.lon);
  return {{{"decimal degrees (lat, lon)"}, {n.decimal, prefix + "-decimal"}},
          {{"degrees, minutes, seconds"}, {n.dms, prefix + "-dms"}},
          {{"MGRS (1 m)"}, {n.mgrs, prefix + "-mgrs"}},
          {{"UTM/UPS (zone, easting m, northing m)"}, {n.utm, prefix + "-utm"}},
          {{"height above the ellipsoid"},
           {SignedFixed(p.height, 1) + " m (" + heightHow + ")", prefix + "-height"}}};
}

ReportTable EllipseTable(const nlohmann::ordered_json& e, const std::string& prefix) {
  const auto km = [&e](const char* name) { return DistanceText(e.value(name, NAN) * 1000.0); };
  const std::string dir = SignedFixed(e.value("orientationDeg", NAN), 1) + " deg";
  ReportTable table{{"probability", "semi-major axis", "semi-minor axis",
                     "major axis, from north to east", "CEP (circle)"},
                    {}};
  table.rows.push_back({{"95 %"},
                        {km("a95Km"), prefix + "-a95"},
                        {km("b95Km"), prefix + "-b95"},
                        {dir, prefix + "-orientation"},
                        {km("cep95Km"), prefix + "-cep95"}});
  table.rows.push_back({{"50 %"},
                        {km("a50Km"), prefix + "-a50"},
                        {km("b50Km"), prefix + "-b50"},
                        {dir},
                        {km("cep50Km"), prefix + "-cep50"}});
  return table;
}

namespace {

// A value of a record as a line of text: "name value, name value" for an
// object, whatever fields it has; numbers to 10 digits, never "-0".
std::string RecordText(const nlohmann::ordered_json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) {
    const double x = v.get<double>();
    return x == 0.0 ? "0" : Format("%.10g", x);
  }
  std::string text;
  if (v.is_object()) {
    for (const auto& [name, value] : v.items())
      text += (text.empty() ? "" : ", ") + name + " " + RecordText(value);
    return text;
  }
  if (v.is_array()) {
    for (const auto& e : v) text += (text.empty() ? "" : "; ") + RecordText(e);
    return text;
  }
  return v.dump();
}

}  // namespace

std::vector<std::string> ErrorSourceLines(const nlohmann::ordered_json& error,
                                          const std::vector<std::string>& fallback) {
  // A record that lists its error sources speaks for itself.
  if (!error.is_object()) return fallback;
  const char* key = error.contains("errorSources") ? "errorSources" : "sources";
  if (!error.contains(key) || !error[key].is_array()) return fallback;
  std::vector<std::string> lines;
  for (const auto& source : error[key]) lines.push_back(RecordText(source));
  return lines;
}

ReportPicture FixMapPicture(const MapScene& scene, const GeoPoint& centre, double a95_m,
                            const std::string& caption) {
  MapScene zoomed = scene;
  const double half_m = std::max(4.0 * (std::isfinite(a95_m) ? a95_m : 0.0), 30e3);
  const double half_lat = std::min(half_m / 111.2e3, 60.0);
  const double coslat = std::max(std::cos(centre.lat * M_PI / 180.0), 0.05);
  const double half_lon = std::min(half_lat / coslat, 170.0);
  zoomed.focus =
      SearchBox{std::max(centre.lat - half_lat, -90.0), std::min(centre.lat + half_lat, 90.0),
                centre.lon - half_lon, centre.lon + half_lon};
  return {SvgText(zoomed), caption, SvgText(scene)};
}

ReportSection ProvenanceSection(const ReportProvenance& provenance) {
  ReportSection section{"Inputs and run", {}, {}, {}};
  ReportTable inputs{{"file", "what", "bytes", "SHA-256"}, {}};
  // A file read in two roles is listed once, with both.
  std::vector<ReportInput> files;
  for (const ReportInput& input : provenance.inputs) {
    const auto same = std::find_if(files.begin(), files.end(),
                                   [&input](const ReportInput& f) { return f.path == input.path; });
    if (same == files.end()) {
      files.push_back(input);
    } else {
      same->role += "; " + input.role;
    }
  }
  for (const ReportInput& input : files) {
    std::uintmax_t bytes = 0;
    const std::string digest = Sha256OfFile(input.path, bytes);
    inputs.rows.push_back(
        {{input.path, "input"}, {input.role}, {Format("%ju", bytes)}, {digest, "sha256"}});
  }
  section.tables.push_back(inputs);
  section.tables.push_back({{"tool", "command line"},
                            {{{"tuka " + provenance.version, "version"},
                              {CommandLineText(provenance.arguments), "command"}}}});
  return section;
}

std::string CommandLineText(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& a : arguments) {
    if (!text.empty()) text += ' ';
    const bool plain = !a.empty() && a.find_first_not_of(
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"
                                         "opqrstuvwxyz0123456789-_./=:,+@%") == std::string::npos;
    if (plain) {
      text += a;
      continue;
    }
    text += '\'';
    for (char c : a) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    text += '\'';
  }
  return text;
}

}  // namespace tuka_tool
