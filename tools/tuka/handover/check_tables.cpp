/*
 * Formats the checks in a fix's JSON record as report tables. Small helpers turn single values
 * into text or numbers, and the table functions combine them row by row. A value of an unexpected
 * type mostly becomes a dash or NAN instead of an exception, so one bad entry does not cost the
 * table. The second string of a cell names its figure, and several of these names are built from
 * names in the record.
 */
#include "handover/check_tables.h"

#include <cmath>

#include "handover/record_field.h"
#include "io/format_text.h"
#include "io/readable_number.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

// NAN carries through sums and square roots, so a figure with one unusable part comes out as NAN,
// not as a plausible number.
double Number(const Json& v) { return v.is_number() ? v.get<double>() : NAN; }

std::string Decimal(const Json& p) {
  // Six decimals of a degree of latitude resolve about 0.1 m on the ground.
  return SignedFixed(Number(Field(p, "lat")), 6) + " " + SignedFixed(Number(Field(p, "lon")), 6);
}

std::string YesNo(const Json& v) {
  // A check with no boolean result prints a dash, which keeps "not known" apart from a failed
  // check's "NO".
  if (!v.is_boolean()) return "-";
  return v.get<bool>() ? "yes" : "NO";
}

std::string Text(const Json& v) { return v.is_string() ? v.get<std::string>() : "-"; }

std::string Microseconds(const Json& s) {
  // The record holds seconds: 0.0000125 becomes 12.5 us. Six decimals of a microsecond are a
  // picosecond, about 0.3 mm of range.
  return s.is_number() ? SignedFixed(s.get<double>() * 1e6, 6) + " us" : "-";
}

std::string Hz(const Json& hz) {
  return hz.is_number() ? SignedFixed(hz.get<double>(), 4) + " Hz" : "-";
}

// The size of elements [first, first + 3) of `v`.
double Norm3(const Json& v, std::size_t first) {
  // The length is tested before indexing, because a const JSON array does not check its bounds:
  // first = 3 needs at least six elements.
  if (!v.is_array() || v.size() < first + 3) return NAN;
  double sum = 0.0;
  for (std::size_t i = first; i < first + 3; ++i) sum += Number(v[i]) * Number(v[i]);
  return std::sqrt(sum);
}

}  // namespace

std::string CrossingText(const Json& crossing) {
  if (!crossing.is_object()) return "-";
  return Format("%.1f deg apart, condition number %.2f", Number(Field(crossing, "angleDeg")),
                Number(Field(crossing, "conditionNumber")));
}

std::vector<ReportTable> RejectedTables(const Json& rejected) {
  ReportTable why{{"candidate", "position (lat lon, deg)", "height", "reason"}, {}};
  ReportTable figures{{"candidate", "off its height", "in the window", "in view",
                       "from the two lines", "crossing", "from fix1"},
                      {}};
  for (const Json& r : rejected) {
    // The name goes into the figure names below, so two candidates of one name would share them.
    const std::string name = Text(Field(r, "name"));
    const Json& lines = Field(r, "lineDistanceM");
    why.rows.push_back({{name},
                        {Decimal(r), "rejected-" + name + "-decimal"},
                        {DistanceText(Number(Field(r, "height")))},
                        {Text(Field(r, "reason")), "rejected-" + name + "-reason"}});
    // The line distances print only as a complete pair. toFix1M is optional, so contains() is
    // asked before it is looked up.
    figures.rows.push_back(
        {{name},
         {DistanceText(Number(Field(r, "heightOffsetM")))},
         {YesNo(Field(r, "inWindow"))},
         {YesNo(Field(r, "inView"))},
         {lines.is_array() && lines.size() == 2
              ? DistanceText(Number(lines[0])) + " and " + DistanceText(Number(lines[1]))
              : "-"},
         {CrossingText(Field(r, "crossing"))},
         {r.contains("toFix1M") ? DistanceText(Number(Field(r, "toFix1M"))) : "-"}});
  }
  return {why, figures};
}

ReportTable HintsTable(const Json& hints) {
  ReportTable table{{"mistake", "change", "candidate", "position (lat lon, deg)"}, {}};
  int n = 0;
  for (const Json& h : hints) {
    // Hints are numbered by their place in the array, so a change of order there renames the
    // figures.
    const std::string p = Format("hint%d", ++n);
    table.rows.push_back({{Text(Field(h, "mistake")), p + "-mistake"},
                          {Text(Field(h, "change"))},
                          {Text(Field(h, "candidate"))},
                          {Decimal(Field(h, "position")), p + "-decimal"}});
  }
  return table;
}

