// An IQ recording on disk: SigMF (NAME.sigmf-meta beside NAME.sigmf-data) or
// a raw file described on the command line. The samples stay in the file
// until a span of them is read.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/utc_instant.h"
#include "recordings/data_file.h"
#include "recordings/sample_format.h"

namespace tuka_tool {

// What a recording's rate and tuning may be: beyond these a value is a
// mistake (a rate of 1e30 S/s, a unit slip), and would overflow the sizes
// derived from it.
inline constexpr double kMinSampleRateHz = 1.0;
inline constexpr double kMaxSampleRateHz = 1e11;  // 100 GS/s
inline constexpr double kMaxFrequencyHz = 1e12;   // 1 THz, either side of 0

// One SigMF capture: from sample_start on, the receiver was tuned to
// frequency_hz and that sample was taken at datetime.
struct RecordingCapture {
  std::uint64_t sample_start = 0;
  std::optional<double> frequency_hz;
  std::optional<UtcInstant> datetime;
  bool implied = false;  // not in the metadata: the samples before its first capture
};

struct Recording {
  std::string name;       // the file named in errors: the metadata, or the raw file
  std::string data_path;  // the samples
  SampleFormat format = SampleFormat::kCf32Le;
  double sample_rate_hz = 0.0;
  std::vector<RecordingCapture> captures;  // sorted by sample_start, the first at 0
  std::uint64_t sample_count = 0;
  std::shared_ptr<const DataFile> data;
  std::uint64_t data_offset = 0;  // bytes into `data` where the samples start (archives)
};

// What the command line says of a raw file.
struct RawRecordingOptions {
  std::string type = "cf32_le";
  double sample_rate_hz = 0.0;
  std::optional<double> center_frequency_hz;
  std::optional<UtcInstant> start_time;
};

// Opens a SigMF recording from its .sigmf-meta or .sigmf-data file or their
// common base name. Throws InputError naming the file and field: unreadable
// or invalid metadata, unknown datatype, missing or non-positive sample rate,
// more than one channel, a missing data file or one whose size is not a whole
// number of samples.
Recording OpenSigmfRecording(const std::string& path);

// Opens a raw file of interleaved samples; the same data-file checks.
Recording OpenRawRecording(const std::string& path, const RawRecordingOptions& options);

// Opens the first recording of a SigMF archive (NAME.sigmf: a tar file
// holding NAME.sigmf-meta and NAME.sigmf-data); the samples stay in the
// archive. The same checks, naming the archive and its member.
Recording OpenSigmfArchive(const std::string& path);

// The data file's samples checked against the format, and every capture
// against the samples: shared by both kinds.
void OpenRecordingData(Recording& recording);

// Decodes samples `first` to `first + count` into `out` (see DecodeSamples),
// reading the file a block at a time; returns the index (from `first`) of
// the first sample that is not finite, or `count`. When the mean power of
// the span lies beyond 2^-40 to 2^40 of full scale, every sample is scaled
// by one power of two (exact: no digit changes) to bring it to about 1, so
// that the products and sums of later stages neither overflow nor vanish.
// With `scale`, the pieces of one span read apart share one factor: a
// *scale of 0 is set by this piece, any other is applied as it is.
// Throws InputError naming the data file when it shrank since it was opened.
std::size_t ReadSamples(const Recording& recording, std::uint64_t first, std::size_t count,
                        std::complex<float>* out, float* scale = nullptr);

}  // namespace tuka_tool
