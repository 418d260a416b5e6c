// Recordings rendered and written as `tuka simulate --iq` makes them: two
// recordings of two QPSK carriers at 62.8 MS/s, the rate of the
// two-satellite example; time and peak memory against the duration (each
// duration in a child process of its own, so that its peak is its own).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "recordings/simulated_recordings.h"

namespace {

using tuka_tool::SimulatedRecording;

std::vector<SimulatedRecording> Recordings(double duration_s) {
  std::vector<SimulatedRecording> out(2);
  for (int k = 0; k < 2; ++k) {
    SimulatedRecording& r = out[k];
    r.name = k == 0 ? "sat1" : "sat2";
    r.sample_rate_hz = 62.838e6;
    r.center_hz = 3.9e9;
    r.samples = static_cast<std::size_t>(duration_s * r.sample_rate_hz);
    r.noise_seed = 16 + static_cast<std::uint64_t>(k);
    for (int c = 0; c < 2; ++c) {
      tuka_tool::SyntheticCarrier q;
      q.symbol_rate_hz = 100e3;
      q.symbol_seed = 3 + static_cast<std::uint64_t>(c);
      q.cn0_hz = 3e6;
      r.carriers.push_back({q, {3.9e9 + (c ? 25e6 : -25e6), k * 2e-3, k * 40.0, 0.4}});
    }
  }
  return out;
}

// Seconds and peak resident kB of writing the recordings in a child.
void RenderInChild(double duration_s, unsigned threads, double& seconds, long& peak_kb) {
  const std::string dir =
      std::filesystem::temp_directory_path() / ("tuka_simulate_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    const auto start = std::chrono::steady_clock::now();
    tuka_tool::WriteSimulatedRecordings(dir, Recordings(duration_s), threads);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double result[2] = {s, static_cast<double>(usage.ru_maxrss)};
    if (write(pipe_fds[1], result, sizeof result) != sizeof result) _exit(1);
    _exit(0);
  }
  close(pipe_fds[1]);
  double result[2] = {0, 0};
  if (read(pipe_fds[0], result, sizeof result) != sizeof result) result[0] = -1;
  close(pipe_fds[0]);
  waitpid(child, nullptr, 0);
  std::filesystem::remove_all(dir);
  seconds = result[0];
  peak_kb = static_cast<long>(result[1]);
}

void BM_SimulateIq(benchmark::State& state) {
  const double duration_s = static_cast<double>(state.range(0)) / 1000;
  const auto threads = static_cast<unsigned>(state.range(1));
  double seconds = 0;
  long peak_kb = 0;
  for (auto _ : state) {
    RenderInChild(duration_s, threads, seconds, peak_kb);
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024;
  state.counters["MS_per_s"] = 2 * duration_s * 62.838 / seconds;
  std::printf("--iq-duration %.3f s, %u threads: %.2f s, peak memory %.0f MB\n", duration_s,
              threads, seconds, static_cast<double>(peak_kb) / 1024);
}

BENCHMARK(BM_SimulateIq)
    ->ArgsProduct({{20, 100, 500}, {1, 4}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
