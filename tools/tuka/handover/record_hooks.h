// Fields of a fix's JSON record that a report shows as they come: what other
// parts of the tool add to the record (rejected candidates, a frequency
// plan, the reference's implied calibration) reaches the page without a
// change here; a dedicated layout can replace the generic one later.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "handover/report_page.h"

namespace tuka_tool {

// For each of `keys` that `record` holds (and is not null): a string as a
// paragraph; an object as a (field, value) table; an array of objects as a
// table with a column per field; any other array one paragraph per element.
// Numbers print with up to 10 significant digits, never "-0". Returns
// whether anything was added to `section`.
bool AddRecordHooks(const nlohmann::ordered_json& record, std::initializer_list<const char*> keys,
                    ReportSection& section);

}  // namespace tuka_tool
