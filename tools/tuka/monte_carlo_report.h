// What `tuka montecarlo` prints: predicted and empirical figures side by side.
#pragma once

#include <string>

#include "monte_carlo_summary.h"
#include "predicted_error.h"
#include "scenario.h"

namespace tuka_tool {

std::string MonteCarloTable(const Scenario& scenario, const PredictedError& predicted,
                            const MonteCarloSummary& summary);

}  // namespace tuka_tool
