// The report of one scenario's fix: what `tuka fix --json` says, in the
// notations and units an analyst hands over, with the satellites, carriers
// and measurements it rests on, the map and, when its recordings were
// measured, their figures and cross-ambiguity surfaces.
#pragma once

#include <string>
#include <vector>

#include "fix/run_fix.h"
#include "handover/report_page.h"
#include "handover/report_parts.h"
#include "recordings/carrier_estimate.h"
#include "recordings/difference_measurement.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// One pair of recordings measured for the report.
struct MeasuredPair {
  std::string role;  // "target" or "reference"
  std::string first, second;
  DifferenceMeasurement measurement;
  std::string firstSampleTime;  // UTC, of the first recording; empty when it does not say
};

// One satellite's recordings at its three epochs, each carrier estimated
// for the report.
struct MeasuredCarrier {
  std::string recording;
  CarrierEstimate estimate;
  std::string firstSampleTime;  // UTC; empty when the recording does not say
};

struct ScenarioHandover {
  const Scenario& scenario;
  const FixOutcome& fix;
  // The record `tuka fix --json` prints for them: the figures come from it,
  // so that the page says what the JSON says ("rejected", "hints",
  // "noFix", "referenceCalibration", each candidate's "crossing", and an
  // error's list of sources when it has one).
  const nlohmann::ordered_json& record;
  std::string heightHow;  // how the candidates' height was set
  std::vector<MeasuredPair> recordings;
  std::vector<MeasuredCarrier> carriers;  // epochs 0, 1, 2, or none
};

ReportPage ScenarioReportPage(const ScenarioHandover& handover, const ReportProvenance& provenance);

}  // namespace tuka_tool
