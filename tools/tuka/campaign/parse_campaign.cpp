/*
 * Reads a campaign's JSON text into a Campaign and stops with an error naming the field when
 * something does not hold. ParseCampaign reads the top-level fields first, because the sets need
 * the Earth orientation and the reference emitters. ReadSet then sends each set to ReadPairs,
 * ReadEpochs or ReadPair, which read their satellites through SetSatellite. One SatelliteReading
 * and one map of shared references pass through all sets, so that a name used in two of them is
 * checked for the same values.
 */
#include "campaign/parse_campaign.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "campaign/given_ephemeris_error.h"
#include "io/input_error.h"
#include "io/utc_instant.h"
#include "scenario/frequency_plan_json.h"
#include "scenario/json_fields.h"
#include "scenario/parse_scenario.h"
#include "scenario/satellite_elements.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

double Deviation(const ObjectView& view, const char* key) {
  const double sigma = Number(view, key);
  // Written as a negation so that NaN is refused along with zero and negative values. The fit
  // divides by the variance, so zero could not be weighted.
  if (!(sigma > 0.0)) FieldError(view, key, "a measurement's standard deviation must be positive");
  return sigma;
}

// The value of a measurement: required for a fix, optional for a simulation
// (which fills it), never half given.
bool MeasuredValues(const ObjectView& view, std::initializer_list<const char*> keys,
                    CampaignUse use) {
  // With the keys "target" and "ref", giving only "target" is an error in either use. Giving
  // neither returns false for a simulation and is an error for a fix, so a fix that gets past this
  // call has every value.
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
  RejectUnknownFields(view, {"target", "ref", "sigma", "sigmaRef", "refId"});
  CalibratedDifference d;
  // Without measured values `target` and `ref` keep their defaults, and only this flag tells them
  // from real numbers.
  d.measured = MeasuredValues(view, {"target", "ref"}, use);
  if (d.measured) {
    d.target = Number(view, "target");
    d.ref = Number(view, "ref");
  }
  d.sigma = Deviation(view, "sigma");
  d.sigmaRef = OptionalNonNegative(view, "sigmaRef");
  if (Has(view, "refId")) {
    d.refId = Text(view, "refId");
    // An empty refId is how the rest of the code recognises a difference that shares no reference,
    // so the file may not give one.
    if (d.refId.empty()) FieldError(view, "refId", "must name the reference measurement");
  }
  return d;
}

// Returns the text itself, not the parsed instant; the check here is what lets later code parse it
// again and rely on the result.
std::string Instant(const ObjectView& view) {
  const std::string instant = Text(view, "instant");
  if (!ParseUtcInstant(instant)) {
    FieldError(view, "instant", "expected a UTC instant such as 2026-12-24T10:00:00Z");
  }
  return instant;
}

// What every satellite record of the campaign reads with: the Earth's
// orientation, and the given state errors' sources read so far, by name,
// with their deviations.
struct SatelliteReading {
  // Copied from the campaign before any set is read; elements are turned into Earth-fixed states
  // with it.
  EarthOrientation orientation{};
  std::map<std::string, GivenEphemeris> sources;
  std::vector<std::string> files;  // the files satellites were read from, each once
};

bool SameDeviations(const GivenEphemeris& a, const GivenEphemeris& b) {
  // Exact comparison is enough because equal numbers in the file parse to equal doubles. The name
  // is left out, being the key the two were found by, and byAxes is included because a single
  // position deviation and one per axis describe different errors.
  return a.byAxes == b.byAxes && a.position == b.position && a.radial == b.radial &&
         a.alongTrack == b.alongTrack && a.crossTrack == b.crossTrack && a.velocity == b.velocity &&
         a.correlationTime_s == b.correlationTime_s;
}

