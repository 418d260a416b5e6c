/*
 * Tallies each site's outcome into counts and lays them out as a fixed-width text table. The sites
 * are first grouped into latitude bands, then every group is counted twice, once by its specified
 * and once by its automatic outcome, so both halves of a row share one emitter count. Figures stay
 * whole counts until Row turns them into percentages.
 */
#include "runs/coverage_report.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "io/terminal_text.h"
#include "maps/map_scene.h"
#include "runs/coverage_accuracy.h"

namespace tuka_tool {
namespace {

// An ambiguous site raises both recovered and ambiguous, so ambiguous can't exceed recovered: one
// site of each outcome gives 3 emitters, 2 recovered, 1 ambiguous.
void Count(Recovery recovery, CoverageShares& shares) {
  ++shares.emitters;
  if (recovery != Recovery::NotRecovered) ++shares.recovered;
  if (recovery == Recovery::Ambiguous) ++shares.ambiguous;
}

// An empty site list reaches this through the "all" row; the zero case keeps 0/0 from printing as
// nan.
double Percent(std::size_t part, std::size_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// The letter carries the sign, so the number is printed absolute: -20 gives "20S", 0 gives plain
// "0".
std::string LatitudeName(double lat_deg) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.0f%s", std::fabs(lat_deg),
                lat_deg > 0.0 ? "N" : (lat_deg < 0.0 ? "S" : ""));
  return buffer;
}

std::string Row(const std::string& name, const CoverageShares& specified,
                const CoverageShares& automatic) {
  char buffer[160];
  // These widths line up with the two heading lines in CoverageTable; change them together.
  std::snprintf(buffer, sizeof buffer, "  %-9s %8zu   %7.1f %%  %7.1f %%     %7.1f %%  %7.1f %%\n",
                name.c_str(), specified.emitters, Percent(specified.recovered, specified.emitters),
                Percent(specified.ambiguous, specified.emitters),
                Percent(automatic.recovered, automatic.emitters),
                Percent(automatic.ambiguous, automatic.emitters));
  return buffer;
}

}  // namespace

CoverageShares SharesOf(const std::vector<CoverageSite>& sites, bool automatic) {
  CoverageShares shares;
  for (const CoverageSite& site : sites) Count(automatic ? site.automatic : site.specified, shares);
  return shares;
}

std::string CoverageTable(const Scenario& scenario, double step_deg,
                          const std::vector<CoverageSite>& sites) {
  // Band index: floor(lat / COVERAGE_BAND), north first.
  std::map<int, std::vector<CoverageSite>, std::greater<int>> bands;
  for (const CoverageSite& site : sites) {
    // floor, not the cast alone, keeps the bands even across the equator: latitude -5 goes to band
    // -1 and 5 to band 0, where truncation would put both in 0.
    bands[static_cast<int>(std::floor(site.emitter.lat / COVERAGE_BAND))].push_back(site);
  }
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "coverage   %s (%s)\n"
                "emitters   every %g degrees, wherever every satellite is above the horizon; "
                "exact measurements\n"
                "recovered  a candidate within %.0f km; ambiguous: recovered, and the other "
                "candidate also solves\n"
                "           the measurements, more than %.0f km and at most %.0f km from the "
                "emitter\n"
                "           (distances: geodesic on the library's ellipsoid)\n",
                scenario.name.empty() ? "scenario" : TerminalText(scenario.name).c_str(),
                SetupDescription(scenario.setup).c_str(), step_deg, RECOVERED_WITHIN_M / 1000.0,
                RECOVERED_WITHIN_M / 1000.0, AMBIGUOUS_WITHIN_M / 1000.0);
  std::string text = buffer;
  text +=
      "                        specified window            auto window\n"
      "  latitude  emitters   recovered  ambiguous     recovered  ambiguous\n";
  for (const auto& [band, members] : bands) {
    // Band -2 starts at -20 and is named "20S..10S"; band -1 is "10S..0".
    const double south = band * COVERAGE_BAND;
    const std::string name = LatitudeName(south) + ".." + LatitudeName(south + COVERAGE_BAND);
    text += Row(name, SharesOf(members, false), SharesOf(members, true));
  }
  // Counted over the sites again, not averaged from the rows, so a band weighs by its number of
  // emitters.
  text += Row("all", SharesOf(sites, false), SharesOf(sites, true));
  if (HasAccuracy(sites)) text += CoverageAccuracyTable(sites);
  return text;
}

}  // namespace tuka_tool
