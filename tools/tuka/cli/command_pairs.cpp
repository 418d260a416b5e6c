// tuka pairs: which second satellite, ranked by the predicted CEP95 over the
// suspected region, with the reference stations that can calibrate it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "io/read_text_file.h"
#include "io/standard_streams.h"
#include "io/utc_instant.h"
#include "orbits/tle_file.h"
#include "pairs/pair_report.h"
#include "pairs/pair_study.h"

namespace tuka_tool {
namespace {

// RunPairsCommand relies on what the option checks establish: at is a readable time, region holds
// four numbers and stations has at least one entry.
struct PairsArguments {
  std::string catalogue;
  std::string target;
  std::string at;
  std::vector<double> region;  // latMin, latMax, lonMin, lonMax
  std::vector<GeoPoint> stations;
  double stepDeg = 1.0;
  double freqTarget = 0.0;
  // Empty means the station uses the target's carrier.
  std::optional<double> freqRef;
  NoiseSettings noise;
  EarthOrientation orientation;
  bool json = false;
};

// "LON,LAT" or "LON,LAT,HEIGHT" (degrees, m); a usage error otherwise.
GeoPoint ParseStation(const std::string& text) {
  // Splits at commas and stops at the first part that is not a finite number. The text
  // 116.3,39.9,50 gives three values; 116.3,39.9 gives two, and the height becomes 0.
  std::vector<double> values;
  bool numbers = true;
  std::size_t start = 0;
  // The test is <= so that a trailing comma yields one last, empty part and is refused: in "1,2,"
  // start reaches 4, the size of the text. When no comma is left, min replaces npos by the size,
  // start becomes size + 1 and the loop ends.
  while (numbers && start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string part = text.substr(start, comma - start);
    char* end = nullptr;
    values.push_back(std::strtod(part.c_str(), &end));
    // strtod stops at the first character it cannot use, so end must reach the end of the part,
    // which refuses 39.9x. An empty part would pass that test and needs its own; isfinite refuses
    // nan, inf and overflow such as 1e999.
    numbers = !part.empty() && end == part.c_str() + part.size() && std::isfinite(values.back());
    start = comma + 1;
  }
  // The count is tested before values[1] is read, since a text such as 116.3 leaves only one
  // value. Latitudes of exactly 90 and -90 pass.
  if (!numbers || (values.size() != 2 && values.size() != 3) || std::abs(values[1]) > 90.0) {
    throw CLI::ValidationError("--station",
                               "\"" + text + "\": LON,LAT[,HEIGHT] in degrees and m, |LAT| <= 90");
  }
  return {values[0], values[1], values.size() == 3 ? values[2] : 0.0};
}

int RunPairsCommand(const PairsArguments& a) {
  PairStudy study;
  study.source = a.catalogue;
  study.catalogue = ParseElementSets(ReadTextFile(a.catalogue), a.catalogue);
  study.target = a.target;
  // Dereferenced without a test because the validator on --at has already accepted this text with
  // the same parser; that check must stay for this line to hold.
  study.at = *ParseUtcInstant(a.at);
  study.orientation = a.orientation;
  // Four entries are certain through expected(4) on --region. Latitudes come first here, whereas
  // --station puts the longitude first.
  study.region = {a.region[0], a.region[1], a.region[2], a.region[3]};
  study.stepDeg = a.stepDeg;
  study.stations = a.stations;
  study.freqTarget = a.freqTarget;
  // With --freq-target 3.9e9 and no --freq-ref, both carriers are 3.9e9 Hz.
  study.freqRef = a.freqRef.value_or(a.freqTarget);
  study.noise = a.noise;
  const PairRanking ranking = RankPairs(study);
  WriteStandardOutput(a.json ? PairsJson(study, ranking) : PairsTable(study, ranking));
  return 0;
}

}  // namespace

Command AddPairsCommand(CLI::App& tuka) {
  // The option bindings and the returned action use this struct after the function has returned,
  // so they share its ownership or rely on the action's copy of the pointer.
  const auto a = std::make_shared<PairsArguments>();
  CLI::App* pairs = tuka.add_subcommand(
      "pairs",
      "Rank the catalogue's satellites as the second of a two-satellite fix: predicted CEP95 "
      "over the suspected region, and the reference stations that see both");
  pairs->add_option("CATALOGUE", a->catalogue, "File of two- or three-line element sets")
      ->required();
  pairs
      ->add_option("--target", a->target,
                   "The satellite carrying the emitter's signal: name or catalogue number")
      ->required();
  pairs->add_option("--at", a->at, "Instant of the measurement (ISO 8601, e.g. 2026-12-22T10:00Z)")
      ->required()
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            // A CLI11 validator accepts by returning an empty string and refuses by returning the
            // message. The parsed instant is dropped here; RunPairsCommand parses the kept text
            // again.
            return ParseUtcInstant(text) ? ""
                                         : "\"" + text + "\" is not an ISO 8601 time with a zone";
          },
          "TIME"));
  // The delimiter splits the single argument 15,30,95,112 into the four numbers that expected(4)
  // demands.
  pairs
      ->add_option("--region", a->region,
                   "The suspected region: LATMIN,LATMAX,LONMIN,LONMAX (degrees)")
      ->required()
      ->delimiter(',')
      ->expected(4);
  // No delimiter is set, unlike --region, so the commas stay inside each text for ParseStation to
  // split. A bad station throws during parsing and therefore ends as a usage error before any file
  // is read.
  pairs
      ->add_option_function<std::vector<std::string>>(
          "--station",
          [a](const std::vector<std::string>& texts) {
            for (const std::string& t : texts) a->stations.push_back(ParseStation(t));
          },
          "A reference station LON,LAT[,HEIGHT] (degrees, m); repeat for several")
      ->required()
      ->type_name("LON,LAT[,H]");
  pairs->add_option("--step", a->stepDeg, "Degrees between the region's grid points")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  pairs->add_option("--freq-target", a->freqTarget, "The emitter's carrier (Hz)")
      ->required()
      ->check(CLI::PositiveNumber);
  pairs->add_option("--freq-ref", a->freqRef, "The station's carrier (Hz; default: the target's)")
      ->check(CLI::PositiveNumber);
  // Deviations may be 0, while the carriers and the step must be above it. Only this one and
  // --fdoa-sigma are required; the others keep the initial values of NoiseSettings when left out.
  pairs->add_option("--tdoa-sigma", a->noise.tdoa, "The emitter's tdoa deviation (s)")
      ->required()
      ->check(CLI::NonNegativeNumber);
  pairs->add_option("--fdoa-sigma", a->noise.fdoa, "The emitter's fdoa deviation (Hz)")
      ->required()
      ->check(CLI::NonNegativeNumber);
  pairs->add_option("--tdoa-ref-sigma", a->noise.tdoaRef, "The station's tdoa deviation (s)")
      ->check(CLI::NonNegativeNumber);
  pairs->add_option("--fdoa-ref-sigma", a->noise.fdoaRef, "The station's fdoa deviation (Hz)")
      ->check(CLI::NonNegativeNumber);
  pairs
      ->add_option("--position-sigma", a->noise.position,
                   "Ephemeris: each component of each satellite position (m)")
      ->check(CLI::NonNegativeNumber);
  pairs
      ->add_option("--velocity-sigma", a->noise.velocity,
                   "Ephemeris: each component of each satellite velocity (m/s)")
      ->check(CLI::NonNegativeNumber);
  pairs->add_flag("--json", a->json, "Print JSON instead of a table");
  // The three orientation options keep EarthOrientation's initial values when left out. The bounds
  // are inclusive, so exactly -1 and 1 are accepted here.
  pairs->add_option("--dut1", a->orientation.dut1_s, "UT1 - UTC, seconds")
      ->check(CLI::Range(-1.0, 1.0));
  pairs->add_option("--xp", a->orientation.xp_arcsec, "Polar motion x, arcseconds")
      ->check(CLI::Range(-2.0, 2.0));
  pairs->add_option("--yp", a->orientation.yp_arcsec, "Polar motion y, arcseconds")
      ->check(CLI::Range(-2.0, 2.0));
  pairs->footer(
      "Example:\n"
      "  tuka pairs examples/scenarios/satellites.tle --target 91001 --at 2026-12-22T00:00:00Z \\\n"
      "      --region 15,30,95,112 --station 116.3,39.9,50 --freq-target 3.9e9 \\\n"
      "      --tdoa-sigma 2e-7 --fdoa-sigma 0.01");
  return {pairs, [a] { return RunPairsCommand(*a); }};
}

}  // namespace tuka_tool
