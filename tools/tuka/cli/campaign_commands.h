// The campaign forms of fix, simulate and montecarlo: each command tells a
// campaign file (one with "sets") from a scenario file and hands it here.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "maps/map_outputs.h"

namespace tuka_tool {

// What `tuka fix` takes beyond a scenario's options: the emitter's height
// and, for a campaign, what to do with outliers.
struct FusionChoices {
  std::optional<double> height;   // m above the ellipsoid; a campaign's own when not given
  double outlierThreshold = 3.0;  // |normalised residual|
  bool dropOutliers = false;
};

// --height, --outlier-threshold, --drop-outliers.
void AddFusionOptions(CLI::App& command, FusionChoices& choices);

// `text` is the file's content. A campaign's maps: GeoJSON, KML and SVG (an
// HTML page is refused: it draws scenarios only).
int RunCampaignFixCommand(const std::string& file, const std::string& text, bool json,
                          const MapOutputs& maps, const FusionChoices& choices);
int RunCampaignSimulateCommand(const std::string& file, const std::string& text,
                               const std::string& output);
int RunCampaignMonteCarloCommand(const std::string& file, const std::string& text,
                                 std::uint64_t trials, unsigned threads);

}  // namespace tuka_tool
