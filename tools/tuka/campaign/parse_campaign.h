// Campaign files: JSON text to a checked Campaign. The format is described
// in docs/campaign-format.md.
#pragma once

#include <string>
#include <vector>

#include "campaign/campaign.h"

namespace tuka_tool {

// What the campaign is read for: a fix needs every measured value; a
// simulation needs the truth and fills the values.
enum class CampaignUse { Measured, Simulation };

// Whether `text` is a campaign (a JSON object with "sets") rather than a
// scenario. Throws InputError for malformed JSON, as the parsers do.
bool IsCampaignText(const std::string& text, const std::string& source);

// Parses and checks `text`, read from the file `source`. Throws InputError
// with one line naming the file and the field ("sets[2].tdoa.sigma"): the
// errors of scenario files, and an empty list of sets, a set with neither
// a time nor a frequency difference, fewer than three epochs, a standard
// deviation of a measurement that is not positive, an instant that is not
// ISO 8601 UTC. Satellites may be given by elements as in scenario files
// ({"tle": [...]} or {"tleFile", "satellite"}, optionally with their own
// "at"); a pair's are propagated to the set's instant unless they give
// their own, an epoch's to its own "at", which it must give.
Campaign ParseCampaign(const std::string& text, const std::string& source, CampaignUse use);

// The files the campaign's satellites were read from (element sets,
// ephemeris messages), each once: a run's outputs must not replace them.
std::vector<std::string> CampaignInputFiles(const Campaign& campaign);

}  // namespace tuka_tool
