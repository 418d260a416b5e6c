#include "recordings/simulated_recordings.h"

#include "recordings/sigmf_writer.h"

namespace tuka_tool {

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
                                                unsigned threads) {
  std::vector<OutputFile> files;
  for (const SimulatedRecording& r : recordings) {
    std::vector<std::complex<float>> samples(r.samples);
    for (const CarrierThroughPath& c : r.carriers)
      AddCarrier(samples, r.sample_rate_hz, r.center_hz, r.start_s, c.carrier, c.path, threads);
    AddWhiteNoise(samples, r.sample_rate_hz, 1.0, r.noise_seed);
    SigmfDescription d;
    d.sample_rate_hz = r.sample_rate_hz;
    d.center_frequency_hz = r.center_hz;
    d.first_sample_time = r.start;
    d.description = r.description;
    const std::string base = dir + "/" + r.name;
    files.push_back({base + ".sigmf-data", Cf32LeBytes(samples)});
    files.push_back({base + ".sigmf-meta", SigmfMetaText(d)});
  }
  return files;
}

std::vector<std::string> WriteSimulatedRecordings(const std::string& dir,
                                                  const std::vector<SimulatedRecording>& recordings,
                                                  unsigned threads) {
  // All of them or none: a pair that stopped half way would not measure.
  WriteFilesTogether(SimulatedRecordingFiles(dir, recordings, threads));
  std::vector<std::string> written;
  for (const SimulatedRecording& r : recordings)
    written.push_back(dir + "/" + r.name + ".sigmf-meta");
  return written;
}

}  // namespace tuka_tool
