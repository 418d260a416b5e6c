// What tuka measure prints: a table for people, JSON for programs.
#pragma once

#include <string>
#include <vector>

#include "recordings/carrier_estimate.h"
#include "recordings/difference_measurement.h"

namespace tuka_tool {

struct NamedCarrier {
  std::string recording;
  CarrierEstimate estimate;
};

std::string DifferenceReportText(const DifferenceMeasurement& m);
// {"tdoa", "fdoa", "tdoaSigma", "fdoaSigma", "snrDb", "peakRatio", ...}
std::string DifferenceReportJson(const DifferenceMeasurement& m);

// Each carrier, then fdoa0k = -(f_k - f_0) with its sigma, k >= 1.
std::string CarrierReportText(const std::vector<NamedCarrier>& carriers);
std::string CarrierReportJson(const std::vector<NamedCarrier>& carriers);

}  // namespace tuka_tool
