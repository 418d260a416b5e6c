// IQ recordings on disk: SigMF and raw files, their datatypes and spans, and
// the bad files that must be refused with the file and field named.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Gives a path in a folder shared by the tests of this process, after deleting each entry there
// whose name begins with `name`. The match is by prefix because callers add suffixes such as
// .sigmf-meta to the result. So call it once per name and keep the path: a second call with the
// same name, or with a shorter one that starts it, deletes what was written under the first.
fs::path Scratch(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("tuka_recordings_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // An earlier process of the same id may have left files of this name
  // (a FIFO, or a file a case expects missing).
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(name, 0) == 0) fs::remove_all(e.path());
  return dir / name;
}

// A FIFO in place of a file: its open would wait for a writer.
const std::string kFifo = "<fifo>";

// The stream is a temporary, so it is flushed and closed at the end of the statement, and a test
// may open or resize the file straight after. An existing file of this path is replaced.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The span request is a start and a length in seconds, not a start and an end: {0.1, 0.2} at 1000
// samples per second is samples 100 to 299, and the first sample's instant moves on from 00.25 s
// to 00.35 s.
TEST(RecordingFiles, SigmfWrittenThenReadGivesTheSpanWithItsInstantAndTuning) {
  std::vector<std::complex<float>> samples;
  // A ramp gives each sample its own value, so a span read from the wrong offset cannot pass by
  // chance.
  for (int i = 0; i < 1000; ++i) samples.emplace_back(0.001f * i, -0.5f + 0.002f * i);
  SigmfDescription d;
  d.sample_rate_hz = 1000.0;
  d.center_frequency_hz = 11.7e9;
  d.first_sample_time = ParseUtcInstant("2026-12-24T12:00:00.25Z");
  const fs::path base = Scratch("round_trip");
  WriteBytes(base.string() + ".sigmf-meta", SigmfMetaText(d));
  WriteBytes(base.string() + ".sigmf-data", Cf32LeBytes(samples));
  // The bare base name and the name of either file of the pair must all open the same recording.
  for (const std::string& name :
       {base.string(), base.string() + ".sigmf-meta", base.string() + ".sigmf-data"}) {
    const Recording r = OpenSigmfRecording(name);
    EXPECT_EQ(r.sample_count, 1000u);
    const IqSignal span = ReadRecordingSpan(r, {0.1, 0.2});
    ASSERT_EQ(span.samples.size(), 200u);
    EXPECT_EQ(span.samples[0], samples[100]);
    EXPECT_EQ(span.samples[199], samples[299]);
    EXPECT_EQ(span.center_frequency_hz, 11.7e9);
    // Nine decimals are allowed but trailing zeros are expected to be dropped, hence .35 and not
    // .350000000.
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
  // The metadata goes in before the data, so that cutting the end of the archive below damages the
  // data member and leaves the metadata whole.
  ASSERT_EQ(std::system(("tar --format=ustar -C " + dir.string() + " -cf " + archive +
                         " rec/rec.sigmf-meta rec/rec.sigmf-data")
                            .c_str()),
            0);
  const Recording r = OpenRecording(archive, std::nullopt);
  // At 100 samples per second this is 150 samples from sample 100 on, that is 100 to 249, counted
  // from the start of the data member and not of the archive.
  const IqSignal span = ReadRecordingSpan(r, {1.0, 1.5});
  ASSERT_EQ(span.samples.size(), 150u);
  EXPECT_EQ(span.samples[0], samples[100]);
  EXPECT_EQ(span.samples[149], samples[249]);
  EXPECT_EQ(span.center_frequency_hz, 1e9);
  // The data member alone needs 300 * 8 = 2400 bytes, so an archive of 2048 bytes cannot hold it
  // whatever the length of the metadata. 2048 is also a whole number of 512-byte tar blocks, so
  // the size by itself is not irregular for a tar.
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

// Integer types are scaled by a power of two, so negative full scale is exactly -1 and positive
// full scale falls one step short of 1. For cu8 the zero lies between two codes, at 127.5: byte
// 128 gives 0.5 / 128 and byte 127 gives -0.5 / 128, and no byte decodes to 0.
TEST(RecordingFiles, DecodesEachDatatype) {
  struct Case {
    const char* name;
    // Built with an explicit length, since the bytes include zeros at which a plain C string would
    // end.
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
    // Serves as the file's base name, as the prefix that Scratch clears and, for empty_data, as
    // the switch that keeps the data file empty.
    const char* name;
    std::string meta;         // empty: no metadata file (a raw recording)
    // An empty string stands for sixteen zero bytes, enough for 8 samples of ci8 or 2 of cf32_le,
    // so that a case about metadata does not fail for want of data. Only empty_data gets a file of
    // no bytes.
    std::string data;         // "missing": no data file
    // Includes the file's own name, with its suffix, and needs to be only the beginning of the
    // error after the folder.
    const char* message;      // after the file's name
    RawRecordingOptions raw;  // for raw recordings
  } cases[] = {
      {"no_data", good_meta, "missing", "no_data.sigmf-data: cannot read", {}},
      // Files that would block the open or never end.
      {"fifo_data", good_meta, kFifo, "fifo_data.sigmf-data: cannot read: not a regular file", {}},
      {"fifo_meta", kFifo, "", "fifo_meta.sigmf-meta: cannot read: not a regular file", {}},
      {"raw_fifo.iq",
       "",
       kFifo,
       "raw_fifo.iq: cannot read: not a regular file",
       {"ci8", 1000.0, std::nullopt, std::nullopt}},
      {"empty_data", good_meta, "", "empty_data.sigmf-data: holds no samples", {}},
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
       "zero_rate.sigmf-meta: core:sample_rate: not a number of samples per second from 1 to",
       {}},
      {"huge_rate",
       R"({"global": {"core:datatype": "ci8", "core:sample_rate": 1e30}})",
       "",
       "huge_rate.sigmf-meta: core:sample_rate: not a number of samples per second from 1 to 1e+11",
       {}},
      {"huge_frequency",
       R"({"global": {"core:datatype": "ci8", "core:sample_rate": 1},
           "captures": [{"core:sample_start": 0, "core:frequency": 1e300}]})",
       "",
       "huge_frequency.sigmf-meta: captures[0].core:frequency: not a number of hertz",
       {}},
      // Captures that start where there are no samples (8 here).
      {"capture_past_data",
       R"({"global": {"core:datatype": "ci8", "core:sample_rate": 1},
           "captures": [{"core:sample_start": 0}, {"core:sample_start": 8}]})",
       "",
       "capture_past_data.sigmf-meta: captures[1].core:sample_start: 8 is past the data",
       {}},
      {"only_capture_past_data",
       R"({"global": {"core:datatype": "ci8", "core:sample_rate": 1},
           "captures": [{"core:sample_start": 1000000000, "core:frequency": 1e9}]})",
       "",
       "only_capture_past_data.sigmf-meta: captures[0].core:sample_start: 1000000000 is past",
       {}},
      // As strict as scenarios, with the line and column.
      {"duplicate_key",
       R"({"global": {"core:datatype": "ci8", "core:sample_rate": 1, "core:sample_rate": 2}})",
       "",
       "duplicate_key.sigmf-meta: field \"global.core:sample_rate\" given twice",
       {}},
      {"trailing_garbage",
       good_meta + "\n}x",
       "",
       "trailing_garbage.sigmf-meta:3:1: malformed JSON",
       {}},
      {"trailing_nul",
       good_meta + std::string(1, '\0'),
       "",
       "trailing_nul.sigmf-meta:2:69: a NUL byte",
       {}},
      {"bad_time",
       R"({"global": {"core:datatype": "ci8", "core:sample_rate": 1},
           "captures": [{"core:sample_start": 0, "core:datetime": "24/12/2026"}]})",
       "",
       "bad_time.sigmf-meta: captures[0].core:datetime: not an RFC 3339",
       {}},
      {"not_json", "{\"global\": ", "", "not_json.sigmf-meta:1:12: malformed JSON", {}},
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
    const std::string meta_path = base.string() + ".sigmf-meta";
    // Tested before `raw`: the marker is a non-empty string, so it would otherwise be written out
    // as the text of an ordinary metadata file.
    if (c.meta == kFifo) {
      ASSERT_EQ(mkfifo(meta_path.c_str(), 0600), 0);
    } else if (!raw) {
      WriteBytes(meta_path, c.meta);
    }
    const std::string data_path = raw ? base.string() : base.string() + ".sigmf-data";
    // Tells the one case that wants an empty file from those that leave `data` empty to get the
    // sixteen zero bytes.
    const bool empty = std::string(c.name) == "empty_data";
    if (c.data == kFifo)
      ASSERT_EQ(mkfifo(data_path.c_str(), 0600), 0);
    else if (c.data != "missing")
      WriteBytes(data_path, c.data.empty() && !empty ? std::string(16, '\0') : c.data);
    // Opening and reading share one try, so a case passes whether the file is refused from its
    // metadata or only once its samples are read. An exception of another type is not caught here
    // and fails the test.
    try {
      const Recording r =
          raw ? OpenRawRecording(base.string(), c.raw) : OpenSigmfRecording(base.string());
      ReadRecordingSpan(r, {});
      ADD_FAILURE() << "no error for " << c.name;
    } catch (const InputError& e) {
      const std::string what = e.what();
      // Position 0 means that the error starts with the full path, as in
      // FOLDER/no_rate.sigmf-meta: core:sample_rate: missing. Text after the expected part is free
      // to change.
      EXPECT_EQ(what.find(base.parent_path().string() + "/" + c.message), 0u) << what;
    }
  }
}

