#include "io/check_json_text.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "io/input_error.h"
#include "io/text_position.h"

namespace tuka_tool {
namespace {

using nlohmann::json;

// Keeps the path to the value being read ("sat1.x", "list[2]") and the keys
// seen in each open object.
class PathTrackingSax : public nlohmann::json_sax<json> {
 public:
  explicit PathTrackingSax(const std::string& source) : source_(source) {}

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    open_.push_back({true, "", 0, {}});
    return true;
  }
  bool key(string_t& name) override {
    Level& level = open_.back();
    if (!level.keys.insert(name).second) {
      level.key = name;
      throw InputError(source_ + ": field \"" + Path() + "\" given twice");
    }
    level.key = name;
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    return Value();
  }
  bool start_array(std::size_t) override {
    open_.push_back({false, "", 0, {}});
    return true;
  }
  bool end_array() override {
    open_.pop_back();
    return Value();
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    const std::string where = source_ + Where(position) + ": ";
    if (error.id == 406) {  // number overflow
      throw InputError(where + "field \"" + Path() + "\": not a finite number");
    }
    // nlohmann's message starts with its own prefix and position; keep only
    // the reason.
    std::string reason = error.what();
    const std::size_t colon = reason.find(": ", reason.find("parse error"));
    if (colon != std::string::npos) reason = reason.substr(colon + 2);
    throw InputError(where + "malformed JSON: " + reason);
  }

  void SetText(const std::string* text) { text_ = text; }

 private:
  struct Level {
    bool isObject;
    std::string key;
    std::size_t index;  // elements completed so far, in an array
    std::set<std::string> keys;
  };

  // Called when a value is complete.
  bool Value() {
    if (!open_.empty() && !open_.back().isObject) ++open_.back().index;
    return true;
  }

  std::string Path() const {
    std::string path;
    for (const Level& level : open_) {
      if (level.isObject) {
        path += (path.empty() ? "" : ".") + level.key;
      } else {
        path += "[" + std::to_string(level.index) + "]";
      }
    }
    return path;
  }

  std::string Where(std::size_t position) const {
    // `position` counts the characters read, the offending one included.
    const TextPosition at = PositionOfOffset(*text_, position == 0 ? 0 : position - 1);
    return ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
  }

  const std::string& source_;
  const std::string* text_ = nullptr;
  std::vector<Level> open_;
};

}  // namespace

void CheckJsonText(const std::string& text, const std::string& source) {
  // The parser takes a NUL byte for the end of the text and would ignore
  // everything after it.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    const TextPosition at = PositionOfOffset(text, nul);
    throw InputError(source + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                     ": a NUL byte, which no JSON text holds");
  }
  PathTrackingSax sax(source);
  sax.SetText(&text);
  json::sax_parse(text, &sax);
}

}  // namespace tuka_tool
