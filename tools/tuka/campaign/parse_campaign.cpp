#include "campaign/parse_campaign.h"

#include <string>

#include "io/input_error.h"
#include "io/utc_instant.h"
#include "scenario/json_fields.h"
#include "scenario/satellite_elements.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

double Deviation(const ObjectView& view, const char* key) {
  const double sigma = Number(view, key);
  if (!(sigma > 0.0)) FieldError(view, key, "a measurement's standard deviation must be positive");
  return sigma;
}

// The value of a measurement: required for a fix, optional for a simulation
// (which fills it), never half given.
bool MeasuredValues(const ObjectView& view, std::initializer_list<const char*> keys,
                    CampaignUse use) {
  bool any = false;
  const char* missing = nullptr;
  for (const char* key : keys) {
    if (Has(view, key)) {
      any = true;
    } else if (missing == nullptr) {
      missing = key;
    }
  }
  if (missing == nullptr) return true;
  if (any || use == CampaignUse::Measured) FieldError(view, missing, "missing");
  return false;
}

CalibratedDifference Difference(const ObjectView& parent, const char* key, CampaignUse use) {
  const ObjectView view = Object(parent, key);
  RejectUnknownFields(view, {"target", "ref", "sigma", "sigmaRef"});
  CalibratedDifference d;
  d.measured = MeasuredValues(view, {"target", "ref"}, use);
  if (d.measured) {
    d.target = Number(view, "target");
    d.ref = Number(view, "ref");
  }
  d.sigma = Deviation(view, "sigma");
  d.sigmaRef = OptionalNonNegative(view, "sigmaRef");
  return d;
}

std::string Instant(const ObjectView& view) {
  const std::string instant = Text(view, "instant");
  if (!ParseUtcInstant(instant)) {
    FieldError(view, "instant", "expected a UTC instant such as 2026-12-24T10:00:00Z");
  }
  return instant;
}

// A state vector, or elements (a TLE, or a TLE file and a satellite) turned
// into the state at the set's instant (or the record's own "at") by SGP4,
// as scenario files give them.
// `error` gets the element-set model's error of the state, unless the set's
// own ephemeris deviations give one.
SatState SetSatellite(const ObjectView& parent, const char* key, const std::string& instant,
                      const SetDeviations& deviations, std::vector<std::string>& warnings,
                      StateError& error) {
  const ObjectView view = Object(parent, key);
  if (!GivesElements(view.object)) return Satellite(parent, key);
  const std::string field = parent.prefix + key;
  const EarthOrientation orientation{};
  const ElementsContext context{view.source, field, instant, orientation};
  SatelliteElements origin;
  StateError model;
  const SatState state = StateFromElements(view.object, context, origin, warnings, model);
  if (deviations.position == 0.0 && deviations.velocity == 0.0 && !IsZero(model)) error = model;
  return state;
}

SetDeviations Deviations(const ObjectView& view) {
  SetDeviations d;
  if (Has(view, "ephemeris")) {
    const ObjectView e = Object(view, "ephemeris");
    RejectUnknownFields(e, {"position", "velocity"});
    d.position = OptionalNonNegative(e, "position");
    d.velocity = OptionalNonNegative(e, "velocity");
  }
  d.station = OptionalNonNegative(view, "stationSigma");
  return d;
}

void ReadPair(const ObjectView& view, CampaignUse use, MeasurementSet& set,
              std::vector<std::string>& warnings) {
  RejectUnknownFields(view, {"name", "instant", "sat1", "sat2", "refStation", "freqTarget",
                             "freqRef", "tdoa", "fdoa", "ephemeris", "stationSigma"});
  PairSet& p = set.pair;
  p.sat1 = SetSatellite(view, "sat1", set.instant, set.deviations, warnings, p.sat1Error);
  p.sat2 = SetSatellite(view, "sat2", set.instant, set.deviations, warnings, p.sat2Error);
  p.refStation = Position(view, "refStation");
  p.freqTarget = Carrier(view, "freqTarget");
  p.freqRef = Carrier(view, "freqRef");
  if (Has(view, "tdoa")) p.tdoa = Difference(view, "tdoa", use);
  if (Has(view, "fdoa")) p.fdoa = Difference(view, "fdoa", use);
  if (!p.tdoa && !p.fdoa) FieldError(view, "tdoa", "missing (a set needs \"tdoa\" or \"fdoa\")");
}