TEST(RecordingFiles, SpansOutsideTheRecordingAreRefused) {
  const fs::path base = Scratch("short");
  RawRecordingOptions raw{"ci16_le", 100.0, std::nullopt, std::nullopt};
  // A ci16_le sample takes 4 bytes, so 400 bytes are 100 samples.
  WriteBytes(base, std::string(400, '\0'));  // 1 s
  const Recording r = OpenRawRecording(base.string(), raw);
  // In turn: a start right at the end, a start before the beginning, an end at 0.5 + 0.6 = 1.1 s,
  // past the last sample, and a length of zero.
  for (const SpanRequest& span : {SpanRequest{1.0, std::nullopt}, SpanRequest{-0.1, std::nullopt},
                                  SpanRequest{0.5, 0.6}, SpanRequest{0.2, 0.0}}) {
    EXPECT_THROW(ReadRecordingSpan(r, span), InputError) << span.start_s;
  }
  // A span that ends exactly with the recording is still accepted: samples 50 to 99.
  EXPECT_EQ(ReadRecordingSpan(r, {0.5, 0.5}).samples.size(), 50u);
}

// A data file cut short while the run holds it open: an error naming the
// file, never a signal.
TEST(RecordingFiles, AFileThatShrinksWhileOpenIsReported) {
  const fs::path base = Scratch("shrinking");
  WriteBytes(base, std::string(1 << 20, '\x10'));
  // The recording must be opened before the file is cut. Opened afterwards, the 1000 bytes would
  // simply be a whole recording of 500 samples.
  const Recording r = OpenRawRecording(base.string(), {"ci8", 1000.0, std::nullopt, std::nullopt});
  fs::resize_file(base, 1000);
  try {
    ReadRecordingSpan(r, {});
    ADD_FAILURE();
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()).find(base.string() + ": the file shrank while it was read"), 0u)
        << e.what();
  }
}