// A state vector's own "ephemeris": its shared source and deviations.
GivenEphemeris ReadGivenEphemeris(const ObjectView& view, SatelliteReading& reading) {
  RejectUnknownFields(view, {"source", "position", "velocity", "correlationTime"});
  GivenEphemeris given;
  given.source = Text(view, "source");
  if (given.source.empty()) FieldError(view, "source", "must name the ephemeris");
  // "position" takes two forms: a number is one deviation for every Earth-fixed component, an
  // object gives one for each axis of the orbit.
  if (Has(view, "position") && view.object.at("position").is_object()) {
    const ObjectView axes = Object(view, "position");
    RejectUnknownFields(axes, {"radial", "alongTrack", "crossTrack"});
    given.byAxes = true;
    given.radial = OptionalNonNegative(axes, "radial");
    given.alongTrack = OptionalNonNegative(axes, "alongTrack");
    given.crossTrack = OptionalNonNegative(axes, "crossTrack");
  } else {
    given.position = OptionalNonNegative(view, "position");
  }
  given.velocity = OptionalNonNegative(view, "velocity");
  if (Has(view, "correlationTime")) {
    given.correlationTime_s = Number(view, "correlationTime");
    if (!(given.correlationTime_s > 0.0))
      FieldError(view, "correlationTime", "must be positive (s)");
  }
  // The first mention of a name sets its deviations and later ones must match. If one state gives
  // "A" a position of 50 and another gives it 60, the second is refused, since states of one
  // source share one error and it cannot have two sizes.
  const auto [at, added] = reading.sources.emplace(given.source, given);
  if (!added && !SameDeviations(at->second, given)) {
    FieldError(view, "source",
               "\"" + given.source +
                   "\" is given other deviations before (one ephemeris: the same position, "
                   "velocity and correlationTime wherever it is named)");
  }
  return given;
}

// A state vector (with, optionally, its own "ephemeris": the shared source it
// comes from and how far it may be off), or elements (a TLE, or a TLE file
// and a satellite) turned into the state at the set's instant (or the
// record's own "at") by SGP4, as scenario files give them.
// `error` gets the given error, or the element-set model's error of the
// state unless the set's own ephemeris deviations give one.
SatState SetSatellite(const ObjectView& parent, const char* key, const std::string& instant,
                      const SetDeviations& deviations, std::vector<std::string>& warnings,
                      SatelliteReading& reading, StateError& error,
                      std::optional<GivenEphemeris>& given) {
  const ObjectView view = Object(parent, key);
  if (!GivesElements(view.object)) {
    // A bare state vector leaves `error` and `given` as the caller had them.
    if (!Has(view, "ephemeris")) return Satellite(parent, key);
    // Both would describe the same error of the same state, and it would be counted twice.
    if (deviations.position != 0.0 || deviations.velocity != 0.0) {
      FieldError(view, "ephemeris",
                 "a state's own ephemeris and the set's \"ephemeris\" deviations cannot both "
                 "be given: give its error in one place");
    }
    // A copy without "ephemeris" leaves just the six state fields to be checked, and the parsed
    // document stays as it was.
    nlohmann::json bare = view.object;
    bare.erase("ephemeris");
    const ObjectView state{bare, view.prefix, view.source};
    RejectUnknownFields(state, {"x", "y", "z", "vx", "vy", "vz"});
    const SatState s = StateFields(state);
    given = ReadGivenEphemeris(Object(view, "ephemeris"), reading);
    const std::optional<UtcInstant> at = ParseUtcInstant(instant);
    // When the instant does not parse, the error carries a default UtcInstant.
    error = GivenEphemerisError(*given, s, at ? *at : UtcInstant{});
    return s;
  }
  const std::string field = parent.prefix + key;
  // The full path of the record, such as "sets[0].sat1", for use in messages.
  const ElementsContext context{view.source, field, instant, reading.orientation};
  SatelliteElements origin;
  StateError model;
  const SatState state = StateFromElements(view.object, context, origin, warnings, model);
  // Either kind of file may have been opened, and an empty name means it was not. Many states can
  // come from one file, so it is listed only once, in the order of first use.
  for (const std::string* opened : {&origin.tleFileOpened, &origin.oemFileOpened})
    if (!opened->empty() &&
        std::find(reading.files.begin(), reading.files.end(), *opened) == reading.files.end())
      reading.files.push_back(*opened);
  // The set's own deviations take precedence over the element model, again so that one error is
  // not counted twice. Otherwise `error` keeps what the caller passed in.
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
  // Stands apart from "ephemeris" because it concerns the ground station and not the satellites.
  d.station = OptionalNonNegative(view, "stationSigma");
  return d;
}

