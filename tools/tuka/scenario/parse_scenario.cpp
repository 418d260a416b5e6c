/*
 * Builds a checked Scenario from JSON text in a fixed order. The top-level keys decide between two
 * satellites and one, then the settings shared by satellites given by elements are read (noise,
 * Earth orientation, common instant), then the satellites, carriers and measured values, and last
 * the frequency plan and truth. The Scenario is passed along and filled step by step, so later
 * steps rely on what earlier ones stored. Errors throw at once, while doubts gather in
 * scenario.warnings.
 */
#include "scenario/parse_scenario.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "io/input_error.h"
#include "io/read_text_file.h"
#include "scenario/frequency_plan_json.h"
#include "scenario/json_fields.h"
#include "scenario/satellite_elements.h"
#include "scenario/scenario_satellites.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

// A state vector, or elements with an instant (scenario/satellite_elements.h).
SatState Satellite(const ObjectView& parent, const char* key, Scenario& scenario,
                   const EarthOrientationTable* finals) {
  const ObjectView view = Object(parent, key);
  if (GivesElements(view.object)) {
    // Zeros stand in when the file gives no values. With a "finals" file this value goes unused,
    // as the table set below takes its place.
    const EarthOrientation orientation = scenario.earthOrientation.value_or(EarthOrientation{});
    const std::string field = key;
    ElementsContext context{view.source, field, scenario.at, orientation};
    context.finals = finals;
    if (scenario.noise) {
      // Written with ephemeris noise: up to ten deviations off the elements.
      context.position_tolerance_m += 10.0 * scenario.noise->position;
      context.velocity_tolerance_m_s += 10.0 * scenario.noise->velocity;
    }
    StateError error;
    const SatState state = StateFromElements(view.object, context, scenario.satelliteElements[key],
                                             scenario.warnings, error);
    // The noise block's ephemeris deviations, when given, are the file's own
    // error of every state and take the place of the element-set model.
    const bool given =
        scenario.noise && (scenario.noise->position > 0.0 || scenario.noise->velocity > 0.0);
    // A zero error is not stored, so WarnOfStatesWithoutError later lists this satellite among the
    // bare ones.
    if (!given && !IsZero(error)) scenario.stateErrors[key] = error;
    return state;
  }
  RejectUnknownFields(view, {"x", "y", "z", "vx", "vy", "vz"});
  return StateFields(view);
}

// Needs the setup's kind only, not its values: it runs before the satellites and measurements are
// read. The deviations "tdoa" and "fdoa" (with a station) or "fdoa" alone, and the seed, are
// required; the others default to 0.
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

// What a newcomer who fixes a file of satellites and truth alone needs to
// hear.
std::string SimulateHint(const ObjectView& root) {
  return Has(root, "truth")
             ? "missing (the file has no measurements: `tuka simulate` fills the measured fields "
               "from \"truth\")"
             : "missing (the file has no measurements: give them, or a \"truth\" from which "
               "`tuka simulate` fills them)";
}

// Whether the file gives no measured value at all.
bool WithoutMeasurements(const ObjectView& root) {
  // Holds the keys of both kinds of file, so the one test serves both.
  for (const char* key : {"tdoaTarget", "fdoaTarget", "tdoaRef", "fdoaRef", "fdoa01", "fdoa02"}) {
    if (Has(root, key)) return false;
  }
  return true;
}

// Measured values: all of `keys` or, where allowed, none of them. In a file
// without any measurement, the error says how to get them.
bool AllOrNone(const ObjectView& view, std::initializer_list<const char*> keys, bool required) {
  // After the loop, `missing` is the first absent key and `present` some key that was found, or
  // each is null if there is none.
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
  // A half-given group is an error whatever the use: "tdoaRef" alone fails on "fdoaRef" even for a
  // geometry study. With the whole group absent, the plain message is for files that hold some
  // other measurement, such as the reference pair without the target pair.
  if (present != nullptr || (required && !WithoutMeasurements(view))) {
    FieldError(view, missing, "missing");
  }
  // Reached only when the file has no measured value at all. Where the group is not required, its
  // absence is no error and the caller skips reading it.
  if (required) FieldError(view, missing, SimulateHint(view));
  return false;
}

