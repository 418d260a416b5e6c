/*
 * Composes the lines of text that accompany a map. Scenario and campaign captions both start with
 * CandidateCaption, which gives one line per candidate marker, and then add their own: the
 * satellites and the instant, or the number and span of the measurement sets. A satellite given by
 * elements is named by parsing those elements again, from the lines held in the scenario or from
 * the file they came from.
 */
#include "maps/map_caption.h"

#include <cmath>

#include "error/error_ellipse.h"
#include "io/format_text.h"
#include "io/read_text_file.h"
#include "io/readable_number.h"
#include "orbits/tle_file.h"
#include "scenario/scenario_satellites.h"

namespace tuka_tool {
namespace {

std::string Degrees(double value, const char* positive, const char* negative) {
  // The letter follows the printed digits: -0.0000002 rounds to 0.000000 and takes the positive
  // letter, so zero is not shown as south or west.
  const std::string text = SignedFixed(std::fabs(value), 6);
  return text + "\u00b0 " +
         (value < 0 && text.find_first_not_of("0.") != std::string::npos ? negative : positive);
}

// "NAME (catalogue)" of a satellite given by elements, or how its state came.
std::string SatelliteText(const Scenario& scenario, const std::string& field) {
  const auto found = scenario.satelliteElements.find(field);
  if (found == scenario.satelliteElements.end()) return field + " state vector";
  const SatelliteElements& e = found->second;
  // Reading or parsing can throw. That costs only the full label, and the caption falls back to
  // the satellite's given name.
  try {
    std::string text;
    for (const std::string& line : e.tle) text += line + "\n";
    const std::vector<ElementSet> sets =
        e.tle.empty() ? ParseElementSets(ReadTextFile(e.tleFileOpened), e.tleFileOpened)
                      : ParseElementSets(text, field);
    // Lines held in the scenario yield the first set parsed from them, while a file may hold many
    // sets and is searched for e.satellite.
    const ElementSet& chosen =
        e.tle.empty() ? SelectElementSet(sets, e.satellite, e.tleFileOpened) : sets.front();
    return field + " " + SatelliteLabel(chosen);
  } catch (const std::exception&) {
    // The scenario was read from these elements: only a file changed since.
    return field + " " + (e.satellite.empty() ? "(elements)" : e.satellite);
  }
}

}  // namespace

std::vector<std::string> CandidateCaption(const MapScene& scene) {
  std::vector<std::string> lines;
  for (const MapMarker& m : scene.markers) {
    if (m.kind != MarkerKind::Candidate) continue;
    const GeoPoint& p = m.position;
    // remainder() brings an unwrapped longitude within 180 degrees: 190 becomes -170 and is
    // printed as 170 W.
    std::string line = m.label + ": " + Degrees(p.lat, "N", "S") + " " +
                       Degrees(std::remainder(p.lon, 360.0), "E", "W") + ", height " +
                       SignedFixed(p.height, 0) + " m";
    if (m.toTruthM) line += ", " + DistanceText(*m.toTruthM) + " from the truth";
    // With an infinite or NaN major axis the ellipse and both CEP figures are left out, and the
    // line ends before them.
    if (m.error && std::isfinite(m.error->sigma.semiMajor)) {
      const double k = EllipseScale(0.95);
      line += "; 95 % ellipse " + DistanceText(k * m.error->sigma.semiMajor) + " x " +
              DistanceText(k * m.error->sigma.semiMinor) +
              Format(" (major axis %.1f\u00b0 from north)", m.error->sigma.orientation) +
              ", CEP50 " + DistanceText(m.error->cep50) + ", CEP95 " + DistanceText(m.error->cep95);
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ScenarioCaption(const Scenario& scenario, const MapScene& scene) {
  std::vector<std::string> lines = CandidateCaption(scene);
  std::string satellites = "satellites: ";
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) {
    satellites += (k ? ", " : "") + SatelliteText(scenario, SatelliteName(scenario.setup, k));
  }
  lines.push_back(satellites);
  lines.push_back("instant: " +
                  (scenario.at.empty() ? std::string("not given (state vectors)") : scenario.at));
  return lines;
}

std::vector<std::string> CampaignCaption(const Campaign& campaign, const MapScene& scene) {
  std::vector<std::string> lines = CandidateCaption(scene);
  // front() and back() need at least one set. They are the first and last as stored, so the span
  // is right only for sets in time order.
  if (!campaign.sets.empty())
    lines.push_back(Format("%zu measurement sets, %s to %s", campaign.sets.size(),
                           campaign.sets.front().instant.c_str(),
                           campaign.sets.back().instant.c_str()));
  return lines;
}

}  // namespace tuka_tool