void ReadPair(const ObjectView& view, CampaignUse use, MeasurementSet& set,
              std::vector<std::string>& warnings, SatelliteReading& reading) {
  // Refusing unknown names turns a misspelt optional field into an error instead of a silently
  // missing value. "emitter" is allowed here although ReferenceOf is what reads it.
  RejectUnknownFields(
      view, {"name", "instant", "sat1", "sat2", "refStation", "freqTarget", "freqRef", "tdoa",
             "fdoa", "ephemeris", "stationSigma", "frequencyPlan", "emitter"});
  PairSet& p = set.pair;
  // Needs set.instant and set.deviations, which ReadSet fills before it calls this.
  p.sat1 = SetSatellite(view, "sat1", set.instant, set.deviations, warnings, reading, p.sat1Error,
                        p.sat1Given);
  p.sat2 = SetSatellite(view, "sat2", set.instant, set.deviations, warnings, reading, p.sat2Error,
                        p.sat2Given);
  p.refStation = Position(view, "refStation");
  p.freqTarget = Carrier(view, "freqTarget");
  p.freqRef = Carrier(view, "freqRef");
  if (Has(view, "tdoa")) p.tdoa = Difference(view, "tdoa", use);
  if (Has(view, "fdoa")) p.fdoa = Difference(view, "fdoa", use);
  // Either difference alone is enough, but without both the set would add no row to the fit.
  if (!p.tdoa && !p.fdoa) FieldError(view, "tdoa", "missing (a set needs \"tdoa\" or \"fdoa\")");
  // Comes after the carriers because the plan is read against both of them.
  set.frequencyPlan = ReadFrequencyPlan(
      view, true, {{"freqTarget", p.freqTarget}, {"freqRef", p.freqRef}}, warnings);
}

// An epoch's elements need their own "at": the epochs of a set are apart.
Epoch ReadEpoch(const ObjectView& view, CampaignUse use, const std::string& instant,
                const SetDeviations& deviations, std::vector<std::string>& warnings,
                SatelliteReading& reading) {
  RejectUnknownFields(view, {"state", "doppler", "sigma"});
  Epoch epoch;
  // The state error and the given ephemeris are stored per epoch, so epochs of one set may name
  // different sources.
  epoch.state = SetSatellite(view, "state", instant, deviations, warnings, reading,
                             epoch.stateError, epoch.given);
  epoch.measured = MeasuredValues(view, {"doppler"}, use);
  if (epoch.measured) epoch.doppler = Number(view, "doppler");
  epoch.sigma = Deviation(view, "sigma");
  return epoch;
}

void ReadEpochs(const ObjectView& view, CampaignUse use, MeasurementSet& set,
                std::vector<std::string>& warnings, SatelliteReading& reading) {
  // Neither "stationSigma" nor a station is accepted, since a single satellite's Doppler has no
  // reference path.
  RejectUnknownFields(view, {"name", "instant", "freq", "epochs", "ephemeris", "emitter"});
  set.kind = SetKind::Epochs;
  set.epochs.freq = Carrier(view, "freq");
  const json& list = view.object.at("epochs");
  if (!list.is_array()) FieldError(view, "epochs", "expected an array, found " + TypeName(list));
  // Three is the number of unknowns such a set has by itself: the emitter's east and north offsets
  // and the carrier offset.
  if (list.size() < 3) FieldError(view, "epochs", "one satellite needs at least 3 epochs");
  for (std::size_t k = 0; k < list.size(); ++k) {
    // Extends the path so that a message names the exact field, for example
    // "sets[0].epochs[2].sigma".
    const std::string prefix = view.prefix + "epochs[" + std::to_string(k) + "].";
    if (!list[k].is_object()) {
      FieldError(view, "epochs[" + std::to_string(k) + "]",
                 "expected an object, found " + TypeName(list[k]));
    }
    // No instant is passed, because the set's single instant does not hold for epochs that lie
    // apart in time.
    set.epochs.epochs.push_back(ReadEpoch({list[k], prefix, view.source}, use, std::string(),
                                          set.deviations, warnings, reading));
  }
}

