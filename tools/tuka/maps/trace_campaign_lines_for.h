// A campaign's lines in the window of the user's choice: each set's lines
// where that set's satellites look (auto), in the exports' windows
// (specified), or about them (a half-width), as `fix --window` does for a
// scenario.
#pragma once

#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "fix/traced_line.h"
#include "fix/window_choice.h"

namespace tuka_tool {

// Every set's lines of position (SetLineSources), a reference emitter's
// sets' too, each labelled with its set and traced in `choice`'s window
// for it.
// Throws InputError naming `file` when a set's satellites see no common
// region (auto).
std::vector<TracedLine> TraceCampaignLinesFor(const Campaign& campaign, const WindowChoice& choice,
                                              const std::string& file);

}  // namespace tuka_tool
