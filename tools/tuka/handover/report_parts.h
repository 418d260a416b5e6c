// The pieces that every report holds, whatever it was made from: a
// position in the notations analysts hand over, the ellipses and CEP, the map
// zoomed to the fix with the whole view inset, and where the figures came
// from (the inputs with their SHA-256, the tool's version, the command).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DLL_TUKA.h"
#include "handover/report_page.h"
#include "maps/map_scene.h"

namespace tuka_tool {

// A file the report was made from, as read.
struct ReportInput {
  std::string path;
  std::string role;  // "scenario", "element sets", "recording (target, first)", ...
};

// What the run was: the inputs, the tool's version and its command line.
struct ReportProvenance {
  std::vector<ReportInput> inputs;
  std::string version;
  std::vector<std::string> arguments;  // argv as given
};

// Rows of a table (notation, value) for `position`: decimal degrees
// (latitude, longitude), DMS, MGRS, UTM/UPS, and its height with
// `heightHow`, each figure named `prefix` + "-decimal", "-dms", "-mgrs",
// "-utm", "-height".
std::vector<ReportRow> PositionRows(const GeoPoint& position, const std::string& heightHow,
                                    const std::string& prefix);

// The ellipse table of `error` (as error_ellipse_json writes it: a95Km,
// b95Km, a50Km, b50Km, orientationDeg, cep50Km, cep95Km), one row per
// probability, in m under a km; figures `prefix` + "-a95", "-b95", "-a50",
// "-b50", "-orientation", "-cep50", "-cep95".
ReportTable EllipseTable(const nlohmann::ordered_json& error, const std::string& prefix);

// The error sources the ellipse holds, one line each: those the record lists
// (an array "errorSources" or "sources" in the error JSON; an object element
// as "name value, ..."), else `fallback`.
std::vector<std::string> ErrorSourceLines(const nlohmann::ordered_json& error,
                                          const std::vector<std::string>& fallback);

// The map of `scene` zoomed to `centre` (a box a few times the 95 % ellipse
// `a95_m` about it, at least 60 km across), with the whole scene as its inset.
ReportPicture FixMapPicture(const MapScene& scene, const GeoPoint& centre, double a95_m,
                            const std::string& caption);

// The section of the inputs (name, role, size, SHA-256), version and
// command. Throws InputError for an input that cannot be read.
ReportSection ProvenanceSection(const ReportProvenance& provenance);

// A UTF-8 command line from arguments, quoted where a shell would need it.
std::string CommandLineText(const std::vector<std::string>& arguments);

}  // namespace tuka_tool
