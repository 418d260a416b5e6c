#include "handover/check_tables.h"

#include <cmath>

#include "io/format_text.h"
#include "io/readable_number.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

double Number(const Json& v) { return v.is_number() ? v.get<double>() : NAN; }

std::string Decimal(const Json& p) {
  return SignedFixed(Number(p["lat"]), 6) + " " + SignedFixed(Number(p["lon"]), 6);
}

std::string YesNo(const Json& v) {
  if (!v.is_boolean()) return "-";
  return v.get<bool>() ? "yes" : "NO";
}

std::string Text(const Json& v) { return v.is_string() ? v.get<std::string>() : "-"; }

std::string Microseconds(const Json& s) {
  return s.is_number() ? SignedFixed(s.get<double>() * 1e6, 6) + " us" : "-";
}

std::string Hz(const Json& hz) {
  return hz.is_number() ? SignedFixed(hz.get<double>(), 4) + " Hz" : "-";
}

// The size of elements [first, first + 3) of `v`.
double Norm3(const Json& v, std::size_t first) {
  if (!v.is_array() || v.size() < first + 3) return NAN;
  double sum = 0.0;
  for (std::size_t i = first; i < first + 3; ++i) sum += Number(v[i]) * Number(v[i]);
  return std::sqrt(sum);
}

}  // namespace

std::string CrossingText(const Json& crossing) {
  if (!crossing.is_object()) return "-";
  return Format("%.1f deg apart, condition number %.2f", Number(crossing["angleDeg"]),
                Number(crossing["conditionNumber"]));
}

std::vector<ReportTable> RejectedTables(const Json& rejected) {
  ReportTable why{{"candidate", "position (lat lon, deg)", "height", "reason"}, {}};
  ReportTable figures{{"candidate", "off its height", "in the window", "in view",
                       "from the two lines", "crossing", "from fix1"},
                      {}};
  for (const Json& r : rejected) {
    const std::string name = Text(r["name"]);
    const Json& lines = r["lineDistanceM"];
    why.rows.push_back({{name},
                        {Decimal(r), "rejected-" + name + "-decimal"},
                        {DistanceText(Number(r["height"]))},
                        {Text(r["reason"]), "rejected-" + name + "-reason"}});
    figures.rows.push_back(
        {{name},
         {DistanceText(Number(r["heightOffsetM"]))},
         {YesNo(r["inWindow"])},
         {YesNo(r["inView"])},
         {lines.is_array() && lines.size() == 2
              ? DistanceText(Number(lines[0])) + " and " + DistanceText(Number(lines[1]))
              : "-"},
         {CrossingText(r["crossing"])},
         {r.contains("toFix1M") ? DistanceText(Number(r["toFix1M"])) : "-"}});
  }
  return {why, figures};
}

ReportTable HintsTable(const Json& hints) {
  ReportTable table{{"mistake", "change", "candidate", "position (lat lon, deg)"}, {}};
  int n = 0;
  for (const Json& h : hints) {
    const std::string p = Format("hint%d", ++n);
    table.rows.push_back({{Text(h["mistake"]), p + "-mistake"},
                          {Text(h["change"])},
                          {Text(h["candidate"])},
                          {Decimal(h["position"]), p + "-decimal"}});
  }
  return table;
}

ReportTable CalibrationTable(const Json& c) {
  const Json measured_tdoa = Number(c["tdoaS"]) + Number(c["modelledTdoaS"]);
  const Json measured_fdoa = Number(c["fdoaHz"]) + Number(c["modelledFdoaHz"]);
  return {{"reference station", "measured", "modelled", "measured minus modelled"},
          {{{"tdoa"},
            {Microseconds(measured_tdoa)},
            {Microseconds(c["modelledTdoaS"])},
            {Microseconds(c["tdoaS"]), "calibration-tdoa"}},
           {{"fdoa"},
            {Hz(measured_fdoa)},
            {Hz(c["modelledFdoaHz"])},
            {Hz(c["fdoaHz"]), "calibration-fdoa"}},
           {{"verdict"},
            {"-"},
            {"-"},
            {c["flag"].is_string() ? "FLAGGED: " + c["flag"].get<std::string>()
                                   : "no link mistake explains it",
             "calibration-flag"}}}};
}

ReportTable SetCalibrationsTable(const Json& calibrations) {
  ReportTable table{
      {"set", "tdoa, measured minus modelled", "fdoa, measured minus modelled", "verdict"}, {}};
  for (const Json& c : calibrations) {
    const std::string set = Text(c["set"]);
    table.rows.push_back({{set},
                          {Microseconds(c["tdoaS"])},
                          {Hz(c["fdoaHz"])},
                          {c["flag"].is_string() ? "FLAGGED: " + c["flag"].get<std::string>()
                                                 : "no link mistake explains it",
                           "calibration-" + set + "-flag"}});
  }
  return table;
}

std::vector<std::string> CalibrationFlags(const Json& record) {
  std::vector<std::string> flags;
  const Json& one = record["referenceCalibration"];
  if (one.is_object() && one["flag"].is_string()) flags.push_back(one["flag"].get<std::string>());
  const Json& sets = record["referenceCalibrations"];
  if (sets.is_array()) {
    for (const Json& c : sets)
      if (c["flag"].is_string())
        flags.push_back("set " + Text(c["set"]) + ": " + c["flag"].get<std::string>());
  }
  return flags;
}

ReportTable CorrectionsTable(const Json& references) {
  ReportTable table{{"state", "position offset", "its sigma", "sigma before", "velocity offset"},
                    {}};
  for (const Json& k : references["corrections"]) {
    // The position's part of the 6x6 covariance (x, y, z, vx, vy, vz).
    const Json& cov = k["covariance"];
    const double sigma = cov.is_array() && cov.size() == 36
                             ? std::sqrt(Number(cov[0]) + Number(cov[7]) + Number(cov[14]))
                             : NAN;
    const std::string state = Text(k["state"]);
    table.rows.push_back({{state},
                          {DistanceText(Norm3(k["offset"], 0)), "correction-" + state},
                          {DistanceText(sigma)},
                          {DistanceText(Norm3(k["priorSigma"], 0))},
                          {Format("%.4f m/s", Norm3(k["offset"], 3))}});
  }
  return table;
}

}  // namespace tuka_tool