// Samples far from full scale (a writer's unit slip) are brought back by a
// power of two, so nothing downstream overflows; the same samples at full
// scale are left as they are.
TEST(RecordingFiles, SamplesFarFromFullScaleAreScaledExactly) {
  std::vector<std::complex<float>> unit;
  // Points on the unit circle all have magnitude 1 within rounding. The first is exactly (1, 0),
  // so the divisions by its magnitude and by its real part below are defined.
  for (int i = 0; i < 64; ++i) unit.emplace_back(std::cos(0.3f * i), std::sin(0.3f * i));
  // 1e15 is not a power of two, so a power-of-two factor cannot bring it to exactly 1: times 2^-50
  // it becomes about 0.89. That is why the check on the magnitude accepts 0.5 to 2, with one per
  // cent to spare.
  for (const float scale : {1.0f, 0x1p50f, 0x1p-50f, 1e15f}) {
    std::vector<std::complex<float>> scaled;
    for (const auto& x : unit) scaled.push_back(x * scale);
    const fs::path base = Scratch("scaled");
    WriteBytes(base, Cf32LeBytes(scaled));
    const IqSignal span =
        ReadRecordingSpan(OpenRawRecording(base.string(), {"cf32_le", 1000.0, {}, {}}), {});
    const float ratio = std::abs(span.samples[0]) / std::abs(unit[0]);
    EXPECT_GT(ratio, 0.5f / 1.01f) << scale;
    EXPECT_LT(ratio, 2.0f * 1.01f) << scale;
    // One factor for all: the samples keep their ratios exactly.
    for (std::size_t i = 0; i < unit.size(); ++i)
      EXPECT_EQ(span.samples[i], scaled[i] * (span.samples[0].real() / scaled[0].real())) << i;
  }
}

