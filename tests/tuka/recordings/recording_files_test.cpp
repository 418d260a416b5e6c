// IQ recordings on disk: SigMF and raw files, their datatypes and spans, and
// the bad files that must be refused with the file and field named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "io/input_error.h"
#include "io/utc_instant.h"
#include "recordings/channelizer.h"
#include "recordings/open_recording.h"
#include "recordings/recording.h"
#include "recordings/recording_span.h"
#include "recordings/sample_format.h"
#include "recordings/sigmf_writer.h"

namespace tuka_tool {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("tuka_recordings_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RecordingFiles, SigmfWrittenThenReadGivesTheSpanWithItsInstantAndTuning) {
  std::vector<std::complex<float>> samples;
  for (int i = 0; i < 1000; ++i) samples.emplace_back(0.001f * i, -0.5f + 0.002f * i);
  SigmfDescription d;
  d.sample_rate_hz = 1000.0;
  d.center_frequency_hz = 11.7e9;
  d.first_sample_time = ParseUtcInstant("2026-12-24T12:00:00.25Z");
  const fs::path base = Scratch("round_trip");
  WriteBytes(base.string() + ".sigmf-meta", SigmfMetaText(d));
  WriteBytes(base.string() + ".sigmf-data", Cf32LeBytes(samples));
  for (const std::string& name :
       {base.string(), base.string() + ".sigmf-meta", base.string() + ".sigmf-data"}) {
    const Recording r = OpenSigmfRecording(name);
    EXPECT_EQ(r.sample_count, 1000u);
    const IqSignal span = ReadRecordingSpan(r, {0.1, 0.2});
    ASSERT_EQ(span.samples.size(), 200u);
    EXPECT_EQ(span.samples[0], samples[100]);
    EXPECT_EQ(span.samples[199], samples[299]);
    EXPECT_EQ(span.center_frequency_hz, 11.7e9);
    EXPECT_EQ(FormatUtcInstant(*span.first_sample_time, 9), "2026-12-24T12:00:00.35Z");
  }
}

// A SigMF archive (a tar of NAME/NAME.sigmf-meta and NAME/NAME.sigmf-data,
// made by tar here) reads as its members would; cut short it is refused.
TEST(RecordingFiles, ArchivesReadInPlace) {
  std::vector<std::complex<float>> samples;
  for (int i = 0; i < 300; ++i) samples.emplace_back(0.5f * i, -1.0f * i);
  SigmfDescription d;
  d.sample_rate_hz = 100.0;
  d.center_frequency_hz = 1e9;
  const fs::path dir = Scratch("archive");
  fs::create_directories(dir / "rec");
  WriteBytes(dir / "rec" / "rec.sigmf-meta", SigmfMetaText(d));
  WriteBytes(dir / "rec" / "rec.sigmf-data", Cf32LeBytes(samples));
  const std::string archive = (dir / "rec.sigmf").string();
  ASSERT_EQ(std::system(("tar --format=ustar -C " + dir.string() + " -cf " + archive +
                         " rec/rec.sigmf-meta rec/rec.sigmf-data")
                            .c_str()),
            0);
  const Recording r = OpenRecording(archive, std::nullopt);
  const IqSignal span = ReadRecordingSpan(r, {1.0, 1.5});
  ASSERT_EQ(span.samples.size(), 150u);
  EXPECT_EQ(span.samples[0], samples[100]);
  EXPECT_EQ(span.samples[149], samples[249]);
  EXPECT_EQ(span.center_frequency_hz, 1e9);
  fs::resize_file(archive, 2048);
  try {
    OpenRecording(archive, std::nullopt);
    ADD_FAILURE();
  } catch (const InputError& e) {
    EXPECT_EQ(
        std::string(e.what()).find(archive + ": truncated archive: member rec/rec.sigmf-data"), 0u)
        << e.what();
  }
}

TEST(RecordingFiles, DecodesEachDatatype) {
  struct Case {
    const char* name;
    std::string bytes;
    std::complex<float> first, second;
  } cases[] = {
      {"cf32_le",
       std::string("\x00\x00\x80\x3f\x00\x00\x00\xc0\x00\x00\x00\x00\x00\x00\x40\x40", 16),
       {1.0f, -2.0f},
       {0.0f, 3.0f}},
      {"ci16_le",
       std::string("\x00\x40\x00\xc0\xff\x7f\x00\x80", 8),
       {0.5f, -0.5f},
       {32767 / 32768.0f, -1.0f}},
      {"ci8", std::string("\x40\xc0\x7f\x80", 4), {0.5f, -0.5f}, {127 / 128.0f, -1.0f}},
      {"cu8",
       std::string("\x80\x00\xff\x7f", 4),
       {0.5f / 128, -127.5f / 128},
       {127.5f / 128, -0.5f / 128}},
  };
  for (const Case& c : cases) {
    const auto format = ParseSampleFormat(c.name);
    ASSERT_TRUE(format) << c.name;
    EXPECT_EQ(SampleBytes(*format) * 2, c.bytes.size()) << c.name;
    std::complex<float> out[2];
    EXPECT_EQ(
        DecodeSamples(*format, reinterpret_cast<const unsigned char*>(c.bytes.data()), 2, out), 2u);
    EXPECT_EQ(out[0], c.first) << c.name;
    EXPECT_EQ(out[1], c.second) << c.name;
  }
}

// Each bad file is refused naming the file and, where there is one, the
// field.
TEST(RecordingFiles, BadFilesAreRefusedNamingFileAndField) {
  const std::string good_meta =
      R"({"global": {"core:datatype": "cf32_le", "core:version": "1.2.0", "core:sample_rate": 1000},
          "captures": [{"core:sample_start": 0}], "annotations": []})";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::string meta;         // empty: no metadata file (a raw recording)
    std::string data;         // "missing": no data file
    const char* message;      // after the file's name
    RawRecordingOptions raw;  // for raw recordings
  } cases[] = {
      {"no_data", good_meta, "missing", "no_data.sigmf-data: cannot open", {}},
      {"truncated",
       good_meta,
       std::string(12, '\0'),
       "truncated.sigmf-data: truncated: 12 bytes",
       {}},
      {"unknown_type",
       R"({"global": {"core:datatype": "rf32_le", "core:sample_rate": 1000}})",
       "",
       "unknown_type.sigmf-meta: core:datatype: unknown datatype 'rf32_le'",
       {}},
      {"no_rate",
       R"({"global": {"core:datatype": "ci8"}})",
       "",
       "no_rate.sigmf-meta: core:sample_rate: missing",
       {}},
      {"zero_rate",
       R"({"global": {"core:datatype": "ci8", "core:sample_rate": 0}})",
       "",
       "zero_rate.sigmf-meta: core:sample_rate: not a positive number",
       {}},
      {"bad_time",
       R"({"global": {"core:datatype": "ci8", "core:sample_rate": 1},
           "captures": [{"core:sample_start": 0, "core:datetime": "24/12/2026"}]})",
       "",
       "bad_time.sigmf-meta: captures[0].core:datetime: not an RFC 3339",
       {}},
      {"not_json", "{\"global\": ", "", "not_json.sigmf-meta: metadata: not a JSON object", {}},
      {"nan_sample",
       good_meta,
       Cf32LeBytes({{0.0f, 0.0f}, {nan, 0.0f}}),
       "nan_sample.sigmf-data: sample 1 is not a finite number",
       {}},
      {"inf_sample",
       good_meta,
       Cf32LeBytes({{0.0f, inf}, {0.0f, 0.0f}}),
       "inf_sample.sigmf-data: sample 0 is not a finite number",
       {}},
      {"raw_no_rate.iq",
       "",
       std::string(8, '\0'),
       "raw_no_rate.iq: --rate: missing sample rate",
       {}},
      {"raw_type.iq",
       "",
       std::string(8, '\0'),
       "raw_type.iq: --type: unknown datatype 'cf64'",
       {"cf64", 1000.0, std::nullopt, std::nullopt}},
      {"raw_truncated.iq",
       "",
       std::string(3, '\0'),
       "raw_truncated.iq: truncated: 3 bytes",
       {"ci8", 1000.0, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    const fs::path base = Scratch(c.name);
    const bool raw = c.meta.empty();
    if (!raw) WriteBytes(base.string() + ".sigmf-meta", c.meta);
    const std::string data_path = raw ? base.string() : base.string() + ".sigmf-data";
    if (c.data != "missing") WriteBytes(data_path, c.data.empty() ? std::string(16, '\0') : c.data);
    try {
      const Recording r =
          raw ? OpenRawRecording(base.string(), c.raw) : OpenSigmfRecording(base.string());
      ReadRecordingSpan(r, {});
      ADD_FAILURE() << "no error for " << c.name;
    } catch (const InputError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.find(base.parent_path().string() + "/" + c.message), 0u) << what;
    }
  }
}