// The common channel's part of a difference's deviations: given, or that
// of equal noise in every channel (half the smallest variance of the pairs).
void CommonPart(const ObjectView& view, const char* kind, double smallest, double smallestRef,
                double& sigma, double& sigmaRef) {
  // A difference of two channels with equal noise has twice the variance of one, so the common
  // channel holds half: a smallest sigma of 10 gives 7.07, a variance of 50 out of 100.
  sigma = smallest / std::sqrt(2.0);
  sigmaRef = smallestRef / std::sqrt(2.0);
  // Once the file gives this kind, both values come from it, and the estimate above is not kept
  // for one that it leaves out.
  if (!Has(view, "common") || !Has(Object(view, "common"), kind)) return;
  const ObjectView k = Object(Object(view, "common"), kind);
  RejectUnknownFields(k, {"sigma", "sigmaRef"});
  sigma = OptionalNonNegative(k, "sigma");
  sigmaRef = OptionalNonNegative(k, "sigmaRef");
  // The common variance becomes the covariance between the pairs' rows. It has to fit within the
  // variance of every pair, so the smallest one sets the limit.
  if (sigma > smallest) {
    FieldError(k, "sigma", "exceeds a pair's own \"sigma\": the common channel is a part of it");
  }
  if (sigmaRef > smallestRef) {
    FieldError(k, "sigmaRef",
               "exceeds a pair's own \"sigmaRef\": the common channel is a part of it");
  }
}

