/*
 * Builds a KML document from a map scene by joining strings. KmlText writes the styles first, then
 * the folders for windows, lines, ellipses and points, whose functions build placemarks that refer
 * to a style by its id. The ids in Styles must therefore agree with the style names handed to
 * Placemark, including those from MarkerKindName. Placemark escapes the name and the description
 * but inserts style and geometry as they are, so those must arrive as finished markup.
 */
#include "maps/kml_writer.h"

#include <algorithm>
#include <cmath>

#include "error/error_ellipse.h"
#include "io/format_text.h"
#include "io/xml_text.h"
#include "maps/across_poles.h"
#include "maps/antimeridian.h"
#include "maps/scale_bar.h"

namespace tuka_tool {
namespace {

// KML colours are aabbggrr. The lines match the SVG map's red and blue.
const char* const kLineColours[] = {"ff2827d6", "ffb4771f"};

// Spaces separate the points, so there must be none inside a lon,lat,height triple. Seven decimals
// of a degree are about a centimetre on the ground.
std::string Coordinates(const Polyline& line) {
  std::string text;
  for (const LonLat& p : line) {
    if (!text.empty()) text += ' ';
    text += Fixed(p.lon, 7) + "," + Fixed(p.lat, 7) + ",0";
  }
  return text;
}

// Viewers draw KML edges as great circles; a window's edges are parallels
// and meridians, so they get a vertex every degree.
Polyline Densified(const Polyline& ring) {
  Polyline out;
  for (std::size_t i = 1; i < ring.size(); ++i) {
    const LonLat& a = ring[i - 1];
    const LonLat& b = ring[i];
    // The larger of the two changes, rounded up, gives the number of steps: from longitude 10 to
    // 12.5 there are 3 steps of 0.83 degrees. At least 1 keeps the start of an edge of no length.
    const int steps = std::max(
        1,
        static_cast<int>(std::ceil(std::max(std::fabs(b.lon - a.lon), std::fabs(b.lat - a.lat)))));
    // k stops short of steps because the end of this edge is the start of the next. The last
    // vertex is added after the loop, so a closed ring stays closed.
    for (int k = 0; k < steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      out.push_back({a.lon + t * (b.lon - a.lon), a.lat + t * (b.lat - a.lat)});
    }
  }
  if (!ring.empty()) out.push_back(ring.back());
  return out;
}

// `description` is lines of plain text, shown one under the other.
std::string Placemark(const std::string& name, const std::string& style,
                      const std::string& geometry,
                      const std::vector<std::string>& description = {}) {
  std::string text = "    <Placemark><name>" + XmlEscaped(name) + "</name>";
  if (!description.empty()) {
    std::string html;
    for (const std::string& line : description) {
      // Each line is escaped here as HTML, so that only the breaks between lines act as markup,
      // and the whole is escaped again below as XML. A viewer undoes one level when it reads the
      // file and the other when it shows the text.
      html += (html.empty() ? "" : "<br/>") + XmlEscaped(line);
    }
    text += "<description>" + XmlEscaped(html) + "</description>";
  }
  return text + "<styleUrl>#" + style + "</styleUrl>" + geometry + "</Placemark>\n";
}

// The figures of a predicted error, in the words of the text reports.
std::vector<std::string> ErrorLines(const PredictedError& error, double probability) {
  // Only the two axes are scaled to `probability`; CEP50, CEP95 and RMS are printed as they stand.
  // The LengthLabel strings below live until the full expression ends, so their c_str() pointers
  // stay valid while Format reads them.
  const double k = EllipseScale(probability);
  return {Format("%.0f%% ellipse %s by %s, major axis %.1f\u00b0 from north", 100.0 * probability,
                 LengthLabel(k * error.sigma.semiMajor).c_str(),
                 LengthLabel(k * error.sigma.semiMinor).c_str(), error.sigma.orientation),
          "CEP50 " + LengthLabel(error.cep50) + ", CEP95 " + LengthLabel(error.cep95) + ", RMS " +
              LengthLabel(error.rms)};
}

std::vector<std::string> MarkerLines(const MapMarker& marker) {
  const GeoPoint& p = marker.position;
  std::vector<std::string> lines{Format("lon %.6f\u00b0, lat %.6f\u00b0, height %.1f m",
                                        WrapLongitude(p.lon), p.lat, p.height)};
  if (!marker.reason.empty()) lines.push_back("rejected: " + marker.reason);
  if (marker.kind == MarkerKind::ReferenceEmitter)
    lines.push_back("reference emitter: a known place; its sets correct the satellites");
  if (marker.toTruthM) {
    lines.push_back("distance to the truth " + LengthLabel(*marker.toTruthM) + " (geodesic)");
  }
  // 0.95 is also the confidence written by the GeoJSON writer and the caption for a marker's
  // error; a change here must be made there too.
  if (marker.error) {
    for (const std::string& line : ErrorLines(*marker.error, 0.95)) lines.push_back(line);
  }
  return lines;
}

// Wraps the longitude itself, so callers may pass one beyond 180.
std::string PointGeometry(double lon_deg, double lat_deg) {
  return "<Point><coordinates>" + Fixed(WrapLongitude(lon_deg), 7) + "," + Fixed(lat_deg, 7) +
         ",0</coordinates></Point>";
}

std::string Styles() {
  std::string text;
  // LineFolders picks line1 or line2 with l % 2 + 1, so another colour means changing the 2 in
  // both places.
  for (int i = 0; i < 2; ++i) {
    text += "  <Style id=\"line" + std::to_string(i + 1) + "\"><LineStyle><color>" +
            kLineColours[i] + "</color><width>3</width></LineStyle></Style>\n";
  }
  text +=
      "  <Style id=\"window\"><LineStyle><color>ff808080</color><width>1</width></LineStyle>"
      "<PolyStyle><fill>0</fill></PolyStyle></Style>\n"
      "  <Style id=\"ellipse\"><LineStyle><color>ff0e7fff</color><width>2</width></LineStyle>"
      "</Style>\n";
  // PointFolder uses the marker kind's name as the style id. A kind without an entry here would
  // refer to a style that does not exist.
  const struct {
    const char* id;
    const char* colour;
  } markers[] = {{"subSatellitePoint", "ff000000"}, {"referenceStation", "ff2ca02c"},
                 {"candidate", "ff0e7fff"},         {"truth", "ffffffff"},
                 {"rejectedCandidate", "ff777777"}, {"referenceEmitter", "ff2ca02c"}};
  for (const auto& m : markers) {
    text += std::string("  <Style id=\"") + m.id + "\"><IconStyle><color>" + m.colour +
            "</color></IconStyle></Style>\n";
  }
  return text;
}

// A line, folded across a pole it runs past and split where it crosses a
// pole or the antimeridian, as one geometry.
std::string LineGeometry(const Polyline& line) {
  // The MultiGeometry is written even around a single piece, so a placemark stays one object
  // however often its line is cut.
  std::string geometry = "<MultiGeometry>";
  for (const Polyline& piece : WrappedLinePieces(line)) {
    geometry += "<LineString><tessellate>1</tessellate><coordinates>" + Coordinates(piece) +
                "</coordinates></LineString>";
  }
  return geometry + "</MultiGeometry>";
}

std::string WindowFolder(const MapScene& scene) {
  std::string kml = "  <Folder><name>Window</name>\n";
  for (const SearchBox& box : scene.windows) {
    // Wrapping comes before densifying, so the edges made by a cut get their vertices too. Each
    // ring is a placemark of its own under the same name.
    for (const Polyline& ring : WrappedWindowRings(box)) {
      kml += Placemark(
          "window", "window",
          "<Polygon><tessellate>1</tessellate><outerBoundaryIs><LinearRing><coordinates>" +
              Coordinates(Densified(ring)) +
              "</coordinates></LinearRing></outerBoundaryIs></Polygon>");
    }
  }
  return kml + "  </Folder>\n";
}

// A folder per line, a placemark per branch; the lines take the two line
// styles in turn.
std::string LineFolders(const MapScene& scene) {
  std::string kml;
  for (std::size_t l = 0; l < scene.lines.size(); ++l) {
    const MapLine& line = scene.lines[l];
    const std::string style = "line" + std::to_string(l % 2 + 1);
    const std::string of =
        line.referenceEmitter.empty() ? "" : ", reference emitter " + line.referenceEmitter;
    // A folder's name does not pass through Placemark, so it has to be escaped here.
    kml += "  <Folder><name>" + XmlEscaped(line.label + " (" + line.exportName + of + ")") +
           "</name>\n";
    for (std::size_t b = 0; b < line.branches.size(); ++b) {
      const Polyline& branch = line.branches[b];
      const std::string name = line.label + ", branch " + std::to_string(b + 1);
      // A single sample makes no line. It bypasses LineGeometry, which would have folded it, so it
      // is folded across the pole here.
      if (branch.size() == 1) {
        const LonLat p = FoldedAcrossPole(branch[0]);
        kml += Placemark(name, style, PointGeometry(p.lon, p.lat));
        continue;
      }
      kml += Placemark(name, style, LineGeometry(branch));
    }
    kml += "  </Folder>\n";
  }
  return kml;
}

std::string EllipseFolder(const MapScene& scene) {
  // Without ellipses the folder is left out, whereas the window and point folders are written even
  // when empty.
  if (scene.ellipses.empty()) return "";
  std::string kml = "  <Folder><name>Error ellipses</name>\n";
  for (const MapEllipse& ellipse : scene.ellipses) {
    std::vector<std::string> lines{Format("about lon %.6f\u00b0, lat %.6f\u00b0",
                                          WrapLongitude(ellipse.centre.lon), ellipse.centre.lat)};
    for (const std::string& line : ErrorLines(ellipse.error, ellipse.probability)) {
      lines.push_back(line);
    }
    // The outline is drawn as a line and not as a polygon, so it has no fill and is cut at a pole
    // or the antimeridian like any branch.
    kml += Placemark(ellipse.label, "ellipse", LineGeometry(ellipse.outline), lines);
  }
  return kml + "  </Folder>\n";
}

std::string PointFolder(const MapScene& scene) {
  std::string kml = "  <Folder><name>Points</name>\n";
  for (const MapMarker& marker : scene.markers) {
    kml += Placemark(marker.label, MarkerKindName(marker.kind),
                     PointGeometry(marker.position.lon, marker.position.lat), MarkerLines(marker));
  }
  return kml + "  </Folder>\n";
}

}  // namespace

std::string KmlText(const MapScene& scene) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n  <name>" +
         XmlEscaped(scene.title) + "</name>\n" + Styles() + WindowFolder(scene) +
         LineFolders(scene) + EllipseFolder(scene) + PointFolder(scene) + "</Document>\n</kml>\n";
}

}  // namespace tuka_tool
