/*
 * Turns a fused campaign into terminal text or one JSON object. CampaignTable joins text blocks in
 * printed order, and CampaignJsonReport fills an ordered object from the same inputs. Both go
 * through Shown, Unit, IsOutlier, SetCalibrations and CorrectionLabel, so a change there alters
 * both forms together. Rows of f.problem run parallel to the fix's residuals and normalised
 * residuals, while the numbers in f.dropped refer to the full problem built from the campaign.
 */
#include "reports/campaign_report.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "campaign/campaign_error_sources.h"
#include "error/error_ellipse.h"
#include "error/error_ellipse_json.h"
#include "fix/reference_calibration.h"
#include "io/format_text.h"
#include "io/readable_number.h"
#include "io/terminal_text.h"
#include "measurement_models.h"
#include "model/geodesic_distance.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// A residual in the unit an analyst reads: ns for time, Hz for frequency.
double Shown(const FusionRow& row, double residual) {
  // Time-difference residuals are held as lengths in metres: dividing by the speed of light gives
  // seconds, and 1e9 makes them nanoseconds, so 3 m reads as about 10 ns.
  return row.kind == RowKind::TimeDifference ? residual / tuka::LIGHT_SPEED * 1e9 : residual;
}

// Has to branch on the same test as Shown, or a number would carry the wrong unit.
const char* Unit(const FusionRow& row) { return row.kind == RowKind::TimeDifference ? "ns" : "Hz"; }

const char* MirrorVerdict(const CampaignFusion& f) {
  // The absent mirror is settled first, since mirrorRejected has a meaning for the reader only
  // when there is a mirror.
  if (!f.mirror) return "no second solution: every start led to the fix";
  return f.mirrorRejected ? "rejected" : "not rejected: the campaign cannot tell it from the fix";
}

std::string Place(const char* name, const GeoPoint& p, const Campaign& c) {
  std::string text =
      Format("%-11s lon %s  lat %s  height %s m", name, SignedFixed(p.lon, 6).c_str(),
             SignedFixed(p.lat, 6).c_str(), SignedFixed(p.height, 1).c_str());
  // Compares addresses, not coordinates: when p is the campaign's own truth object, the distance
  // to itself is left out. Passing a copy of the truth would print that distance.
  if (c.truth && &p != &*c.truth)
    text += "  (" + DistanceText(GeodesicDistance(p, *c.truth)) + " from truth)";
  return text + "\n";
}

std::string Summary(const Campaign& c, const CampaignFusion& f) {
  int epochSets = 0;
  // The comparison adds 0 or 1. With five sets of which two hold epochs, the line reads 5 (3 of
  // two satellites, 2 of one satellite).
  for (const MeasurementSet& s : c.sets) epochSets += s.kind == SetKind::Epochs;
  std::string text =
      "campaign   " + (c.name.empty() ? std::string("(unnamed)") : TerminalText(c.name)) + "\n";
  text += Format("sets       %zu (%zu of two satellites, %d of one satellite), %zu measurements\n",
                 c.sets.size(), c.sets.size() - epochSets, epochSets, f.problem.rows.size());
  text += Format("height     %.1f m above the ellipsoid\n", c.height);
  text += Format("starts     %zu candidates of the sets at %zu places", f.candidates.size(),
                 f.starts.size());
  // Lists the support of each start in the order of f.starts; without starts the whole bracket is
  // dropped.
  if (!f.starts.empty()) {
    text += " (support";
    for (const AgreedCandidate& a : f.starts) text += Format(" %d", a.support);
    text += ")";
  }
  return text + Format(", %zu more from the misfit's minima\n", f.gridStarts.size());
}

std::string Figures(const Campaign& c, const CampaignFusion& f) {
  // Both ellipses are the same sigma axes times a factor for their probability, so they share one
  // orientation, which is printed once. The CEP figures are taken ready from f.error.
  const ErrorEllipse& s = f.error.sigma;
  const double k95 = EllipseScale(0.95);
  const double k50 = EllipseScale(0.5);
  std::string text =
      Format("ellipse    95%%: %s x %s, 50%%: %s x %s, major axis %.1f deg\n",
             DistanceText(k95 * s.semiMajor).c_str(), DistanceText(k95 * s.semiMinor).c_str(),
             DistanceText(k50 * s.semiMajor).c_str(), DistanceText(k50 * s.semiMinor).c_str(),
             s.orientation);
  text += Format("CEP        50%%: %s, 95%%: %s\n", DistanceText(f.error.cep50).c_str(),
                 DistanceText(f.error.cep95).c_str());
  // What the ellipse holds, so that a reader sees an ephemeris error left out.
  const std::vector<std::string> sources = CampaignErrorSources(c);
  text += "holds      ";
  for (std::size_t k = 0; k < sources.size(); ++k) text += (k ? ", " : "") + sources[k];
  text += "\n";
  // Without spare measurements the chi-square has nothing to test, so neither it nor a p-value is
  // printed.
  if (f.fix.degrees > 0) {
    text += Format("chi-square %.3f on %d degrees of freedom, p-value %.4f\n", f.fix.chiSquare,
                   f.fix.degrees, f.fix.pValue);
  } else {
    text += "chi-square 0 degrees of freedom: the measurements fix the emitter exactly\n";
  }
  return text;
}