void ReadTwoSatellites(const ObjectView& root, ScenarioUse use, Scenario& scenario,
                       const EarthOrientationTable* finals) {
  // "truth", "noise", "at", "earthOrientation" and "frequencyPlan" are listed so that they are
  // accepted; ParseScenario and its other helpers read them.
  RejectUnknownFields(
      root, {"name", "sat1", "sat2", "refStation", "freqTarget", "freqRef", "tdoaTarget", "tdoaRef",
             "fdoaTarget", "fdoaRef", "truth", "noise", "at", "earthOrientation", "frequencyPlan"});
  // Replaces the empty setup made by ReadElementsSettings. `m` refers into the variant, so nothing
  // may emplace the setup again while this function runs.
  TwoSatelliteMeasurements& m = scenario.setup.emplace<TwoSatelliteMeasurements>();
  m.sat1 = Satellite(root, "sat1", scenario, finals);
  m.sat2 = Satellite(root, "sat2", scenario, finals);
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

void ReadOneSatellite(const ObjectView& root, ScenarioUse use, Scenario& scenario,
                      const EarthOrientationTable* finals) {
  // "at" is not among the known fields: the three states share no common instant, and each record
  // given by elements must carry its own.
  RejectUnknownFields(root, {"name", "s0", "s1", "s2", "freq", "fdoa01", "fdoa02", "truth", "noise",
                             "earthOrientation", "frequencyPlan"});
  OneSatelliteMeasurements& m = scenario.setup.emplace<OneSatelliteMeasurements>();
  m.s0 = Satellite(root, "s0", scenario, finals);
  m.s1 = Satellite(root, "s1", scenario, finals);
  m.s2 = Satellite(root, "s2", scenario, finals);
  m.freq = Carrier(root, "freq");
  scenario.hasTargetMeasurements =
      AllOrNone(root, {"fdoa01", "fdoa02"}, use == ScenarioUse::Measured);
  if (scenario.hasTargetMeasurements) {
    m.fdoa01 = Number(root, "fdoa01");
    m.fdoa02 = Number(root, "fdoa02");
  }
}

}  // namespace

EarthOrientation ReadEarthOrientation(const ObjectView& parent) {
  const ObjectView view = Object(parent, "earthOrientation");
  // A series and fixed values exclude each other: beside "finals", a "dut1" is an unknown field.
  // The file is neither named nor opened here; ReadElementsSettings takes its name.
  if (Has(view, "finals")) {
    RejectUnknownFields(view, {"finals"});
    return {};
  }
  RejectUnknownFields(view, {"dut1", "xp", "yp", "finals"});
  EarthOrientation eop;
  // `value` refers to a member of `eop`, so the loop below stores straight into the result.
  struct Limit {
    const char* key;
    double& value;
    double bound;
    const char* unit;
  };
  for (const Limit& limit :
       {Limit{"dut1", eop.dut1_s, 1.0, "s"}, Limit{"xp", eop.xp_arcsec, 2.0, "arcseconds"},
        Limit{"yp", eop.yp_arcsec, 2.0, "arcseconds"}}) {
    if (!Has(view, limit.key)) continue;
    limit.value = Number(view, limit.key);
    // The bound itself is allowed. A dut1 of -0.3 passes, while 1.5 fails with "beyond 1 s"; the
    // cast to int keeps decimals out of that text.
    if (std::fabs(limit.value) > limit.bound)
      FieldError(view, limit.key,
                 "beyond " + std::to_string(static_cast<int>(limit.bound)) + " " + limit.unit);
  }
  return eop;
}

