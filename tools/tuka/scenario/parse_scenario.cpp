#include "scenario/parse_scenario.h"

#include <initializer_list>
#include <string>

#include "io/input_error.h"
#include "io/read_text_file.h"
#include "scenario/json_fields.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

NoiseSettings Noise(const ObjectView& parent, const Setup& setup) {
  const ObjectView view = Object(parent, "noise");
  NoiseSettings noise;
  if (HasStation(setup)) {
    RejectUnknownFields(view,
                        {"tdoa", "fdoa", "seed", "tdoaRef", "fdoaRef", "position", "velocity"});
    noise.tdoa = NonNegative(view, "tdoa");
    noise.tdoaRef = OptionalNonNegative(view, "tdoaRef");
    noise.fdoaRef = OptionalNonNegative(view, "fdoaRef");
  } else {
    RejectUnknownFields(view, {"fdoa", "seed", "position", "velocity"});
  }
  noise.fdoa = NonNegative(view, "fdoa");
  noise.position = OptionalNonNegative(view, "position");
  noise.velocity = OptionalNonNegative(view, "velocity");
  noise.seed = Unsigned(view, "seed");
  return noise;
}

// Measured values: all of `keys` or, where allowed, none of them.
bool AllOrNone(const ObjectView& view, std::initializer_list<const char*> keys, bool required) {
  const char* present = nullptr;
  const char* missing = nullptr;
  for (const char* key : keys) {
    if (Has(view, key)) {
      present = key;
    } else if (missing == nullptr) {
      missing = key;
    }
  }
  if (missing == nullptr) return true;
  if (present != nullptr || required) FieldError(view, missing, "missing");
  return false;
}

void ReadTwoSatellites(const ObjectView& root, ScenarioUse use, Scenario& scenario) {
  RejectUnknownFields(root, {"name", "sat1", "sat2", "refStation", "freqTarget", "freqRef",
                             "tdoaTarget", "tdoaRef", "fdoaTarget", "fdoaRef", "truth", "noise"});
  TwoSatelliteMeasurements& m = scenario.setup.emplace<TwoSatelliteMeasurements>();
  m.sat1 = Satellite(root, "sat1");
  m.sat2 = Satellite(root, "sat2");
  m.refStation = Position(root, "refStation");
  m.freqTarget = Carrier(root, "freqTarget");
  m.freqRef = Carrier(root, "freqRef");
  const bool measured = use == ScenarioUse::Measured;
  scenario.hasReferenceMeasurements = AllOrNone(root, {"tdoaRef", "fdoaRef"}, measured);
  if (scenario.hasReferenceMeasurements) {
    m.tdoaRef = Number(root, "tdoaRef");
    m.fdoaRef = Number(root, "fdoaRef");
  }
  scenario.hasTargetMeasurements = AllOrNone(root, {"tdoaTarget", "fdoaTarget"}, measured);
  if (scenario.hasTargetMeasurements) {
    m.tdoaTarget = Number(root, "tdoaTarget");
    m.fdoaTarget = Number(root, "fdoaTarget");
  }
}

void ReadOneSatellite(const ObjectView& root, ScenarioUse use, Scenario& scenario) {
  RejectUnknownFields(root,
                      {"name", "s0", "s1", "s2", "freq", "fdoa01", "fdoa02", "truth", "noise"});
  OneSatelliteMeasurements& m = scenario.setup.emplace<OneSatelliteMeasurements>();
  m.s0 = Satellite(root, "s0");
  m.s1 = Satellite(root, "s1");
  m.s2 = Satellite(root, "s2");
  m.freq = Carrier(root, "freq");
  scenario.hasTargetMeasurements =
      AllOrNone(root, {"fdoa01", "fdoa02"}, use == ScenarioUse::Measured);
  if (scenario.hasTargetMeasurements) {
    m.fdoa01 = Number(root, "fdoa01");
    m.fdoa02 = Number(root, "fdoa02");
  }
}

}  // namespace

Scenario ParseScenario(const std::string& text, const std::string& source, ScenarioUse use) {
  const json document = ParseJsonText(text, source);
  if (!document.is_object()) {
    throw InputError(source + ": expected a JSON object at the top, found " + TypeName(document));
  }
  const ObjectView root{document, "", source};
  const bool two = Has(root, "sat1") || Has(root, "sat2");
  const bool one = Has(root, "s0") || Has(root, "s1") || Has(root, "s2");
  if (two && one) {
    throw InputError(source +
                     ": fields \"sat1\"/\"sat2\" (two satellites) and \"s0\"/\"s1\"/\"s2\"" +
                     " (one satellite) cannot be mixed");
  }
  if (!two && !one) {
    throw InputError(source +
                     ": field \"sat1\" (two satellites) or \"s0\" (one satellite) missing");
  }

  Scenario scenario;
  if (Has(root, "name")) {
    const json& name = document.at("name");
    if (!name.is_string()) FieldError(root, "name", "expected a string, found " + TypeName(name));
    scenario.name = name.get<std::string>();
  }
  if (two) {
    ReadTwoSatellites(root, use, scenario);
  } else {
    ReadOneSatellite(root, use, scenario);
  }
  if (Has(root, "truth")) {
    scenario.truth = Position(root, "truth");
  } else if (use == ScenarioUse::Simulation) {
    FieldError(root, "truth", "missing (simulate needs the emitter's position)");
  }
  if (Has(root, "noise")) scenario.noise = Noise(root, scenario.setup);
  return scenario;
}

Scenario ReadScenario(const std::string& path, ScenarioUse use) {
  return ParseScenario(ReadTextFile(path), path, use);
}

}  // namespace tuka_tool
