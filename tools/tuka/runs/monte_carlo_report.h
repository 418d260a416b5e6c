// What `tuka montecarlo` prints: predicted and empirical figures side by side.
#pragma once

#include <string>

#include "error/predicted_error.h"
#include "runs/monte_carlo_summary.h"
#include "scenario/scenario.h"

namespace tuka_tool {

std::string MonteCarloTable(const Scenario& scenario, const PredictedError& predicted,
                            const MonteCarloSummary& summary);

}  // namespace tuka_tool