TEST(RecordingFiles, SpansOutsideTheRecordingAreRefused) {
  const fs::path base = Scratch("short");
  RawRecordingOptions raw{"ci16_le", 100.0, std::nullopt, std::nullopt};
  WriteBytes(base, std::string(400, '\0'));  // 1 s
  const Recording r = OpenRawRecording(base.string(), raw);
  for (const SpanRequest& span : {SpanRequest{1.0, std::nullopt}, SpanRequest{-0.1, std::nullopt},
                                  SpanRequest{0.5, 0.6}, SpanRequest{0.2, 0.0}}) {
    EXPECT_THROW(ReadRecordingSpan(r, span), InputError) << span.start_s;
  }
  EXPECT_EQ(ReadRecordingSpan(r, {0.5, 0.5}).samples.size(), 50u);
}

}  // namespace
}  // namespace tuka_tool

namespace tuka_tool {
namespace {

// A carrier cut from a recording on disk a chunk at a time is the one cut
// from the whole span in memory, sample for sample.
TEST(RecordingFiles, AChannelReadInChunksIsTheWholeSpans) {
  std::vector<std::complex<float>> samples(100000);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::polar(1.0f, static_cast<float>(0.37 * i + 1e-5 * i * i));
  SigmfDescription d;
  d.sample_rate_hz = 1e6;
  d.center_frequency_hz = 2e9;
  const fs::path base = Scratch("chunked");
  WriteBytes(base.string() + ".sigmf-meta", SigmfMetaText(d));
  WriteBytes(base.string() + ".sigmf-data", Cf32LeBytes(samples));
  const Recording r = OpenSigmfRecording(base.string());
  const SpanRequest span{0.0123, 0.07};
  const ChannelRequest channel{2e9 + 1.1e5, 5e4};
  const IqSignal whole = ExtractChannel(ReadRecordingSpan(r, span), channel, 2);
  for (std::size_t chunk : {std::size_t{10007}, std::size_t{1} << 22}) {
    const IqSignal chunked = ExtractChannel(r, span, channel, 2, chunk);
    EXPECT_EQ(chunked.sample_rate_hz, whole.sample_rate_hz);
    EXPECT_EQ(chunked.center_frequency_hz, whole.center_frequency_hz);
    EXPECT_EQ(chunked.samples, whole.samples) << chunk;
  }
}

}  // namespace
}  // namespace tuka_tool
