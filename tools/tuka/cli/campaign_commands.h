// The campaign forms of fix, simulate and montecarlo: each command tells a
// campaign file (one with "sets") from a scenario file and hands it here.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "fix/window_choice.h"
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

// `text` is the file's content. A campaign's maps (GeoJSON, KML, SVG and
// the HTML page) draw each set's lines in `window`'s windows for that set.
int RunCampaignFixCommand(const std::string& file, const std::string& text, bool json,
                          const MapOutputs& maps, const FusionChoices& choices,
                          const WindowChoice& window);
int RunCampaignSimulateCommand(const std::string& file, const std::string& text,
                               const std::string& output);
// `svg` and `html` (empty: not wanted) draw the fused fixes of the first
// trials over the lines in `window`'s windows.
int RunCampaignMonteCarloCommand(const std::string& file, const std::string& text,
                                 std::uint64_t trials, unsigned threads, const std::string& svg,
                                 const std::string& html, const WindowChoice& window, bool json,
                                 std::optional<std::uint64_t> seed);

}  // namespace tuka_tool
