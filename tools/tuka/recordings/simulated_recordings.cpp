/*
 * Turns recording descriptions into pairs of output files, samples and metadata. Building the list
 * settles the names and the metadata text at once, but renders no samples: each data file carries
 * a callback that does so when the writer hands it a sink. The callbacks share one progress
 * record, whose total is complete before the list is returned.
 */
#include "recordings/simulated_recordings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "io/progress_bar.h"
#include "random/gaussian_noise.h"
#include "recordings/parallel_blocks.h"
#include "recordings/sigmf_writer.h"

namespace tuka_tool {

namespace {

// One bar over every recording's blocks, gone once the last is written.
struct SharedProgress {
  // Counted in blocks, not samples. The counts and the bar are changed without a lock, so the data
  // files have to be streamed one after another.
  std::uint64_t total = 0;
  std::uint64_t done = 0;
  std::optional<ProgressBar> bar;
};

// Renders `r` a block at a time into `sink`: the carriers over the cores,
// then the noise from its one sequence, so that the bytes are the same for
// any thread count and any block size.
void StreamRecording(const SimulatedRecording& r, Workers threads, SharedProgress& progress,
                     const OutputSink& sink) {
  std::vector<PreparedCarrier> carriers;
  for (const CarrierThroughPath& c : r.carriers)
    carriers.push_back(PrepareCarrier(c.carrier, c.path, r.center_hz));
  GaussianNoise noise = MakeGaussianNoise(r.noise_seed);
  // Half of the variance goes to each component: at 2e6 samples/s sigma is 1000.
  const double sigma = std::sqrt(r.sample_rate_hz / 2);  // psd 1, per component
  std::vector<std::complex<float>> block;
  // With 2.5 * 2^20 samples the counts are 2^20, 2^20 and 2^19; with none the sink is never
  // called.
  for (std::size_t first = 0; first < r.samples; first += SIMULATED_BLOCK_SAMPLES) {
    const std::size_t count = std::min(SIMULATED_BLOCK_SAMPLES, r.samples - first);
    // Carriers and noise are both added to what is there, so the previous block must be cleared
    // first.
    block.assign(count, {0.0f, 0.0f});
    ForEachBlock(count, threads, [&](std::size_t begin, std::size_t end) {
      for (const PreparedCarrier& c : carriers)
        AddCarrierSamples(block.data() + begin, end - begin, first + begin, r.sample_rate_hz,
                          r.start_s, c);
    });
    // The generator's state runs on from block to block, so this is called once for each block, in
    // order.
    AddWhiteNoiseSamples(block.data(), count, noise, sigma, threads);
    sink(Cf32LeBytes(block.data(), count));
    if (!progress.bar) progress.bar.emplace(progress.total, "blocks");
    progress.bar->Show(++progress.done);
    if (progress.done >= progress.total) progress.bar.reset();
  }
}

}  // namespace

std::vector<std::string> SimulatedRecordingPaths(
    const std::string& dir, const std::vector<SimulatedRecording>& recordings) {
  std::vector<std::string> paths;
  for (const SimulatedRecording& r : recordings) {
    paths.push_back(dir + "/" + r.name + ".sigmf-data");
    paths.push_back(dir + "/" + r.name + ".sigmf-meta");
  }
  return paths;
}

std::vector<OutputFile> SimulatedRecordingFiles(const std::string& dir,
                                                const std::vector<SimulatedRecording>& recordings,
                                                Workers threads) {
  std::vector<OutputFile> files;
  const auto progress = std::make_shared<SharedProgress>();
  // Rounded up to match the loop in StreamRecording: 2^20 + 1 samples count as 2 blocks.
  for (const SimulatedRecording& r : recordings)
    progress->total += (r.samples + SIMULATED_BLOCK_SAMPLES - 1) / SIMULATED_BLOCK_SAMPLES;
  for (const SimulatedRecording& r : recordings) {
    SigmfDescription d;
    d.sample_rate_hz = r.sample_rate_hz;
    d.center_frequency_hz = r.center_hz;
    d.first_sample_time = r.start;
    d.description = r.description;
    const std::string base = dir + "/" + r.name;
    // The recording is copied into the callback, which may run after the caller's list is gone.
    files.push_back({base + ".sigmf-data", "", [r, threads, progress](const OutputSink& sink) {
                       StreamRecording(r, threads, *progress, sink);
                     }});
    files.push_back({base + ".sigmf-meta", SigmfMetaText(d)});
  }
  return files;
}

std::vector<std::string> WriteSimulatedRecordings(const std::string& dir,
                                                  const std::vector<SimulatedRecording>& recordings,
                                                  Workers threads) {
  // All of them or none: a pair that stopped half way would not measure.
  WriteFilesTogether(SimulatedRecordingFiles(dir, recordings, threads));
  std::vector<std::string> written;
  for (const SimulatedRecording& r : recordings)
    written.push_back(dir + "/" + r.name + ".sigmf-meta");
  return written;
}

}  // namespace tuka_tool