namespace {

// The instant and Earth orientation that satellites given by elements share,
// and the noise, whose ephemeris deviations they are checked with.
void ReadElementsSettings(const ObjectView& root, bool two, Scenario& scenario) {
  // The kind must be set before Noise, which asks HasStation which fields to allow.
  if (two) {
    scenario.setup.emplace<TwoSatelliteMeasurements>();
  } else {
    scenario.setup.emplace<OneSatelliteMeasurements>();
  }
  if (Has(root, "noise")) scenario.noise = Noise(root, scenario.setup);
  if (Has(root, "earthOrientation")) {
    // Called for "finals" too, since it also refuses unknown fields; its zeros are then dropped
    // and scenario.earthOrientation stays unset.
    const EarthOrientation eop = ReadEarthOrientation(root);
    const ObjectView view = Object(root, "earthOrientation");
    if (Has(view, "finals")) {
      scenario.finalsFile = Text(view, "finals");
      // Relative to the scenario file, not the working directory: "finals.txt" named in
      // "cases/a.json" opens "cases/finals.txt". An absolute name replaces the folder.
      const std::filesystem::path file = std::filesystem::path(root.source).parent_path() /
                                         std::filesystem::path(scenario.finalsFile);
      scenario.finalsFileOpened = file.lexically_normal().string();
    } else {
      scenario.earthOrientation = eop;
    }
  }
  if (!Has(root, "at")) return;
  const json& at = root.object.at("at");
  if (!at.is_string()) FieldError(root, "at", "expected a string, found " + TypeName(at));
  // Kept as text; it is parsed when a satellite given by elements has no "at" of its own.
  scenario.at = at.get<std::string>();
}

// Must follow the reading of the satellites' block, as the plan is compared with the carriers
// stored there.
void ReadFrequencyPlan(const ObjectView& root, Scenario& scenario) {
  std::vector<std::pair<std::string, double>> carriers;
  if (const auto* m = std::get_if<TwoSatelliteMeasurements>(&scenario.setup)) {
    carriers = {{"freqTarget", m->freqTarget}, {"freqRef", m->freqRef}};
  } else {
    carriers = {{"freq", std::get<OneSatelliteMeasurements>(scenario.setup).freq}};
  }
  scenario.frequencyPlan =
      ReadFrequencyPlan(root, HasStation(scenario.setup), carriers, scenario.warnings);
}

// Ellipses come from the noise block: state vectors given bare (without
// ephemeris deviations) leave them holding the measurement noise alone.
void WarnOfStatesWithoutError(const std::string& source, Scenario& scenario) {
  // Without a noise block there is nothing to warn of, and one positive ephemeris deviation covers
  // every state.
  if (!scenario.noise || scenario.noise->position > 0.0 || scenario.noise->velocity > 0.0) return;
  std::string bare;
  for (int k = 0; k < SatelliteCount(scenario.setup); ++k) {
    const char* name = SatelliteName(scenario.setup, k);
    if (scenario.stateErrors.count(name) == 0) bare += std::string(bare.empty() ? "" : ", ") + name;
  }
  if (bare.empty()) return;
  scenario.warnings.push_back(source + ": " + bare +
                              " without an ephemeris error: ellipses hold measurement noise only "
                              "(give noise.position and noise.velocity, or elements)");
}

}  // namespace

Scenario ParseScenario(const std::string& text, const std::string& source, ScenarioUse use) {
  const json document = ParseJsonText(text, source);
  if (!document.is_object()) {
    throw InputError(source + ": expected a JSON object at the top, found " + TypeName(document));
  }
  const ObjectView root{document, "", source};
  // One key settles the kind: a file with only "sat2" counts as two satellites and then fails on
  // the missing "sat1".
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
  ReadElementsSettings(root, two, scenario);
  // An IERS series gives each satellite the orientation at its own instant.
  std::optional<EarthOrientationTable> finals;
  if (!scenario.finalsFileOpened.empty()) {
    try {
      finals = ParseFinals2000A(ReadTextFile(scenario.finalsFileOpened), scenario.finalsFileOpened);
    } catch (const InputError& e) {
      // Puts the scenario's file and field before the message about the series file.
      throw InputError(source + ": field \"earthOrientation.finals\": " + e.what());
    }
  }
  // Points into the local `finals`, so it is valid only until this function returns and must not
  // be kept in the scenario.
  const EarthOrientationTable* table = finals ? &*finals : nullptr;
  if (two) {
    ReadTwoSatellites(root, use, scenario, table);
  } else {
    ReadOneSatellite(root, use, scenario, table);
  }
  ReadFrequencyPlan(root, scenario);
  // Read and checked whenever given, whatever the use; only a simulation requires it.
  if (Has(root, "truth")) {
    scenario.truth = Position(root, "truth");
  } else if (use == ScenarioUse::Simulation) {
    FieldError(root, "truth", "missing (simulate needs the emitter's position)");
  }
  // Comes after the satellites, whose stateErrors it looks up.
  WarnOfStatesWithoutError(source, scenario);
  return scenario;
}

Scenario ReadScenario(const std::string& path, ScenarioUse use) {
  return ParseScenario(ReadTextFile(path), path, use);
}

}  // namespace tuka_tool
