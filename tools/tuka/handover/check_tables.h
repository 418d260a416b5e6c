// The checks a fix's record holds, laid out for the page: the candidates
// that failed them and why, the mistakes that would explain the data, the
// crossing's conditioning, and what the reference station implies of the
// link (per set for a campaign, with the satellites' corrections that
// reference emitters give).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "handover/report_page.h"

namespace tuka_tool {

// "78.3 deg apart, condition number 1.23" of a candidate's "crossing"
// record ({angleDeg, conditionNumber}); "-" when it has none.
std::string CrossingText(const nlohmann::ordered_json& crossing);

// The rejected candidates of `rejected` (the fix record's array: name, lon,
// lat, height, reason, heightOffsetM, inWindow, inView, lineDistanceM,
// crossing, toFix1M): a table of each one's position and reason (figures
// "rejected-NAME-decimal", "rejected-NAME-reason"), and one of the figures
// its checks found.
std::vector<ReportTable> RejectedTables(const nlohmann::ordered_json& rejected);

// The fix record's "hints" (mistake, change, candidate, position), one row
// each; figures "hintN-mistake", "hintN-decimal" (N from 1).
ReportTable HintsTable(const nlohmann::ordered_json& hints);

// The station's calibration of a scenario ("referenceCalibration": tdoaS,
// fdoaHz, modelledTdoaS, modelledFdoaHz, flag); figures "calibration-tdoa",
// "calibration-fdoa", "calibration-flag".
ReportTable CalibrationTable(const nlohmann::ordered_json& calibration);

// A campaign's "referenceCalibrations" (set, tdoaS, fdoaHz, flag), a row per
// set; figures "calibration-SET-flag".
ReportTable SetCalibrationsTable(const nlohmann::ordered_json& calibrations);

// The flags of a scenario's calibration or a campaign's, one line each
// ("set 09:00: ..." for a campaign's).
std::vector<std::string> CalibrationFlags(const nlohmann::ordered_json& record);

// A campaign's "references" ("corrections": state, offset and priorSigma
// of x, y, z, vx, vy, vz in m and m/s, their 6x6 covariance), a row per
// corrected state: the position offset's size, its sigma and the sigma
// before, and the velocity offset's size; figures "correction-STATE".
ReportTable CorrectionsTable(const nlohmann::ordered_json& references);

}  // namespace tuka_tool
