/*
 * Prints predicted error ellipses for a fix's two candidates as fixed-width rows. ErrorEllipseRows
 * predicts the error at each candidate present, lets Row lay it out and FirstOrderFlagRow add a
 * warning beneath it, then names the error sources. The caller must make sure that scenario.noise
 * is set, since it is dereferenced for each candidate.
 */
#include "reports/error_report.h"

#include <cstdio>

#include "error/error_ellipse.h"
#include "io/format_text.h"
#include "io/readable_number.h"

namespace tuka_tool {
namespace {

// Each distance with its unit: metres under a kilometre, so that a sub-metre
// ellipse does not read "0.000 km".
std::string Row(const char* name, const PredictedError& e) {
  const double k95 = EllipseScale(0.95);
  const double k50 = EllipseScale(0.5);
  // The indent of 2 and the name's 9 columns match the heading's 11; change the widths in both
  // formats together.
  return Format("  %-9s%10s %10s %8.1f %10s %10s %10s\n", name,
                DistanceText(k95 * e.sigma.semiMajor).c_str(),
                DistanceText(k95 * e.sigma.semiMinor).c_str(), e.sigma.orientation,
                DistanceText(k50 * e.sigma.semiMajor).c_str(),
                DistanceText(k50 * e.sigma.semiMinor).c_str(), DistanceText(e.cep50).c_str());
}

}  // namespace

std::string ErrorEllipseRows(const Scenario& scenario, const FixOutcome& fix) {
  std::string text = Format("%-11s%10s %10s %8s %10s %10s %10s\n", "error", "a95", "b95", "dir deg",
                            "a50", "b50", "CEP50");
  const GeoPoint* candidates[] = {&fix.result.fix1, &fix.result.fix2};
  const char* names[] = {"fix1", "fix2"};
  std::vector<std::string> sources;
  for (int i = 0; i < 2; ++i) {
    if (!IsCandidate(*candidates[i])) continue;
    const PredictedError error = PredictError(scenario, *scenario.noise, *candidates[i]);
    text += Row(names[i], error);
    // Overwritten on each pass, so the last candidate's list is printed for both. It stays empty
    // without candidates, which drops the line below.
    sources = error.sources;
    text += FirstOrderFlagRow(error, names[i], "run `tuka montecarlo` for the spread");
  }
  // What the ellipses hold, so that a reader sees an ephemeris error left out.
  if (!sources.empty()) {
    text += "  holds: ";
    for (std::size_t k = 0; k < sources.size(); ++k) text += (k ? ", " : "") + sources[k];
    text += "\n";
  }
  return text;
}

std::string FirstOrderFlagRow(const PredictedError& error, const std::string& name,
                              const std::string& advice) {
  // An empty string lets the caller append the result unconditionally.
  if (FirstOrderHolds(error)) return "";
  return Format(
      "  %s: first-order ellipse unreliable: the lines bend by %.1f sigma over it (an error this "
      "large is beyond a linear prediction); %s\n",
      name.c_str(), error.bend_sigma, advice.c_str());
}

}  // namespace tuka_tool
