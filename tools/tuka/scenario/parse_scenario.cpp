#include "scenario/parse_scenario.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "io/check_json_text.h"
#include "io/input_error.h"
#include "io/read_text_file.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

// One JSON object of the file, with its path ("sat1.") for messages.
struct ObjectView {
  const json& object;
  std::string prefix;
  const std::string& source;
};

[[noreturn]] void FieldError(const ObjectView& view, const std::string& key,
                             const std::string& what) {
  throw InputError(view.source + ": field \"" + view.prefix + key + "\": " + what);
}

std::string TypeName(const json& value) {
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_null()) return "null";
  if (value.is_array()) return "an array";
  return "an object";
}

void RejectUnknownFields(const ObjectView& view, std::initializer_list<const char*> known) {
  for (const auto& item : view.object.items()) {
    bool isKnown = false;
    for (const char* name : known) isKnown = isKnown || item.key() == name;
    if (!isKnown) {
      throw InputError(view.source + ": unknown field \"" + view.prefix + item.key() + "\"");
    }
  }
}

bool Has(const ObjectView& view, const char* key) { return view.object.contains(key); }

double Number(const ObjectView& view, const char* key) {
  if (!Has(view, key)) FieldError(view, key, "missing");
  const json& value = view.object.at(key);
  if (!value.is_number()) FieldError(view, key, "expected a number, found " + TypeName(value));
  const double number = value.get<double>();
  if (!std::isfinite(number)) FieldError(view, key, "not a finite number");
  return number;
}

double Carrier(const ObjectView& view, const char* key) {
  const double f = Number(view, key);
  if (!(f > 0.0)) FieldError(view, key, "a carrier frequency must be positive (Hz)");
  return f;
}

double NonNegative(const ObjectView& view, const char* key) {
  const double value = Number(view, key);
  if (value < 0.0) FieldError(view, key, "a standard deviation cannot be negative");
  return value;
}

// Deviations added to the noise block later default to 0, so that older
// files keep their meaning.
double OptionalNonNegative(const ObjectView& view, const char* key) {
  return Has(view, key) ? NonNegative(view, key) : 0.0;
}

ObjectView Object(const ObjectView& parent, const char* key) {
  if (!Has(parent, key)) FieldError(parent, key, "missing");
  const json& value = parent.object.at(key);
  if (!value.is_object()) FieldError(parent, key, "expected an object, found " + TypeName(value));
  return {value, parent.prefix + key + ".", parent.source};
}

SatState Satellite(const ObjectView& parent, const char* key) {
  const ObjectView view = Object(parent, key);
  RejectUnknownFields(view, {"x", "y", "z", "vx", "vy", "vz"});
  return {Number(view, "x"),  Number(view, "y"),  Number(view, "z"),
          Number(view, "vx"), Number(view, "vy"), Number(view, "vz")};
}

GeoPoint Position(const ObjectView& parent, const char* key) {
  const ObjectView view = Object(parent, key);
  RejectUnknownFields(view, {"lon", "lat", "height"});
  GeoPoint point{Number(view, "lon"), Number(view, "lat"), Number(view, "height")};
  if (point.lat < -90.0 || point.lat > 90.0) {
    FieldError(view, "lat", "latitude outside -90 to 90 degrees");
  }
  return point;
}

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
  if (!Has(view, "seed")) FieldError(view, "seed", "missing");
  const json& seed = view.object.at("seed");
  if (!seed.is_number_unsigned()) {
    FieldError(view, "seed", "expected a non-negative integer, found " + TypeName(seed));
  }
  noise.seed = seed.get<std::uint64_t>();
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

json ParseJson(const std::string& text, const std::string& source) {
  CheckJsonText(text, source);
  return json::parse(text);
}

}  // namespace

Scenario ParseScenario(const std::string& text, const std::string& source, ScenarioUse use) {
  const json document = ParseJson(text, source);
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
