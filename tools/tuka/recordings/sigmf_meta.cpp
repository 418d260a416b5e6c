/*
 * Turns SigMF metadata text into a Recording without samples, throwing an error that names the
 * field at the first violation. The text is checked and parsed, then the global fields are read,
 * then the captures in order. The result keeps the rules that later span lookups rely on: at least
 * one capture, strictly rising starts, and the first at sample 0.
 */
#include "recordings/sigmf_meta.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "io/check_json_text.h"
#include "io/format_text.h"
#include "io/input_error.h"

namespace tuka_tool {

namespace {

using nlohmann::json;

// Declared noreturn because callers go on to use the iterator or optional they have just tested.
[[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& why) {
  throw InputError(path + ": " + field + ": " + why);
}

RecordingCapture ParseCapture(const std::string& path, const json& item, std::size_t index) {
  const std::string where = "captures[" + std::to_string(index) + "]";
  if (!item.is_object()) Fail(path, where, "not an object");
  RecordingCapture capture;
  const auto start = item.find("core:sample_start");
  // Negative numbers and those written with a fraction, such as 1000.0, are refused, as the parser
  // does not store them as unsigned integers.
  if (start == item.end() || !start->is_number_unsigned())
    Fail(path, where + ".core:sample_start", "missing or not a whole number");
  capture.sample_start = start->get<std::uint64_t>();
  if (const auto f = item.find("core:frequency"); f != item.end()) {
    // The type is tested first, since get<double>() throws the JSON library's own exception on a
    // string.
    if (!f->is_number() || !(std::abs(f->get<double>()) <= kMaxFrequencyHz))
      Fail(path, where + ".core:frequency",
           Format("not a number of hertz from %g to %g", -kMaxFrequencyHz, kMaxFrequencyHz));
    capture.frequency_hz = f->get<double>();
  }
  if (const auto t = item.find("core:datetime"); t != item.end()) {
    if (!t->is_string()) Fail(path, where + ".core:datetime", "not a string");
    capture.datetime = ParseUtcInstant(t->get<std::string>());
    if (!capture.datetime)
      Fail(path, where + ".core:datetime", "not an RFC 3339 UTC instant (YYYY-MM-DDTHH:MM:SSZ)");
  }
  // Absent or 0 passes. Sample offsets are computed as if the samples were contiguous, so header
  // bytes between them would shift everything after.
  if (const auto h = item.find("core:header_bytes"); h != item.end() && *h != 0)
    Fail(path, where + ".core:header_bytes", "header bytes inside the data are not supported");
  return capture;
}

}  // namespace

Recording ParseSigmfMeta(const std::string& meta_path, const std::string& text) {
  // As strict as a scenario: a field given twice, a NUL, trailing bytes or
  // malformed JSON are named with their line and column.
  CheckJsonText(text, meta_path);
  // The last argument turns exceptions off: a failed parse returns a discarded value, tested next.
  const json meta = json::parse(text, nullptr, false);
  if (meta.is_discarded() || !meta.is_object()) Fail(meta_path, "metadata", "not a JSON object");
  const auto global = meta.find("global");
  if (global == meta.end() || !global->is_object()) Fail(meta_path, "global", "missing");
  Recording recording;
  recording.name = meta_path;
  const auto type = global->find("core:datatype");
  if (type == global->end() || !type->is_string())
    Fail(meta_path, "core:datatype", "missing or not a string");
  const auto format = ParseSampleFormat(type->get<std::string>());
  if (!format)
    Fail(meta_path, "core:datatype",
         "unknown datatype '" + type->get<std::string>() + "' (cf32_le, ci16_le, ci8, cu8)");
  recording.format = *format;
  const auto rate = global->find("core:sample_rate");
  if (rate == global->end()) Fail(meta_path, "core:sample_rate", "missing");
  if (!rate->is_number() || !(rate->get<double>() >= kMinSampleRateHz) ||
      !(rate->get<double>() <= kMaxSampleRateHz))
    Fail(meta_path, "core:sample_rate",
         Format("not a number of samples per second from %g to %g", kMinSampleRateHz,
                kMaxSampleRateHz));
  recording.sample_rate_hz = rate->get<double>();
  // An absent channel count is taken as one channel.
  if (const auto channels = global->find("core:num_channels");
      channels != global->end() && *channels != 1)
    Fail(meta_path, "core:num_channels", "only single-channel recordings are read");
  if (const auto captures = meta.find("captures"); captures != meta.end()) {
    if (!captures->is_array()) Fail(meta_path, "captures", "not an array");
    for (std::size_t i = 0; i < captures->size(); ++i) {
      recording.captures.push_back(ParseCapture(meta_path, (*captures)[i], i));
      // Equal starts are refused too, so each capture covers at least one sample before the next
      // begins. The indexes match the metadata's because the implied capture is inserted only
      // after this loop.
      if (i > 0 && recording.captures[i].sample_start <= recording.captures[i - 1].sample_start)
        Fail(meta_path, "captures[" + std::to_string(i) + "].core:sample_start",
             "not after the previous capture's");
    }
  }
  // Samples before the first capture get one of their own, with neither frequency nor time: if the
  // first starts at 500, the implied one covers 0 to 499. With no captures at all it covers the
  // whole recording.
  if (recording.captures.empty() || recording.captures.front().sample_start != 0) {
    RecordingCapture before;
    before.implied = true;
    recording.captures.insert(recording.captures.begin(), before);
  }
  return recording;
}

}  // namespace tuka_tool
