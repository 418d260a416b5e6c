// Reading the records `fix --json` prints: a field that a record leaves out
// (a campaign's has no "referenceCalibration", a candidate that passed no
// "toFix1M") reads as null, where a const record's operator[] would read
// past its end.
#pragma once

#include <nlohmann/json.hpp>

namespace tuka_tool {

// The field `key` of `record`, or null when `record` is no object or has no
// such field.
const nlohmann::ordered_json& Field(const nlohmann::ordered_json& record, const char* key);

}  // namespace tuka_tool