bool IsOutlier(const FusedFit& fit, std::size_t i, double threshold) {
  // The comparison is strict and ignores sign: with a threshold of 3, -3.2 is an outlier and 3.0
  // is not. A NaN compares false and is therefore not marked.
  return std::fabs(fit.normalised[i]) > threshold;
}

std::string Residuals(const Campaign& c, const CampaignFusion& f, double threshold) {
  std::string text = Format("%-32s %14s %11s\n", "measurement", "residual", "normalised");
  // The index i addresses the row, its residual and its normalised residual alike, so these three
  // sequences must keep the same order and length.
  for (std::size_t i = 0; i < f.problem.rows.size(); ++i) {
    const FusionRow& row = f.problem.rows[i];
    const double n = f.fix.normalised[i];
    // The temporary strings behind the c_str() calls live until the end of this full expression,
    // which covers the outer Format call; storing such a pointer first would leave it dangling.
    text += Format("  %-30s %11.4f %-2s %11s%s\n", TerminalText(RowLabel(c, row)).c_str(),
                   Shown(row, f.fix.residuals[i]), Unit(row),
                   std::isfinite(n) ? Format("%.2f", n).c_str() : "-",
                   IsOutlier(f.fix, i, threshold) ? "  outlier" : "");
  }
  return text;
}

// The station's calibration of each pair set (measured minus modelled).
struct SetCalibration {
  std::string set;
  ReferenceCalibration calibration;
};

std::vector<SetCalibration> SetCalibrations(const Campaign& c) {
  std::vector<SetCalibration> out;
  for (const MeasurementSet& set : c.sets) {
    // Sets of other kinds are skipped, so the result can be shorter than c.sets and its indices do
    // not match; the set's name is carried along instead.
    if (set.kind != SetKind::Pair) continue;
    const PairSet& p = set.pair;
    // These flags also guard the dereferences of p.tdoa and p.fdoa below. A set that measured
    // neither quantity gets no entry.
    const bool t = p.tdoa && p.tdoa->measured, f = p.fdoa && p.fdoa->measured;
    if (!t && !f) continue;
    // A quantity that was not measured goes in as nullopt, never as a zero that could pass for a
    // measurement. Only the frequency's sigma falls back to 0.0, together with its empty
    // reference.
    out.push_back({set.name, CalibrationOf(p.sat1, p.sat2, p.refStation, p.freqRef,
                                           t ? std::optional<double>(p.tdoa->ref) : std::nullopt,
                                           f ? std::optional<double>(p.fdoa->ref) : std::nullopt,
                                           f ? p.fdoa->sigmaRef : 0.0, set.frequencyPlan)});
  }
  return out;
}

std::string CalibrationRows(const Campaign& c) {
  std::string text;
  for (const SetCalibration& s : SetCalibrations(c)) {
    const ReferenceCalibration& r = s.calibration;
    // Seconds become microseconds here, so 2.5e-6 s prints as +2.500. The sign is always printed
    // because the value is a difference, and a value that is not finite becomes a dash.
    text += Format("reference  %s: calibration tdoa %s us, fdoa %s Hz\n", s.set.c_str(),
                   std::isfinite(r.tdoa_s) ? Format("%+.3f", r.tdoa_s * 1e6).c_str() : "-",
                   std::isfinite(r.fdoa_hz) ? Format("%+.4f", r.fdoa_hz).c_str() : "-");
    if (!r.flag.empty()) text += "flag       " + s.set + ": " + r.flag + "\n";
  }
  return text;
}

