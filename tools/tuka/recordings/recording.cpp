/*
 * Opens an IQ recording from a metadata and data pair, a tar archive or a raw file, and reads its
 * samples on demand. The openers all end in the same Recording, so ReadSamples needs only the
 * format, the open data file and the offset of its first sample. Format and captures must be
 * filled in before the samples are counted, since the count divides by the sample size and the
 * captures are then checked against it.
 */
#include "recordings/recording.h"

#include <algorithm>
#include <cmath>

#include "io/input_error.h"
#include "io/read_text_file.h"
#include "recordings/sigmf_meta.h"
#include "recordings/tar_members.h"

namespace tuka_tool {

namespace {

// Bytes decoded at a time: small enough to stay in the caches.
constexpr std::size_t kReadBlockBytes = std::size_t{1} << 20;

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string SigmfBase(const std::string& path) {
  for (const char* tail : {".sigmf-meta", ".sigmf-data"})
    if (EndsWith(path, tail)) return path.substr(0, path.size() - std::string(tail).size());
  return path;
}

// The samples of `bytes` of data, checked to be whole samples, and the
// captures checked to start inside them.
void CountSamples(Recording& recording, std::uint64_t bytes) {
  const std::size_t sample = SampleBytes(recording.format);
  if (bytes % sample != 0)
    throw InputError(recording.data_path + ": truncated: " + std::to_string(bytes) +
                     " bytes is not a whole number of " + SampleFormatName(recording.format) +
                     " samples (" + std::to_string(sample) + " bytes each)");
  recording.sample_count = bytes / sample;
  if (recording.sample_count == 0) throw InputError(recording.data_path + ": holds no samples");
  // Capture 0 starts at sample 0, so a non-zero count already covers it. An implied capture shifts
  // the metadata's own entries up by one: captures[2] here is then reported as captures[1], its
  // index in the file.
  for (std::size_t i = 1; i < recording.captures.size(); ++i)
    if (recording.captures[i].sample_start >= recording.sample_count)
      throw InputError(
          recording.name + ": captures[" +
          std::to_string(i - (recording.captures.front().implied ? 1 : 0)) +
          "].core:sample_start: " + std::to_string(recording.captures[i].sample_start) +
          " is past the data's last sample (" + std::to_string(recording.sample_count) +
          " samples)");
}

}  // namespace

void OpenRecordingData(Recording& recording) {
  recording.data = std::make_shared<const DataFile>(recording.data_path);
  CountSamples(recording, recording.data->Size());
}

// Works in two passes: the first decodes block by block and sums the power, the second scales the
// whole span. A non-finite sample ends the call before the second pass, with `out` partly filled
// and unscaled and *scale unchanged.
std::size_t ReadSamples(const Recording& recording, std::uint64_t first, std::size_t count,
                        std::complex<float>* out, float* scale) {
  const std::size_t bytes = SampleBytes(recording.format);
  const std::size_t per_block = kReadBlockBytes / bytes;
  std::vector<unsigned char> buffer(std::min(count, per_block) * bytes);
  double power = 0.0;
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min(per_block, count - done);
    recording.data->Read(recording.data_offset + (first + done) * bytes, n * bytes, buffer.data());
    const std::size_t good = DecodeSamples(recording.format, buffer.data(), n, out + done);
    if (good != n) return done + good;
    // Squared as double: a float sample of 1e30 has a power of 1e60, beyond float's range.
    for (std::size_t i = 0; i < n; ++i) power += std::norm(std::complex<double>(out[done + i]));
    done += n;
  }
  float factor = scale != nullptr ? *scale : 0.0f;
  if (factor == 0.0f) {
    const double mean = power / static_cast<double>(count);
    // Halving the exponent turns a power into an amplitude: a mean of 2^50 gives the factor 2^-25,
    // and 2^-61 gives 2^30, as the division truncates, leaving a power of 2^-1. A mean of zero, or
    // the NaN of an empty span, fails the first comparison and gives 1.
    factor = mean > 0 && (mean > 0x1p40 || mean < 0x1p-40) ? std::ldexp(1.0f, -std::ilogb(mean) / 2)
                                                           : 1.0f;
    if (scale != nullptr) *scale = factor;
  }
  if (factor != 1.0f) {
    for (std::size_t i = 0; i < count; ++i) out[i] *= factor;
  }
  return count;
}

Recording OpenSigmfRecording(const std::string& path) {
  const std::string base = SigmfBase(path);
  const std::string meta_path = base + ".sigmf-meta";
  Recording recording = ParseSigmfMeta(meta_path, ReadTextFile(meta_path));
  recording.data_path = base + ".sigmf-data";
  OpenRecordingData(recording);
  return recording;
}

Recording OpenSigmfArchive(const std::string& path) {
  auto archive = std::make_shared<const DataFile>(path);
  const std::vector<TarMember> members = ListTarMembers(*archive, path);
  // The first metadata member settles the result: either it is opened or an error is thrown, and
  // later ones are not tried.
  for (const TarMember& meta : members) {
    if (!EndsWith(meta.name, ".sigmf-meta")) continue;
    const std::string base = meta.name.substr(0, meta.name.size() - 11);
    for (const TarMember& data : members) {
      if (data.name != base + ".sigmf-data") continue;
      // Checked before the string is allocated, as the whole member is read into memory.
      if (meta.size > MAX_INPUT_BYTES)
        throw InputError(path + "(" + meta.name + "): larger than " +
                         std::to_string(MAX_INPUT_BYTES >> 20) + " MiB, too large for metadata");
      std::string text(static_cast<std::size_t>(meta.size), '\0');
      archive->Read(meta.offset, text.size(), reinterpret_cast<unsigned char*>(&text[0]));
      Recording recording = ParseSigmfMeta(path + "(" + meta.name + ")", text);
      recording.data_path = path + "(" + data.name + ")";
      recording.data = archive;
      recording.data_offset = data.offset;
      // Counts the data member's size, not the archive's, which is why OpenRecordingData is not
      // used here.
      CountSamples(recording, data.size);
      return recording;
    }
    throw InputError(path + ": " + meta.name + " has no " + base + ".sigmf-data beside it");
  }
  throw InputError(path + ": no .sigmf-meta in the archive (" + std::to_string(members.size()) +
                   " files, none named NAME.sigmf-meta)");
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
  // Written as a negation so that NaN is refused along with negative rates and the default of
  // zero.
  if (!(options.sample_rate_hz > 0))
    throw InputError(path + ": --rate: missing sample rate of the raw file");
  recording.sample_rate_hz = options.sample_rate_hz;
  // sample_start stays 0, which keeps the rule that the first capture starts at sample 0.
  RecordingCapture capture;
  capture.frequency_hz = options.center_frequency_hz;
  capture.datetime = options.start_time;
  recording.captures.push_back(capture);
  OpenRecordingData(recording);
  return recording;
}

}  // namespace tuka_tool