// Several pairs measured against one common sat1 at one instant: one set
// per pair, their differences correlated through sat1's channel.
void ReadPairs(const ObjectView& view, CampaignUse use, const MeasurementSet& base, int group,
               std::vector<MeasurementSet>& out, std::vector<std::string>& warnings,
               SatelliteReading& reading) {
  RejectUnknownFields(view, {"name", "instant", "sat1", "refStation", "freqTarget", "freqRef",
                             "pairs", "common", "ephemeris", "stationSigma", "emitter"});
  if (Has(view, "common")) RejectUnknownFields(Object(view, "common"), {"tdoa", "fdoa"});
  // Everything the pairs share is filled into this one set, which each pair then copies; it must
  // be complete before the loop starts.
  MeasurementSet set = base;
  PairSet& p = set.pair;
  p.sat1 = SetSatellite(view, "sat1", set.instant, set.deviations, warnings, reading, p.sat1Error,
                        p.sat1Given);
  p.refStation = Position(view, "refStation");
  p.freqTarget = Carrier(view, "freqTarget");
  p.freqRef = Carrier(view, "freqRef");
  // Marks the pairs as measured through the same sat1 channel, so that their rows can be
  // correlated with one another.
  p.channelGroup = group;
  const json& list = view.object.at("pairs");
  if (!list.is_array()) FieldError(view, "pairs", "expected an array, found " + TypeName(list));
  if (list.size() < 2) {
    FieldError(view, "pairs", "a set of pairs needs at least 2 (one pair is an ordinary set)");
  }
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity also marks a kind that no pair has given.
  double least[4] = {inf, inf, inf, inf};  // tdoa sigma, sigmaRef, fdoa sigma, sigmaRef
  // `out` already holds the sets read earlier, and only those from here on belong to this group.
  const std::size_t first = out.size();
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::string key = "pairs[" + std::to_string(k) + "]";
    if (!list[k].is_object())
      FieldError(view, key, "expected an object, found " + TypeName(list[k]));
    const ObjectView pv{list[k], view.prefix + key + ".", view.source};
    RejectUnknownFields(pv, {"sat2", "tdoa", "fdoa"});
    MeasurementSet one = set;
    // A set named "A" becomes "A pair 1", "A pair 2" and so on, which keeps its pairs apart in
    // reports.
    one.name = base.name + " pair " + std::to_string(k + 1);
    one.pair.sat2 = SetSatellite(pv, "sat2", set.instant, set.deviations, warnings, reading,
                                 one.pair.sat2Error, one.pair.sat2Given);
    if (Has(pv, "tdoa")) one.pair.tdoa = Difference(pv, "tdoa", use);
    if (Has(pv, "fdoa")) one.pair.fdoa = Difference(pv, "fdoa", use);
    for (const char* kind : {"tdoa", "fdoa"}) {
      if (Has(pv, kind) && Has(Object(pv, kind), "refId")) {
        FieldError(Object(pv, kind), "refId",
                   "a pair of a set of pairs has its own reference measurement");
      }
    }
    if (!one.pair.tdoa && !one.pair.fdoa) {
      FieldError(pv, "tdoa", "missing (a pair needs \"tdoa\" or \"fdoa\")");
    }
    // The two minima are found separately and may come from different pairs: (10, 4) and (8, 6)
    // give 8 and 4.
    if (one.pair.tdoa) {
      least[0] = std::min(least[0], one.pair.tdoa->sigma);
      least[1] = std::min(least[1], one.pair.tdoa->sigmaRef);
    }
    if (one.pair.fdoa) {
      least[2] = std::min(least[2], one.pair.fdoa->sigma);
      least[3] = std::min(least[3], one.pair.fdoa->sigmaRef);
    }
    out.push_back(one);
  }
  CommonChannel common;
  // Skipped when no pair has a time difference, since the infinite starting value would otherwise
  // become the common deviation.
  if (std::isfinite(least[0])) {
    CommonPart(view, "tdoa", least[0], least[1], common.tdoaSigma, common.tdoaSigmaRef);
  }
  if (std::isfinite(least[2])) {
    CommonPart(view, "fdoa", least[2], least[3], common.fdoaSigma, common.fdoaSigmaRef);
  }
  // A second pass is needed because the smallest deviations are known only after the last pair has
  // been read.
  for (std::size_t k = first; k < out.size(); ++k) out[k].pair.common = common;
}

void ReadSet(const ObjectView& view, std::size_t index, CampaignUse use, int& groups,
             std::vector<MeasurementSet>& out, std::vector<std::string>& warnings,
             SatelliteReading& reading) {
  MeasurementSet set;
  // Unnamed sets are counted from 1, so index 2 becomes "set 3", whereas field paths in messages
  // count from 0.
  set.name = Has(view, "name") ? Text(view, "name") : "set " + std::to_string(index + 1);
  set.instant = Instant(view);
  // Must come before any satellite is read: SetSatellite uses these to decide whether a state may
  // have an error of its own.
  set.deviations = Deviations(view);
  // Handled first because it appends several sets to `out` and returns, so the base set itself is
  // never added.
  if (Has(view, "pairs")) {
    if (Has(view, "epochs") || Has(view, "sat2")) {
      FieldError(view, "pairs",
                 "a set of pairs (\"pairs\") gives its \"sat2\" in each pair, and no \"epochs\"");
    }
    // Each set of pairs takes its own group number, which keeps its rows uncorrelated with those
    // of other groups.
    ReadPairs(view, use, set, groups++, out, warnings, reading);
    return;
  }
  if (Has(view, "epochs")) {
    if (Has(view, "sat1") || Has(view, "sat2")) {
      FieldError(view, "epochs",
                 "one satellite (\"epochs\") and two satellites (\"sat1\") cannot be mixed");
    }
    ReadEpochs(view, use, set, warnings, reading);
  } else if (Has(view, "sat1") || Has(view, "sat2")) {
    ReadPair(view, use, set, warnings, reading);
  } else {
    FieldError(view, "sat1", "missing (two satellites need \"sat1\", one satellite \"epochs\")");
  }
  out.push_back(set);
}

