#include "handover/record_field.h"

namespace tuka_tool {

const nlohmann::ordered_json& Field(const nlohmann::ordered_json& record, const char* key) {
  static const nlohmann::ordered_json kNull;  // never written
  if (!record.is_object()) return kNull;
  const auto it = record.find(key);
  return it == record.end() ? kNull : *it;
}

}  // namespace tuka_tool