// The first set and satellite whose state a correction is for.
std::string CorrectionLabel(const Campaign& c, const CampaignFusion& f,
                            const SatelliteCorrection& k) {
  // setSources runs parallel to c.sets, and each inner list gives the state number used in each
  // slot. The search stops at the first match, so a state shared by several sets is named after
  // the earliest one.
  for (std::size_t i = 0; i < f.problem.setSources.size(); ++i) {
    const std::vector<int>& own = f.problem.setSources[i];
    for (std::size_t slot = 0; slot < own.size(); ++slot) {
      if (own[slot] != k.source) continue;
      // In a pair, slot 0 is sat1 and the other sat2; in an epoch set the slot itself is the epoch
      // number, counted from zero.
      const bool pair = c.sets[i].kind == SetKind::Pair;
      return c.sets[i].name +
             (pair ? (slot == 0 ? " sat1" : " sat2") : " epoch " + std::to_string(slot));
    }
  }
  // Still gives a usable label when no set lists this source.
  return "state " + std::to_string(k.source);
}

std::string CorrectionLines(const Campaign& c, const CampaignFusion& f) {
  if (c.references.empty()) return "";
  std::string text = Format("references %zu reference emitters", c.references.size());
  // A negative count means that it could not be told which directions are observed, which differs
  // from zero, where none is. The negative case has to be caught before the count is printed.
  if (f.fix.observedDirections < 0) {
    text +=
        Format(": %d directions of the satellites' errors, too many to tell which they observe\n",
               f.fix.correctionDirections);
  } else if (f.fix.observedDirections == 0) {
    text +=
        ": they observe no correction of the satellites (too few, too coarse or badly "
        "placed); the ellipse holds the satellites' errors as given\n";
  } else {
    text += Format(
        ": they at least halve the variance of %d of %d directions of the "
        "satellites' errors\n",
        f.fix.observedDirections, f.fix.correctionDirections);
  }
  for (const SatelliteCorrection& k : f.fix.corrections) {
    // Length of the three-component offset: components 3, 4 and 12 m give 13 m.
    const double offset = std::sqrt(k.offset[0] * k.offset[0] + k.offset[1] * k.offset[1] +
                                    k.offset[2] * k.offset[2]);
    // Entries 0, 7 and 14 are the first three diagonal elements of a 6 by 6 matrix stored in
    // sequence (6 * i + i). The root of their sum is one figure for the three position variances,
    // whatever the direction of the axes.
    const double sigma = std::sqrt(k.covariance[0] + k.covariance[7] + k.covariance[14]);
    // Combined in the same way as sigma, so that the two printed figures can be compared directly
    // as after and before.
    const double prior =
        std::sqrt(k.priorSigma[0] * k.priorSigma[0] + k.priorSigma[1] * k.priorSigma[1] +
                  k.priorSigma[2] * k.priorSigma[2]);
    text += Format("  correction %-24s %9.1f m (sigma %.1f m, %.1f m before)\n",
                   CorrectionLabel(c, f, k).c_str(), offset, sigma, prior);
  }
  return text;
}

Json CalibrationsJson(const Campaign& c) {
  Json out = Json::array();
  for (const SetCalibration& s : SetCalibrations(c)) {
    const ReferenceCalibration& r = s.calibration;
    // Values stay in seconds and hertz, unrounded. Null stands where CalibrationRows prints a dash
    // or leaves out the flag line.
    out.push_back({{"set", s.set},
                   {"tdoaS", std::isfinite(r.tdoa_s) ? Json(r.tdoa_s) : Json(nullptr)},
                   {"fdoaHz", std::isfinite(r.fdoa_hz) ? Json(r.fdoa_hz) : Json(nullptr)},
                   {"flag", r.flag.empty() ? Json(nullptr) : Json(r.flag)}});
  }
  return out;
}

}  // namespace

std::string CampaignTable(const Campaign& c, const CampaignFusion& f, double threshold) {
  std::string text = Summary(c, f) + Place("fused fix", f.fix.position, c) + Figures(c, f);
  if (f.mirror) {
    text += Place("mirror", f.mirror->position, c);
    text += Format("           delta chi-square %.3f (rejected beyond %.3f): %s\n",
                   f.deltaChiSquare, MIRROR_REJECTION_DELTA_CHI_SQUARE, MirrorVerdict(f));
  } else {
    text += std::string("mirror     ") + MirrorVerdict(f) + "\n";
  }
  if (c.truth) text += Place("truth", *c.truth, c);
  // The numbers in f.dropped index the rows of the full problem, so it is rebuilt from the
  // campaign. Looking them up in f.problem.rows could name another measurement.
  const FusionProblem all = BuildFusionProblem(c);
  for (int row : f.dropped) {
    text += "dropped    " + TerminalText(RowLabel(c, all.rows[row])) +
            " (an outlier; refitted without)\n";
  }
  text +=
      Format("outliers   %zu beyond |normalised residual| %.2f\n", f.outliers.size(), threshold);
  if (!f.approximation.empty()) text += "note       " + f.approximation + "\n";
  return text + CalibrationRows(c) + CorrectionLines(c, f) + Residuals(c, f, threshold);
}