// One ustar header block: name, octal size, type, checksum.
std::string TarHeader(const std::string& name, std::size_t size, char type) {
  // The NUL fill ends the name and the size and leaves the fields not set here empty. Each replace
  // below swaps equal lengths, so the block stays at 512 bytes. The name is not checked against
  // its field of 100 bytes, so pass short ones.
  std::string h(512, '\0');
  h.replace(0, name.size(), name);
  char octal[16];
  // Eleven octal digits and the NUL after them fill the 12-byte field; 8^11 bytes is the 8 GiB at
  // which it runs out.
  std::snprintf(octal, sizeof octal, "%011zo", size);
  h.replace(124, 11, octal);
  h[156] = type;
  h.replace(257, 6, std::string("ustar\0", 6));
  h.replace(263, 2, "00");
  // The checksum is defined with its own field read as eight spaces, so they go in before the sum
  // is taken and after every other field is set. A field changed later would make the header
  // invalid.
  h.replace(148, 8, "        ");
  unsigned sum = 0;
  // The cast matters where char is signed: bytes above 127 would otherwise be subtracted.
  for (const char c : h) sum += static_cast<unsigned char>(c);
  // The sum is at most 512 * 255 = 130560, or 377000 in octal, so six digits always hold it. They
  // and a NUL replace seven of the eight spaces; the last one stays, as the format has it.
  std::snprintf(octal, sizeof octal, "%06o", sum);
  h.replace(148, 7, std::string(octal, 6) + '\0');
  return h;
}

std::string Padded(std::string bytes) {
  // The outer remainder keeps a length that is already a multiple of 512, zero included, from
  // gaining a whole extra block: 24 bytes get 488 more, 512 get none.
  return bytes.append((512 - bytes.size() % 512) % 512, '\0');
}

// A PAX header's size stands for the member's (the ustar field cannot hold
// more than 8 GiB): here the ustar field says 0.
TEST(RecordingFiles, ArchivePaxSizeIsTheMembersSize) {
  SigmfDescription d;
  d.sample_rate_hz = 100.0;
  const std::string meta = SigmfMetaText(d);
  const std::string data = Cf32LeBytes({{1, 2}, {3, 4}, {5, 6}});
  // A PAX record begins with its own length, counting those digits, the space and the newline: 2 +
  // 1 + 5 + 2 + 1 = 11 for "11 size=24". The prefix is written by hand, so the check that follows
  // catches a change of the data that gives its size another number of digits.
  const std::string record = "11 size=" + std::to_string(data.size()) + "\n";
  ASSERT_EQ(record.size(), 11u);
  // The PAX header and its record must come directly before the member they describe. The 1024
  // zero bytes are the two empty blocks that end a tar. A reader that took the size from the
  // data's own header would find 0 bytes there, not the 24 of three samples.
  const std::string archive_bytes = TarHeader("r.sigmf-meta", meta.size(), '0') + Padded(meta) +
                                    TarHeader("pax", record.size(), 'x') + Padded(record) +
                                    TarHeader("r.sigmf-data", 0, '0') + Padded(data) +
                                    std::string(1024, '\0');
  const fs::path archive = Scratch("pax_size.sigmf");
  WriteBytes(archive, archive_bytes);
  EXPECT_EQ(OpenRecording(archive.string(), std::nullopt).sample_count, 3u);
}

