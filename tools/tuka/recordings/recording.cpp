#include "recordings/recording.h"

#include "io/input_error.h"
#include "io/read_text_file.h"
#include "recordings/sigmf_meta.h"
#include "recordings/tar_members.h"

namespace tuka_tool {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string SigmfBase(const std::string& path) {
  for (const char* tail : {".sigmf-meta", ".sigmf-data"})
    if (EndsWith(path, tail)) return path.substr(0, path.size() - std::string(tail).size());
  return path;
}

}  // namespace

void MapRecordingData(Recording& recording) {
  auto data = std::make_shared<const MappedFile>(recording.data_path);
  const std::size_t bytes = SampleBytes(recording.format);
  if (data->Size() % bytes != 0)
    throw InputError(recording.data_path + ": truncated: " + std::to_string(data->Size()) +
                     " bytes is not a whole number of " + SampleFormatName(recording.format) +
                     " samples (" + std::to_string(bytes) + " bytes each)");
  recording.sample_count = data->Size() / bytes;
  recording.data = std::move(data);
}

Recording OpenSigmfRecording(const std::string& path) {
  const std::string base = SigmfBase(path);
  const std::string meta_path = base + ".sigmf-meta";
  Recording recording = ParseSigmfMeta(meta_path, ReadTextFile(meta_path));
  recording.data_path = base + ".sigmf-data";
  MapRecordingData(recording);
  return recording;
}

Recording OpenSigmfArchive(const std::string& path) {
  auto archive = std::make_shared<const MappedFile>(path);
  const std::vector<TarMember> members = ListTarMembers(archive->Data(), archive->Size(), path);
  for (const TarMember& meta : members) {
    if (!EndsWith(meta.name, ".sigmf-meta")) continue;
    const std::string base = meta.name.substr(0, meta.name.size() - 11);
    for (const TarMember& data : members) {
      if (data.name != base + ".sigmf-data") continue;
      const std::string text(reinterpret_cast<const char*>(archive->Data() + meta.offset),
                             meta.size);
      Recording recording = ParseSigmfMeta(path + "(" + meta.name + ")", text);
      recording.data_path = path + "(" + data.name + ")";
      const std::size_t bytes = SampleBytes(recording.format);
      if (data.size % bytes != 0)
        throw InputError(recording.data_path + ": truncated: " + std::to_string(data.size) +
                         " bytes is not a whole number of " + SampleFormatName(recording.format) +
                         " samples (" + std::to_string(bytes) + " bytes each)");
      recording.sample_count = data.size / bytes;
      recording.data = archive;
      recording.data_offset = data.offset;
      return recording;
    }
    throw InputError(path + ": " + meta.name + " has no " + base + ".sigmf-data beside it");
  }
  throw InputError(path + ": no .sigmf-meta in the archive");
}

Recording OpenRawRecording(const std::string& path, const RawRecordingOptions& options) {
  Recording recording;
  recording.name = path;
  recording.data_path = path;
  const auto format = ParseSampleFormat(options.type);
  if (!format)
    throw InputError(path + ": --type: unknown datatype '" + options.type +
                     "' (cf32_le, ci16_le, ci8, cu8)");
  recording.format = *format;
  if (!(options.sample_rate_hz > 0))
    throw InputError(path + ": --rate: missing sample rate of the raw file");
  recording.sample_rate_hz = options.sample_rate_hz;
  RecordingCapture capture;
  capture.frequency_hz = options.center_frequency_hz;
  capture.datetime = options.start_time;
  recording.captures.push_back(capture);
  MapRecordingData(recording);
  return recording;
}

}  // namespace tuka_tool