// A reference measurement named by several sets is one measurement: of one
// kind, with one value and deviation, of one station through the same pair.
struct SharedReference {
  // Part of the comparison because one name cannot stand for both a time and a frequency.
  int kind = 0;  // 0 time, 1 frequency
  double ref = 0.0, sigmaRef = 0.0;
  bool measured = false;
  SatState sat1{}, sat2{};
  GeoPoint station{};
  double freqRef = 0.0;
};

bool Same(const SatState& a, const SatState& b) {
  // Plain == treats -0 and 0 as equal, just as the table of error sources does when it merges
  // states.
  return a.x == b.x && a.y == b.y && a.z == b.z && a.vx == b.vx && a.vy == b.vy && a.vz == b.vz;
}

// The sets read last (from the file's set `view`) against the references
// named before.
void CheckSharedReferences(const std::vector<MeasurementSet>& sets, std::size_t from,
                           const ObjectView& view,
                           std::map<std::string, SharedReference>& references) {
  // Starts at the first set just appended; earlier ones were checked when they were read, and
  // their names are in `references`.
  for (std::size_t i = from; i < sets.size(); ++i) {
    const MeasurementSet& set = sets[i];
    if (set.kind != SetKind::Pair) continue;
    // The pairs were appended in file order, so the distance from `from` is the position in
    // "pairs": with from 4 and i 6 the path begins "pairs[2].".
    const std::string pair =
        set.pair.channelGroup >= 0 ? "pairs[" + std::to_string(i - from) + "]." : "";
    for (int kind = 0; kind < 2; ++kind) {
      const std::optional<CalibratedDifference>& d = kind == 0 ? set.pair.tdoa : set.pair.fdoa;
      if (!d || d->refId.empty()) continue;
      const SharedReference mine{
          kind,          d->ref,        d->sigmaRef,         d->measured,
          set.pair.sat1, set.pair.sat2, set.pair.refStation, set.pair.freqRef};
      // The first set to use a name stays the standard that later ones are compared with, however
      // many sets lie between them.
      const auto [at, added] = references.emplace(d->refId, mine);
      if (added) continue;
      const SharedReference& first = at->second;
      // All of these must agree because the fit treats the rows as sharing a single reference
      // error. The carrier is compared only for a frequency, as a time difference does not depend
      // on it.
      const bool same =
          first.kind == kind && first.ref == mine.ref && first.sigmaRef == mine.sigmaRef &&
          first.measured == mine.measured && Same(first.sat1, mine.sat1) &&
          Same(first.sat2, mine.sat2) && first.station.lon == mine.station.lon &&
          first.station.lat == mine.station.lat && first.station.height == mine.station.height &&
          (kind == 0 || first.freqRef == mine.freqRef);
      if (!same) {
        FieldError(view, pair + (kind == 0 ? "tdoa.refId" : "fdoa.refId"),
                   "\"" + d->refId +
                       "\" names a reference measurement given otherwise before (one "
                       "measurement: the same kind, ref, sigmaRef, satellites, station and "
                       "carrier in every set that names it)");
      }
    }
  }
}

void ReadReferences(const ObjectView& root, std::vector<ReferenceEmitter>& out) {
  const json& list = root.object.at("references");
  if (!list.is_array())
    FieldError(root, "references", "expected an array, found " + TypeName(list));
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::string key = "references[" + std::to_string(k) + "]";
    if (!list[k].is_object())
      FieldError(root, key, "expected an object, found " + TypeName(list[k]));
    const ObjectView view{list[k], key + ".", root.source};
    RejectUnknownFields(view, {"name", "position"});
    ReferenceEmitter r{Text(view, "name"), Position(view, "position")};
    for (const ReferenceEmitter& other : out) {
      // Names must be unique because sets refer to a reference emitter by name alone.
      if (other.name == r.name) FieldError(view, "name", "\"" + r.name + "\" is named twice");
    }
    out.push_back(r);
  }
}