// What the reference emitters tell of the satellites.
std::string CampaignJsonReport(const Campaign& c, const CampaignFusion& f, double threshold) {
  const auto place = [&c](const GeoPoint& p) {
    // Used for the fix, the mirror and the truth, so that all three have the same fields. The
    // distance is converted from metres, 12345 m giving 12.345, and its key is absent without a
    // truth.
    Json out{{"lon", p.lon}, {"lat", p.lat}, {"height", p.height}};
    if (c.truth) out["toTruthKm"] = GeodesicDistance(p, *c.truth) / 1000.0;
    return out;
  };
  const FusionProblem all = BuildFusionProblem(c);
  Json residuals = Json::array();
  for (std::size_t i = 0; i < f.problem.rows.size(); ++i) {
    const FusionRow& row = f.problem.rows[i];
    const double n = f.fix.normalised[i];
    // The residual is in the unit named beside it, as in the table, but the label is not passed
    // through TerminalText, which is applied to terminal output only.
    residuals.push_back({{"measurement", RowLabel(c, row)},
                         {"set", row.set},
                         {"residual", Shown(row, f.fix.residuals[i])},
                         {"unit", Unit(row)},
                         {"normalised", std::isfinite(n) ? Json(n) : Json(nullptr)},
                         {"outlier", IsOutlier(f.fix, i, threshold)}});
  }
  Json dropped = Json::array();
  for (int row : f.dropped) dropped.push_back(RowLabel(c, all.rows[row]));
  // Stays null without a mirror, so the key is present in either case.
  Json mirror = nullptr;
  if (f.mirror) {
    mirror = place(f.mirror->position);
    mirror["chiSquare"] = f.mirror->chiSquare;
    mirror["deltaChiSquare"] = f.deltaChiSquare;
  }
  Json starts = Json::array();
  for (const AgreedCandidate& a : f.starts) {
    starts.push_back({{"lon", a.start.lon}, {"lat", a.start.lat}, {"support", a.support}});
  }
  // These follow the agreed candidates in the same array; a null support is what tells them apart.
  for (const GeoPoint& g : f.gridStarts) {
    starts.push_back({{"lon", g.lon}, {"lat", g.lat}, {"support", nullptr}});
  }
  Json error = ErrorEllipseJson(f.error);
  error["errorSources"] = CampaignErrorSources(c);
  // An ordered_json keeps insertion order, so the order of this list is the order of the fields in
  // the output.
  Json out{{"name", c.name},
           {"sets", c.sets.size()},
           {"height", c.height},
           {"starts", starts},
           {"fix", place(f.fix.position)},
           {"error", error},
           {"chiSquare", f.fix.chiSquare},
           {"degreesOfFreedom", f.fix.degrees},
           {"pValue", std::isfinite(f.fix.pValue) ? Json(f.fix.pValue) : Json(nullptr)},
           {"mirror", mirror},
           {"mirrorRejected", f.mirrorRejected},
           {"outlierThreshold", threshold},
           {"dropped", dropped},
           {"residuals", residuals},
           {"referenceCalibrations", CalibrationsJson(c)},
           {"truth", c.truth ? place(*c.truth) : Json(nullptr)}};
  if (!f.approximation.empty()) out["approximation"] = f.approximation;
  if (!c.references.empty()) {
    Json corrections = Json::array();
    // Gives the full offset, covariance and prior sigmas, where CorrectionLines reduces each to
    // one length.
    for (const SatelliteCorrection& k : f.fix.corrections) {
      corrections.push_back({{"state", CorrectionLabel(c, f, k)},
                             {"offset", k.offset},
                             {"covariance", k.covariance},
                             {"priorSigma", k.priorSigma}});
    }
    // A negative observedDirections marks an undetermined count and becomes null, so that a reader
    // does not take it for a number; zero is kept as a real answer.
    out["references"] = {
        {"emitters", c.references.size()},
        {"observedDirections",
         f.fix.observedDirections >= 0 ? Json(f.fix.observedDirections) : Json(nullptr)},
        {"directions", f.fix.correctionDirections},
        {"corrections", corrections}};
  }
  return out.dump(2) + "\n";
}

}  // namespace tuka_tool