// Archives: GNU and PAX long names read; a damaged header refused, naming
// the archive and where.
TEST(RecordingFiles, ArchiveHeadersAreCheckedAndLongNamesRead) {
  SigmfDescription d;
  d.sample_rate_hz = 100.0;
  // With its suffix the file name alone passes the 100 bytes of a tar name field, and ustar can
  // split a path only at a slash, so both formats have to store it in an extra entry ahead of the
  // member.
  const std::string name(120, 'n');
  const fs::path dir = Scratch("long_names");
  fs::create_directories(dir / name);
  WriteBytes(dir / name / (name + ".sigmf-meta"), SigmfMetaText(d));
  WriteBytes(dir / name / (name + ".sigmf-data"), Cf32LeBytes({{1, 2}, {3, 4}}));
  for (const char* format : {"gnu", "pax"}) {
    const std::string archive = (dir / (std::string(format) + ".sigmf")).string();
    ASSERT_EQ(std::system(("tar --format=" + std::string(format) + " -C " + dir.string() + " -cf " +
                           archive + " " + name + "/" + name + ".sigmf-meta " + name + "/" + name +
                           ".sigmf-data")
                              .c_str()),
              0);
    EXPECT_EQ(OpenRecording(archive, std::nullopt).sample_count, 2u) << format;
  }
  // The damage is done to copies of the gnu archive, so this relies on the loop above having made
  // it.
  const std::string good = (dir / "gnu.sigmf").string();
  struct Damage {
    const char* what;
    // Every change also breaks the checksum. The messages therefore fix the order of the checks:
    // the magic before the checksum, and the checksum before the size is read, as '9' is no octal
    // digit.
    std::size_t byte;  // in the first header
    char value;
    const char* message;
  } damages[] = {
      {"name", 3, 'x',
       "not a tar archive: the header at byte 0 has a checksum that does not match"},
      {"magic", 257, 'X', "not a tar archive: the header at byte 0 has no ustar magic"},
      {"size", 124, '9', "not a tar archive: the header at byte 0 has a checksum"},
  };
  for (const Damage& damage : damages) {
    const std::string archive = (dir / (std::string(damage.what) + ".sigmf")).string();
    fs::copy_file(good, archive, fs::copy_options::overwrite_existing);
    // Opened for reading as well as writing: a stream opened for output alone would empty the
    // copy. It is closed before OpenRecording so that the changed byte has reached the file.
    std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(damage.byte));
    file.put(damage.value);
    file.close();
    try {
      OpenRecording(archive, std::nullopt);
      ADD_FAILURE() << damage.what;
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()).find(archive + ": " + damage.message), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace tuka_tool

namespace tuka_tool {
namespace {

// A carrier cut from a recording on disk a chunk at a time is the one cut
// from the whole span in memory, sample for sample.
TEST(RecordingFiles, AChannelReadInChunksIsTheWholeSpans) {
  // At 1 MS/s these are 0.1 s. The span below starts at sample 12300 and takes 70000, so it
  // touches neither end of the file.
  std::vector<std::complex<float>> samples(100000);
  // A tone whose frequency rises from about 59 to 377 kHz. It is inside the channel, 85 to 135 kHz
  // above the centre, from the start of the span to about sample 23900 and outside after that, so
  // both the passed and the rejected parts are compared.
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
  // The larger chunk takes the span in one go and the smaller one splits it. 10007 is prime, so
  // its edges do not keep step with a decimation by a small whole number.
  for (std::size_t chunk : {std::size_t{10007}, std::size_t{1} << 22}) {
    const IqSignal chunked = ExtractChannel(r, span, channel, 2, chunk);
    EXPECT_EQ(chunked.sample_rate_hz, whole.sample_rate_hz);
    EXPECT_EQ(chunked.center_frequency_hz, whole.center_frequency_hz);
    // Compared without a tolerance: a filter or an oscillator that started afresh at a chunk's
    // edge would show here, and so would a different order of rounding.
    EXPECT_EQ(chunked.samples, whole.samples) << chunk;
  }
}

}  // namespace
}  // namespace tuka_tool