// An epoch's elements need their own "at": the epochs of a set are apart.
Epoch ReadEpoch(const ObjectView& view, CampaignUse use, const std::string& instant,
                const SetDeviations& deviations, std::vector<std::string>& warnings) {
  RejectUnknownFields(view, {"state", "doppler", "sigma"});
  Epoch epoch;
  epoch.state = SetSatellite(view, "state", instant, deviations, warnings, epoch.stateError);
  epoch.measured = MeasuredValues(view, {"doppler"}, use);
  if (epoch.measured) epoch.doppler = Number(view, "doppler");
  epoch.sigma = Deviation(view, "sigma");
  return epoch;
}

void ReadEpochs(const ObjectView& view, CampaignUse use, MeasurementSet& set,
                std::vector<std::string>& warnings) {
  RejectUnknownFields(view, {"name", "instant", "freq", "epochs", "ephemeris"});
  set.kind = SetKind::Epochs;
  set.epochs.freq = Carrier(view, "freq");
  const json& list = view.object.at("epochs");
  if (!list.is_array()) FieldError(view, "epochs", "expected an array, found " + TypeName(list));
  if (list.size() < 3) FieldError(view, "epochs", "one satellite needs at least 3 epochs");
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::string prefix = view.prefix + "epochs[" + std::to_string(k) + "].";
    if (!list[k].is_object()) {
      FieldError(view, "epochs[" + std::to_string(k) + "]",
                 "expected an object, found " + TypeName(list[k]));
    }
    set.epochs.epochs.push_back(
        ReadEpoch({list[k], prefix, view.source}, use, std::string(), set.deviations, warnings));
  }
}

MeasurementSet ReadSet(const ObjectView& view, std::size_t index, CampaignUse use,
                       std::vector<std::string>& warnings) {
  MeasurementSet set;
  set.name = Has(view, "name") ? Text(view, "name") : "set " + std::to_string(index + 1);
  set.instant = Instant(view);
  set.deviations = Deviations(view);
  if (Has(view, "epochs")) {
    if (Has(view, "sat1") || Has(view, "sat2")) {
      FieldError(view, "epochs",
                 "one satellite (\"epochs\") and two satellites (\"sat1\") cannot be mixed");
    }
    ReadEpochs(view, use, set, warnings);
  } else if (Has(view, "sat1") || Has(view, "sat2")) {
    ReadPair(view, use, set, warnings);
  } else {
    FieldError(view, "sat1", "missing (two satellites need \"sat1\", one satellite \"epochs\")");
  }
  return set;
}

}  // namespace

bool IsCampaignText(const std::string& text, const std::string& source) {
  const json document = ParseJsonText(text, source);
  return document.is_object() && document.contains("sets");
}

Campaign ParseCampaign(const std::string& text, const std::string& source, CampaignUse use) {
  const json document = ParseJsonText(text, source);
  if (!document.is_object()) {
    throw InputError(source + ": expected a JSON object at the top, found " + TypeName(document));
  }
  const ObjectView root{document, "", source};
  RejectUnknownFields(root, {"name", "height", "truth", "noise", "sets"});
  Campaign campaign;
  if (Has(root, "name")) campaign.name = Text(root, "name");
  if (Has(root, "height")) campaign.height = Number(root, "height");
  if (Has(root, "truth")) {
    campaign.truth = Position(root, "truth");
  } else if (use == CampaignUse::Simulation) {
    FieldError(root, "truth", "missing (simulate needs the emitter's position)");
  }
  if (Has(root, "noise")) {
    const ObjectView noise = Object(root, "noise");
    RejectUnknownFields(noise, {"seed"});
    campaign.noiseSeed = Unsigned(noise, "seed");
  }
  const json& sets = document.at("sets");
  if (!sets.is_array()) FieldError(root, "sets", "expected an array, found " + TypeName(sets));
  if (sets.empty()) FieldError(root, "sets", "a campaign needs at least one set");
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const std::string key = "sets[" + std::to_string(i) + "]";
    if (!sets[i].is_object())
      FieldError(root, key, "expected an object, found " + TypeName(sets[i]));
    campaign.sets.push_back(ReadSet({sets[i], key + ".", source}, i, use, campaign.warnings));
  }
  return campaign;
}

}  // namespace tuka_tool