// The reference emitter a set measures ("emitter": its name), -1 for the unknown one.
int ReferenceOf(const ObjectView& set, const std::vector<ReferenceEmitter>& references) {
  // Without "emitter" the set measures the unknown emitter, which -1 stands for from here on.
  if (!set.object.is_object() || !Has(set, "emitter")) return -1;
  const std::string name = Text(set, "emitter");
  for (std::size_t k = 0; k < references.size(); ++k) {
    if (references[k].name == name) return static_cast<int>(k);
  }
  // A misspelt name must end the read: returning -1 would put a reference emitter's measurements
  // among those that locate the unknown one.
  FieldError(set, "emitter", "\"" + name + "\" is no reference emitter of \"references\"");
}

}  // namespace

// Tells a campaign from other input by its top-level "sets" alone, whose value is not looked at
// here. The text is parsed in full for this and again by ParseCampaign.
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
  RejectUnknownFields(
      root, {"name", "height", "truth", "noise", "earthOrientation", "references", "sets"});
  Campaign campaign;
  SatelliteReading reading;
  if (Has(root, "name")) campaign.name = Text(root, "name");
  if (Has(root, "height")) {
    campaign.height = Number(root, "height");
    // The negated form also refuses NaN, which would pass a test for being below the minimum or
    // above the maximum.
    if (!(campaign.height >= MIN_EMITTER_HEIGHT_M && campaign.height <= MAX_EMITTER_HEIGHT_M)) {
      FieldError(root, "height", "must lie between -10000 and 100000 m above the ellipsoid");
    }
  }
  if (Has(root, "truth")) {
    // Kept in either use when given, but only a simulation requires it.
    campaign.truth = Position(root, "truth");
  } else if (use == CampaignUse::Simulation) {
    FieldError(root, "truth", "missing (simulate needs the emitter's position)");
  }
  if (Has(root, "noise")) {
    const ObjectView noise = Object(root, "noise");
    RejectUnknownFields(noise, {"seed"});
    campaign.noiseSeed = Unsigned(noise, "seed");
  }
  if (Has(root, "earthOrientation")) {
    if (Has(Object(root, "earthOrientation"), "finals")) {
      FieldError(Object(root, "earthOrientation"), "finals",
                 "not read in campaigns: give the day's dut1, xp and yp");
    }
    campaign.earthOrientation = ReadEarthOrientation(root);
    // Has to happen before the sets are read, because elements are converted with this copy.
    reading.orientation = *campaign.earthOrientation;
  }
  // Read before the sets so that ReferenceOf can resolve their "emitter" names to indices.
  if (Has(root, "references")) ReadReferences(root, campaign.references);
  const json& sets = document.at("sets");
  // Counts sets of pairs over the whole campaign, so that a group number is never used twice.
  int groups = 0;
  std::map<std::string, SharedReference> references;
  if (!sets.is_array()) FieldError(root, "sets", "expected an array, found " + TypeName(sets));
  if (sets.empty()) FieldError(root, "sets", "a campaign needs at least one set");
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const std::string key = "sets[" + std::to_string(i) + "]";
    if (!sets[i].is_object())
      FieldError(root, key, "expected an object, found " + TypeName(sets[i]));
    // One entry of "sets" can append several sets, so its first index is noted before reading.
    const std::size_t from = campaign.sets.size();
    const ObjectView setView{sets[i], key + ".", source};
    const int reference = ReferenceOf(setView, campaign.references);
    ReadSet(setView, i, use, groups, campaign.sets, campaign.warnings, reading);
    // All pairs of one entry measure the same emitter, so each gets the same reference index.
    for (std::size_t k = from; k < campaign.sets.size(); ++k)
      campaign.sets[k].reference = reference;
    // Runs after each entry and not once at the end, so that a conflict is reported at the entry
    // that caused it.
    CheckSharedReferences(campaign.sets, from, setView, references);
  }
  campaign.inputFiles = reading.files;
  return campaign;
}

std::vector<std::string> CampaignInputFiles(const Campaign& campaign) {
  return campaign.inputFiles;
}

}  // namespace tuka_tool
