#include "handover/record_hooks.h"

#include <algorithm>
#include <vector>

#include "io/format_text.h"

namespace tuka_tool {
namespace {

using Json = nlohmann::ordered_json;

std::string ValueText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_float()) {
    const double x = v.get<double>();
    return x == 0.0 ? "0" : Format("%.10g", x);
  }
  if (v.is_null()) return "-";
  return v.dump();
}

}  // namespace

bool AddRecordHooks(const Json& record, std::initializer_list<const char*> keys,
                    ReportSection& section) {
  bool added = false;
  for (const char* key : keys) {
    if (!record.is_object() || !record.contains(key) || record[key].is_null()) continue;
    const Json& v = record[key];
    added = true;
    if (v.is_object()) {
      ReportTable table{{key, "value"}, {}};
      for (const auto& [name, value] : v.items())
        table.rows.push_back({{name}, {ValueText(value), std::string(key) + "-" + name}});
      section.tables.push_back(table);
    } else if (v.is_array() && !v.empty() &&
               std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_object(); })) {
      ReportTable table;
      for (const Json& e : v)
        for (const auto& [name, value] : e.items())
          if (std::find(table.header.begin(), table.header.end(), name) == table.header.end())
            table.header.push_back(name);
      for (const Json& e : v) {
        ReportRow row;
        for (const std::string& name : table.header)
          row.push_back({e.contains(name) ? ValueText(e[name]) : "-"});
        table.rows.push_back(row);
      }
      section.tables.push_back(table);
    } else if (v.is_array()) {
      for (const Json& e : v) section.paragraphs.push_back(ValueText(e));
      if (v.empty()) section.paragraphs.push_back(std::string(key) + ": none");
    } else {
      section.paragraphs.push_back(std::string(key) + ": " + ValueText(v));
    }
  }
  return added;
}

}  // namespace tuka_tool
