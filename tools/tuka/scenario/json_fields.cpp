/*
 * Typed, checked access to the fields of a parsed JSON object. Object walks down one level and
 * extends the path, the scalar readers check presence and then type, and a failed check ends in an
 * InputError built from the view's source and path. The readers named Fields leave unknown keys
 * alone; Satellite and Position refuse them before reading.
 */
#include "scenario/json_fields.h"

#include <cmath>

#include "io/check_json_text.h"
#include "io/input_error.h"

namespace tuka_tool {

using nlohmann::json;

void FieldError(const ObjectView& view, const std::string& key, const std::string& what) {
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
    // Compares the text, since key() is a std::string.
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
  // Integers are accepted too and converted to double.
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

// Deviations added to a block later default to 0, so that older files keep
// their meaning.
double OptionalNonNegative(const ObjectView& view, const char* key) {
  return Has(view, key) ? NonNegative(view, key) : 0.0;
}

std::uint64_t Unsigned(const ObjectView& view, const char* key) {
  if (!Has(view, key)) FieldError(view, key, "missing");
  const json& value = view.object.at(key);
  // The parser marks only integers written without a minus sign as unsigned. So -1 and 5.0 are
  // refused, as is an integer too large for 64 bits, which the parser stores as a floating-point
  // number.
  if (!value.is_number_unsigned()) {
    FieldError(view, key, "expected a non-negative integer, found " + TypeName(value));
  }
  return value.get<std::uint64_t>();
}

std::string Text(const ObjectView& view, const char* key) {
  if (!Has(view, key)) FieldError(view, key, "missing");
  const json& value = view.object.at(key);
  if (!value.is_string()) FieldError(view, key, "expected a string, found " + TypeName(value));
  return value.get<std::string>();
}

ObjectView Object(const ObjectView& parent, const char* key) {
  if (!Has(parent, key)) FieldError(parent, key, "missing");
  const json& value = parent.object.at(key);
  if (!value.is_object()) FieldError(parent, key, "expected an object, found " + TypeName(value));
  // Only the path is copied. The view refers to the parent's JSON and source name, so the document
  // and that string must outlive it.
  return {value, parent.prefix + key + ".", parent.source};
}

SatState StateFields(const ObjectView& view) {
  // Braces evaluate left to right, so of several missing fields the error names the first in this
  // order.
  return {Number(view, "x"),  Number(view, "y"),  Number(view, "z"),
          Number(view, "vx"), Number(view, "vy"), Number(view, "vz")};
}

SatState Satellite(const ObjectView& parent, const char* key) {
  const ObjectView view = Object(parent, key);
  RejectUnknownFields(view, {"x", "y", "z", "vx", "vy", "vz"});
  return StateFields(view);
}

GeoPoint PositionFields(const ObjectView& view) {
  GeoPoint point{Number(view, "lon"), Number(view, "lat"), Number(view, "height")};
  // Only the latitude has a range here; longitude and height need only be finite numbers.
  if (point.lat < -90.0 || point.lat > 90.0) {
    FieldError(view, "lat", "latitude outside -90 to 90 degrees");
  }
  return point;
}

GeoPoint Position(const ObjectView& parent, const char* key) {
  const ObjectView view = Object(parent, key);
  RejectUnknownFields(view, {"lon", "lat", "height"});
  return PositionFields(view);
}

json ParseJsonText(const std::string& text, const std::string& source) {
  // Runs first because json::parse throws the library's own exception type and knows nothing of
  // the source name.
  CheckJsonText(text, source);
  return json::parse(text);
}

}  // namespace tuka_tool
