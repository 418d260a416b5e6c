// Scenario files: JSON text to a checked Scenario. The format is described in
// docs/scenario-format.md.
#pragma once

#include <string>

#include "scenario/json_fields.h"
#include "scenario/scenario.h"

namespace tuka_tool {

// What the scenario is read for: a fix or a line trace needs the measured
// differences; a simulation needs the true emitter instead; a study of the
// geometry (coverage) needs neither.
enum class ScenarioUse { Measured, Simulation, Geometry };

// Parses and checks `text`, read from the file `source` (used in messages).
// Throws InputError with one line naming the file and the offending field:
// malformed JSON (with line and column), a missing, unknown or mistyped
// field, a non-finite number, a latitude outside +-90 degrees, a carrier that
// is not positive.
// The record `parent.earthOrientation`: UT1 - UTC within a second and polar
// motion within two arcseconds, as the IERS gives them (larger values are a
// unit mistaken); a "finals" file's name alone gives zeros.
EarthOrientation ReadEarthOrientation(const ObjectView& parent);

Scenario ParseScenario(const std::string& text, const std::string& source, ScenarioUse use);

// ReadTextFile followed by ParseScenario.
Scenario ReadScenario(const std::string& path, ScenarioUse use);

}  // namespace tuka_tool