ReportTable CalibrationTable(const Json& c) {
  // The record keeps the model's value and the difference, so the measurement is rebuilt by adding
  // them: 10 us modelled and 2 us of difference give 12 us measured. The sum is wrapped as Json
  // because Microseconds takes one.
  const Json measured_tdoa = Number(Field(c, "tdoaS")) + Number(Field(c, "modelledTdoaS"));
  const Json measured_fdoa = Number(Field(c, "fdoaHz")) + Number(Field(c, "modelledFdoaHz"));
  return {{"reference station", "measured", "modelled", "measured minus modelled"},
          {{{"tdoa"},
            {Microseconds(measured_tdoa)},
            {Microseconds(Field(c, "modelledTdoaS"))},
            {Microseconds(Field(c, "tdoaS")), "calibration-tdoa"}},
           {{"fdoa"},
            {Hz(measured_fdoa)},
            {Hz(Field(c, "modelledFdoaHz"))},
            {Hz(Field(c, "fdoaHz")), "calibration-fdoa"}},
           {{"verdict"},
            {"-"},
            {"-"},
            {Field(c, "flag").is_string() ? "FLAGGED: " + Field(c, "flag").get<std::string>()
                                          : "no link mistake explains it",
             "calibration-flag"}}}};
}

ReportTable SetCalibrationsTable(const Json& calibrations) {
  ReportTable table{
      {"set", "tdoa, measured minus modelled", "fdoa, measured minus modelled", "verdict"}, {}};
  for (const Json& c : calibrations) {
    const std::string set = Text(Field(c, "set"));
    // The set's name is part of the verdict's figure name and keeps the rows' figures apart.
    table.rows.push_back(
        {{set},
         {Microseconds(Field(c, "tdoaS"))},
         {Hz(Field(c, "fdoaHz"))},
         {Field(c, "flag").is_string() ? "FLAGGED: " + Field(c, "flag").get<std::string>()
                                       : "no link mistake explains it",
          "calibration-" + set + "-flag"}});
  }
  return table;
}

std::vector<std::string> CalibrationFlags(const Json& record) {
  std::vector<std::string> flags;
  const Json& one = Field(record, "referenceCalibration");
  // The object test comes first, so the flag is looked up only where a calibration exists. A
  // calibration without a flag adds no line.
  if (one.is_object() && Field(one, "flag").is_string())
    flags.push_back(Field(one, "flag").get<std::string>());
  const Json& sets = Field(record, "referenceCalibrations");
  if (sets.is_array()) {
    for (const Json& c : sets)
      if (Field(c, "flag").is_string())
        flags.push_back("set " + Text(Field(c, "set")) + ": " +
                        Field(c, "flag").get<std::string>());
  }
  return flags;
}

ReportTable CorrectionsTable(const Json& references) {
  ReportTable table{{"state", "position offset", "its sigma", "sigma before", "velocity offset"},
                    {}};
  for (const Json& k : Field(references, "corrections")) {
    // The position's part of the 6x6 covariance (x, y, z, vx, vy, vz).
    const Json& cov = Field(k, "covariance");
    // In a flat 6x6 array the diagonal sits at every seventh element, so 0, 7 and 14 are the
    // variances of x, y and z. Their sum's root is one overall sigma: variances 4, 4 and 1 give 3
    // m.
    const double sigma = cov.is_array() && cov.size() == 36
                             ? std::sqrt(Number(cov[0]) + Number(cov[7]) + Number(cov[14]))
                             : NAN;
    const std::string state = Text(Field(k, "state"));
    // Elements 0 to 2 are the position and 3 to 5 the velocity. The prior sigmas are combined by
    // the same root of squares as the sigma above, so the two columns can be compared.
    table.rows.push_back({{state},
                          {DistanceText(Norm3(Field(k, "offset"), 0)), "correction-" + state},
                          {DistanceText(sigma)},
                          {DistanceText(Norm3(Field(k, "priorSigma"), 0))},
                          {Format("%.4f m/s", Norm3(Field(k, "offset"), 3))}});
  }
  return table;
}

}  // namespace tuka_tool
