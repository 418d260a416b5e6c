// Synthetic SigMF recordings written to a folder: each recording a span of
// samples at its own start and tuning, holding carriers through their
// paths, in white noise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/atomic_file.h"
#include "io/utc_instant.h"
#include "recordings/synthetic_signal.h"

namespace tuka_tool {

struct CarrierThroughPath {
  SyntheticCarrier carrier;
  SyntheticPath path;
};

struct SimulatedRecording {
  std::string name;  // DIR/NAME.sigmf-meta and DIR/NAME.sigmf-data
  double sample_rate_hz = 0.0;
  double center_hz = 0.0;
  UtcInstant start;
  double start_s = 0.0;  // the same instant on the scene's clock
  std::size_t samples = 0;
  std::vector<CarrierThroughPath> carriers;
  std::uint64_t noise_seed = 1;
  std::string description;
};

// The files of the recordings in `dir`, data then metadata of each, as
// SimulatedRecordingFiles names them: for checking before any work.
std::vector<std::string> SimulatedRecordingPaths(const std::string& dir,
                                                 const std::vector<SimulatedRecording>& recordings);

// Samples rendered and written at a time: 8 MiB of cf32 and its 8 MiB of
// bytes (with 4 MiB of noise draws while the noise is made).
inline constexpr std::size_t SIMULATED_BLOCK_SAMPLES = std::size_t{1} << 20;

// The files of every recording, for a run's WriteRunOutputs: each data file
// streamed, rendered a block at a time while it is written (over `threads`,
// 0 for all cores; the same bytes for any count), with a progress bar on a
// terminal.
std::vector<OutputFile> SimulatedRecordingFiles(const std::string& dir,
                                                const std::vector<SimulatedRecording>& recordings,
                                                Workers threads);

// Writes every recording, all together (all or none).
// Returns the metadata paths. Throws InputError naming a file that cannot be
// written.
std::vector<std::string> WriteSimulatedRecordings(const std::string& dir,
                                                  const std::vector<SimulatedRecording>& recordings,
                                                  Workers threads);

}  // namespace tuka_tool
