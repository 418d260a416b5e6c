// Reading the fields of a JSON input file, with errors in one style: one line
// naming the file and the field's path ("sat1.vz"). Scenario and campaign
// files share these readers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "DLL_TUKA.h"

namespace tuka_tool {

// One JSON object of a file, with its path ("sat1.") for messages.
struct ObjectView {
  const nlohmann::json& object;
  std::string prefix;
  const std::string& source;
};

// Throws InputError "source: field "prefix+key": what".
[[noreturn]] void FieldError(const ObjectView& view, const std::string& key,
                             const std::string& what);

// "a number", "a string", ... for messages.
std::string TypeName(const nlohmann::json& value);

// Throws InputError naming the first field of the object not in `known`.
void RejectUnknownFields(const ObjectView& view, std::initializer_list<const char*> known);

bool Has(const ObjectView& view, const char* key);

// A finite number; missing, mistyped or non-finite values are refused.
double Number(const ObjectView& view, const char* key);

// A carrier frequency: a Number above 0 (Hz).
double Carrier(const ObjectView& view, const char* key);

// A standard deviation: a Number at or above 0.
double NonNegative(const ObjectView& view, const char* key);

// NonNegative when present, 0 otherwise.
double OptionalNonNegative(const ObjectView& view, const char* key);

// A non-negative integer that fits 64 bits (a seed).
std::uint64_t Unsigned(const ObjectView& view, const char* key);

// A string field.
std::string Text(const ObjectView& view, const char* key);

// The nested object `key`, with its path extended.
ObjectView Object(const ObjectView& parent, const char* key);

// A state vector {x, y, z, vx, vy, vz} (m, m/s), nothing else in it.
SatState Satellite(const ObjectView& parent, const char* key);

// A geodetic position {lon, lat, height} (degrees, m), latitude within +-90.
GeoPoint Position(const ObjectView& parent, const char* key);

// The state vector fields of `view` itself, which may hold other fields too.
SatState StateFields(const ObjectView& view);

// The position fields of `view` itself, which may hold other fields too.
GeoPoint PositionFields(const ObjectView& view);

// CheckJsonText, then the parsed document.
nlohmann::json ParseJsonText(const std::string& text, const std::string& source);

}  // namespace tuka_tool
