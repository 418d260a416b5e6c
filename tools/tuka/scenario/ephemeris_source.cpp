/*
 * Turns the text of a satellite file into a header and a function giving the Earth-fixed state at
 * an instant. The text's own form decides which of three readers builds the source, and each joins
 * its model to one orientation lookup. Parsing happens once, at reading; the returned function
 * owns or shares all it needs, so it outlives the request. Input errors from both stages pass
 * through one wrapper that puts a file name in front.
 */
#include "scenario/ephemeris_source.h"

#include <memory>
#include <vector>

#include "io/format_text.h"
#include "io/input_error.h"
#include "io/read_text_file.h"
#include "orbits/element_set_error.h"
#include "orbits/iers_finals.h"
#include "orbits/oem_ephemeris.h"
#include "orbits/oem_xml.h"
#include "orbits/tle_file.h"
#include "scenario/geostationary_record.h"
#include "scenario/json_fields.h"

namespace tuka_tool {
namespace {

// The Earth's orientation at an instant: the request's values, or the IERS
// series interpolated (which throws InputError outside its days).
using OrientationAt = std::function<EarthOrientation(const UtcInstant&)>;

// The finals file is read and parsed here, so a bad one fails when the source is made and not at
// the first state asked for. The table is held by shared pointer, so copies of the returned
// function share one table.
OrientationAt MakeOrientationAt(const EphemerisRequest& request) {
  if (request.finals.empty()) {
    const EarthOrientation fixed = request.orientation;
    return [fixed](const UtcInstant&) { return fixed; };
  }
  auto table = std::make_shared<const EarthOrientationTable>(
      ParseFinals2000A(ReadTextFile(request.finals), request.finals));
  return [table](const UtcInstant& t) { return EarthOrientationAt(*table, t); };
}

// The element-set model's figures for the set's class, in a line.
std::string ElementSetErrorText(const ElementSet& elements) {
  const OrbitClass orbit = ClassOfOrbit(elements);
  const ElementSetAccuracy a = AccuracyOfClass(orbit);
  // The accuracies are in metres and are divided by 1e3 to print km; %.2g keeps two significant
  // figures, so 1234 m prints as 1.2.
  return Format(
      "element-set model (%s): %.2g / %.2g / %.2g km radial / along-track / cross-track at the "
      "epoch, growing %.2g / %.2g / %.2g km a day",
      OrbitClassName(orbit), a.atEpoch_m[0] / 1e3, a.atEpoch_m[1] / 1e3, a.atEpoch_m[2] / 1e3,
      a.growth_m_day[0] / 1e3, a.growth_m_day[1] / 1e3, a.growth_m_day[2] / 1e3);
}

// Parses every set in the file, then picks the one requested; the header, names and states all
// come from that single set.
EphemerisSource ElementSetSource(const std::string& text, const EphemerisRequest& request) {
  const std::string& file = request.file;
  const std::vector<ElementSet> sets = ParseElementSets(text, file);
  const ElementSet elements = SelectElementSet(sets, request.satellite, file);
  EphemerisSource source;
  source.header = {{"satellite", elements.name},
                   {"catalogueNumber", elements.catalogue_number},
                   {"epoch", FormatUtcInstant(elements.epoch)},
                   {"frame", "Earth-fixed (m, m/s)"},
                   {"conversion",
                    "SGP4/SDP4 in TEME, to Earth-fixed by the sidereal time of 1982 and polar "
                    "motion"},
                   {"error", ElementSetErrorText(elements)}};
  // A set without a name line is known by its catalogue number, so objectName is not left blank
  // for want of a name.
  source.objectName = elements.name.empty() ? elements.catalogue : elements.name;
  source.objectId = elements.international_designator;
  // Shared pointers let the std::function be copied without copying the ephemeris. Copies also
  // share the one cache, which is handed to each call as changeable working state.
  auto ephemeris = std::make_shared<SatelliteEphemeris>(MakeSatelliteEphemeris(elements));
  auto cache = std::make_shared<ResonanceCache>();
  const OrientationAt orientation = MakeOrientationAt(request);
  source.at = [ephemeris, cache, orientation](const UtcInstant& t) {
    return EarthFixedStateAt(*ephemeris, t, orientation(t), cache.get());
  };
  return source;
}

// How the segment's states become Earth-fixed, in a line.
std::string Conversion(const OemSegment& segment) {
  std::string frame;
  switch (segment.frame) {
    case ReferenceFrame::kItrf:
      frame = "ITRF: Earth-fixed as given";
      break;
    case ReferenceFrame::kTeme:
      frame = "TEME to Earth-fixed by the sidereal time of 1982 and polar motion";
      break;
    default:
      frame = std::string(ReferenceFrameName(segment.frame)) +
              " to Earth-fixed by ERFA (IAU 2006/2000A, UT1 - UTC and polar motion)";
  }
  if (segment.timeScale != TimeScale::kUtc)
    frame +=
        std::string(", ") + TimeScaleName(segment.timeScale) + " to UTC by ERFA's leap seconds";
  return frame;
}

EphemerisSource OemSource(const std::string& text, const EphemerisRequest& request) {
  auto file = std::make_shared<OemFile>(ParseOemText(text, request.file));
  // The header, the names and the satellite check use the first segment alone, whereas the states
  // below are looked up in the whole file.
  const OemSegment& first = file->segments.front();
  // An empty request accepts whatever the file holds; otherwise the text must equal the object's
  // name or its id exactly.
  if (!request.satellite.empty() && request.satellite != first.objectName &&
      request.satellite != first.objectId)
    throw InputError(request.file + ": holds " + first.objectName + " (" + first.objectId +
                     "), not \"" + request.satellite + "\"");
  EphemerisSource source;
  source.header = {{"satellite", first.objectName},
                   {"objectId", first.objectId},
                   {"source", "orbit ephemeris message"},
                   {"frame", "Earth-fixed (m, m/s)"},
                   {"conversion", Conversion(first)},
                   {"error", first.covariances.empty() ? "none given (no covariance)"
                                                       : "the file's covariance"}};
  source.objectName = first.objectName;
  source.objectId = first.objectId;
  const std::string name = request.file;
  const OrientationAt orientation = MakeOrientationAt(request);
  auto cache = std::make_shared<CelestialCache>();
  // The whole file is captured by shared pointer and its name by value, as both are needed long
  // after this function returns. Any warning about the point is passed on beside its state.
  source.at = [file, name, orientation, cache](const UtcInstant& t) {
    const OemPoint point = OemStateAt(*file, name, t, orientation(t), cache.get());
    return EphemerisPoint{point.state, point.warning};
  };
  return source;
}

EphemerisSource StationSource(const std::string& text, const EphemerisRequest& request) {
  const nlohmann::json document = ParseJsonText(text, request.file);
  const ObjectView root{document, "", request.file};
  // The object test comes first, so that a field is looked up only in a JSON object. Any text
  // starting with a brace that is not OEM arrives here, hence a message listing all three accepted
  // kinds.
  if (!document.is_object() || !Has(root, "geostationary"))
    throw InputError(request.file +
                     ": expected an element-set file, an orbit ephemeris message, or station "
                     "data {\"geostationary\": {...}}");
  // A misspelt or extra top-level field is refused instead of being silently ignored.
  RejectUnknownFields(root, {"geostationary"});
  const GeostationaryStation station = ReadGeostationaryRecord(Object(root, "geostationary"));
  double sigma[3];
  // Evaluated at zero time from the epoch, which is why the header line quotes these figures "at
  // the epoch".
  GeostationaryAccuracy(0.0, sigma);
  EphemerisSource source;
  source.header = {{"satellite", station.name},
                   {"epoch", FormatUtcInstant(station.epoch)},
                   {"source", "geostationary station data"},
                   {"frame", "Earth-fixed (m, m/s)"},
                   {"conversion",
                    "linear model of near-geostationary motion, sidereal time of "
                    "1982, polar motion"},
                   {"error", Format("station-data model: %.0f m radial, %.0f m along-track, %.0f "
                                    "m cross-track at the epoch, growing with time",
                                    sigma[0], sigma[1], sigma[2])}};
  source.objectName = station.name;
  // The name serves as the id too.
  source.objectId = station.name;
  const OrientationAt orientation = MakeOrientationAt(request);
  source.at = [station, orientation](const UtcInstant& t) {
    return EphemerisPoint{GeostationaryStateAt(station, t, orientation(t)), ""};
  };
  return source;
}

// The order matters: both OEM forms are tried first, then a leading brace after white space means
// station data. Everything else, blank text included, goes to the element-set parser, which has no
// test of its own here.
EphemerisSource SourceOfKind(const std::string& text, const EphemerisRequest& request) {
  if (LooksLikeOem(text) || LooksLikeOemXml(text)) return OemSource(text, request);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text[first] == '{') return StationSource(text, request);
  return ElementSetSource(text, request);
}

// The error, its message led by the file (or the finals file) it concerns.
InputError Named(const InputError& e, const EphemerisRequest& request) {
  // rfind at position 0 is a "starts with" test. For file sat.tle, "bad line" becomes "sat.tle:
  // bad line", while a message already led by that name stays as it is. The finals name is tested
  // only when given, since an empty one would match any message starting with a colon.
  const std::string what = e.what();
  const bool named = what.rfind(request.file + ":", 0) == 0 ||
                     (!request.finals.empty() && what.rfind(request.finals + ":", 0) == 0);
  return InputError(named ? what : request.file + ": " + what);
}

}  // namespace

EphemerisSource ReadEphemerisSource(const std::string& text, const EphemerisRequest& request) {
  EphemerisSource source;
  try {
    source = SourceOfKind(text, request);
  } catch (const InputError& e) {
    throw Named(e, request);
  }
  // The inner function is moved into the new closure before source.at is overwritten, so the
  // wrapper calls the reader's function and not itself. The request is copied because errors can
  // arise at any later call; exceptions other than InputError pass unchanged.
  source.at = [at = std::move(source.at), request](const UtcInstant& t) {
    try {
      return at(t);
    } catch (const InputError& e) {
      throw Named(e, request);
    }
  };
  return source;
}

}  // namespace tuka_tool
