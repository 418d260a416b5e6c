/*
 * Sets the summary of a Monte Carlo run beside the predicted error, once as aligned text and once
 * as JSON. Both forms take their figures from the same two structures and do little more than
 * change units and scale the ellipse axes. The table gives errors in metres, while the JSON gives
 * the empirical ones in kilometres. Both read the scenario's noise, which must be set.
 */
#include "runs/monte_carlo_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "error/error_ellipse_json.h"
#include "io/format_text.h"
#include "reports/error_report.h"
#include "reports/fix_report.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// The time difference and reference terms are listed only for a setup with a station; position and
// velocity noise are added in either case.
std::string NoiseLine(const Scenario& scenario, const NoiseSettings& n) {
  std::string text = "noise      ";
  if (HasStation(scenario.setup)) {
    text += Format("tdoa %g s, fdoa %g Hz, tdoaRef %g s, fdoaRef %g Hz", n.tdoa, n.fdoa, n.tdoaRef,
                   n.fdoaRef);
  } else {
    text += Format("fdoa %g Hz", n.fdoa);
  }
  return text + Format(", position %g m, velocity %g m/s\n", n.position, n.velocity);
}

// Rounding leftovers such as -1e-7 would print as "-0.0".
double Metres(double metres) { return std::fabs(metres) < 0.05 ? 0.0 : metres; }

// Makes the argument match %llu on platforms where std::uint64_t is a different type, such as
// unsigned long.
unsigned long long Count(std::uint64_t n) { return static_cast<unsigned long long>(n); }

}  // namespace

std::string MonteCarloTable(const Scenario& scenario, const WindowChoice& window,
                            const PredictedError& predicted, const MonteCarloSummary& s) {
  const NoiseSettings& noise = *scenario.noise;
  // Scales both semi-axes of predicted.sigma up to the 95 % ellipse; the orientation is printed
  // unscaled.
  const double k95 = EllipseScale(0.95);
  std::string text = FixHeading(scenario);
  text += Format("trials     %llu, seed %llu, window %s\n", Count(s.trials), Count(noise.seed),
                 WindowChoiceName(window).c_str());
  text += NoiseLine(scenario, noise);
  text += Format("fixed      %llu of %llu trials within %.3f km of the truth\n", Count(s.near),
                 Count(s.trials), s.nearLimit / 1000.0);
  // The empty label is 34 wide to match the rows below, which have two spaces and a 32-wide label.
  text += Format("%-34s%12s %12s   %s\n", "", "predicted", "empirical",
                 Format("(from the %llu fixed; horizontal)", Count(s.near)).c_str());
  text += Format("  %-32s%12.1f %12.1f\n", "RMS error m", predicted.rms, s.rms);
  text += Format("  %-32s%12.1f %12.1f\n", "CEP50 m", predicted.cep50, s.cep50);
  text += Format("  %-32s%12.1f %12.1f\n", "CEP95 m", predicted.cep95, s.cep95);
  // A fraction, not a percentage. The predicted side is 0.95 by definition, so an empirical value
  // far from it means the ellipse doesn't describe the spread of the trials.
  text += Format("  %-32s%12.4f %12.4f\n", "inside predicted 95% ellipse", 0.95, s.inside95);
  // The predicted bias is a fixed text, not a computed figure. Metres acts on the empirical one:
  // -0.03 prints as 0.0, while -0.2 is kept.
  text += Format("  %-32s%12s %12.1f\n", "bias east m", "0", Metres(s.meanEast));
  text += Format("  %-32s%12s %12.1f\n", "bias north m", "0", Metres(s.meanNorth));
  text += Format("95%% ellipse a %.1f m, b %.1f m, major axis %.1f deg from north\n",
                 k95 * predicted.sigma.semiMajor, k95 * predicted.sigma.semiMinor,
                 predicted.sigma.orientation);
  text +=
      FirstOrderFlagRow(predicted, "predicted", "trust the empirical figures, the trials' spread");
  text += Format("without a fix near truth: %llu of %llu (no candidate within %.3f km)\n",
                 Count(s.withoutFixNearTruth), Count(s.trials), s.nearLimit / 1000.0);
  return text;
}

std::string MonteCarloJson(const Scenario& scenario, const WindowChoice& window,
                           const PredictedError& predicted, const MonteCarloSummary& s) {
  const NoiseSettings& n = *scenario.noise;
  Json noise{{"fdoa", n.fdoa}, {"position", n.position}, {"velocity", n.velocity}};
  // The ordered JSON type keeps insertion order, so these keys follow the three common ones.
  if (HasStation(scenario.setup)) {
    noise["tdoa"] = n.tdoa;
    noise["tdoaRef"] = n.tdoaRef;
    noise["fdoaRef"] = n.fdoaRef;
  }
  // Lengths go from metres to kilometres, 250 becoming 0.25, while inside95 is a ratio and stays
  // as it is. The biases skip Metres here, so tiny leftovers are written in full.
  const Json empirical{{"rmsKm", s.rms / 1000.0},           {"cep50Km", s.cep50 / 1000.0},
                       {"cep95Km", s.cep95 / 1000.0},       {"inside95", s.inside95},
                       {"biasEastKm", s.meanEast / 1000.0}, {"biasNorthKm", s.meanNorth / 1000.0}};
  const Json out{{"setup", SetupJsonName(scenario.setup)},
                 {"trials", s.trials},
                 {"seed", n.seed},
                 {"windowMode", WindowChoiceName(window)},
                 {"noise", noise},
                 {"fixedNearTruth", s.near},
                 {"withoutFixNearTruth", s.withoutFixNearTruth},
                 {"nearLimitKm", s.nearLimit / 1000.0},
                 {"distances", "horizontal, in the tangent plane at the truth"},
                 {"predicted", ErrorEllipseJson(predicted)},
                 {"empirical", empirical}};
  // The library writes a number that isn't finite as null, so readers of the output must accept
  // null for a figure.
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool
