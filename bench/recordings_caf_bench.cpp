// The cross-ambiguity search of tuka measure against numpy, both in this
// run, with the ratios: the plain numpy search (one FFT cross-correlation
// per Doppler hypothesis, on the same grid), and the same segmented method
// on one thread each; then a long recording pair, with the time of the same
// FFTs alone beside it, on one pool of threads for the run (as the tool
// runs) and on threads started for each loop; time and peak memory against
// the recording's length, in memory and (`tuka measure` on files at 20 MS/s,
// by default) from disk; and the FFT libraries (KissFFT, which the tool
// uses, and FFTW, linked into this benchmark only).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#ifdef TUKA_BENCH_FFTW
#  include <fftw3.h>
#endif

#include "io/utc_instant.h"
#include "recordings/caf_search.h"
#include "recordings/difference_measurement.h"
#include "recordings/fft.h"
#include "recordings/parallel_blocks.h"
#include "recordings/sigmf_writer.h"
#include "recordings/simulated_recordings.h"
#include "recordings/synthetic_signal.h"
#include "recordings/worker_pool.h"

namespace tuka_tool {
namespace {

constexpr double kRate = 1e6;

struct Pair {
  IqSignal first, second;
};

// QPSK at 500 kBd, -3 dB per sample, 0.61234 ms and 83.21 Hz apart.
Pair MakePair(std::size_t samples) {
  Pair p;
  SyntheticCarrier carrier;
  carrier.symbol_rate_hz = 5e5;
  carrier.cn0_hz = 5e5;
  for (IqSignal* r : {&p.first, &p.second}) {
    r->sample_rate_hz = kRate;
    r->samples.assign(samples, {});
  }
  AddCarrier(p.first.samples, kRate, 0, 0, carrier, {0, 0, 0, 0}, 0);
  AddCarrier(p.second.samples, kRate, 0, 0, carrier, {0, 0.61234e-3, 83.21, 1}, 0);
  AddWhiteNoise(p.first.samples, kRate, 1, 1);
  AddWhiteNoise(p.second.samples, kRate, 1, 2);
  return p;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The FFTs of a measurement alone, laid over the cores as the search lays
// them: three per segment for each block of lags and for the lags about the
// peak, one across the segments per lag, the refinement's.
double FftFloorSeconds(const DifferenceMeasurement& m, std::size_t lags, Workers threads) {
  const CafSurfaceSummary& s = m.surface;
  const std::size_t length =
      CafSegmentLength(m.sample_rate_hz, m.max_doppler_hz, s.segments * 1000000);
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t size :
       {s.segment_fft_size, FastFftSize(length + std::min<std::size_t>(lags, 49) - 1)}) {
    const FftPlan segment(size);
    const std::size_t rounds = size == s.segment_fft_size ? s.lag_blocks : 1;
    ForEachBlock(s.segments * rounds, threads, [&](std::size_t begin, std::size_t end) {
      std::vector<std::complex<float>> a(segment.Size(), {1, 0}), b(segment.Size());
      for (std::size_t k = begin; k < 3 * end - 2 * begin; ++k) segment.Forward(a.data(), b.data());
    });
  }
  const FftPlan doppler(s.doppler_fft_size);
  ForEachBlock(lags, threads, [&](std::size_t begin, std::size_t end) {
    std::vector<std::complex<float>> a(doppler.Size(), {1, 0}), b(doppler.Size());
    for (std::size_t k = begin; k < end; ++k) doppler.Forward(a.data(), b.data());
  });
  const FftPlan refine(m.refine_fft_size, threads);
  std::vector<std::complex<float>> a(refine.Size(), {1, 0}), b(refine.Size());
  for (std::size_t k = 0; k < m.refine_transforms; ++k) refine.Forward(a.data(), b.data());
  return Seconds(std::chrono::steady_clock::now() - start);
}

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

void WriteCf32(const std::string& path, const IqSignal& s) {
  std::ofstream(path, std::ios::binary) << Cf32LeBytes(s.samples);
}

// 2^18 samples, +-1 ms, +-200 Hz: tuka's search, then numpy's on its grid.
void CompareWithNumpy(WorkerPool& pool) {
  const Pair p = MakePair(1 << 18);
  const DifferenceRequest request{"first", "second", 1e-3, 200.0, pool};
  MeasureDifference(p.first, p.second, request);  // warm
  double best = 1e30;
  DifferenceMeasurement m;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    m = MeasureDifference(p.first, p.second, request);
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
  }
  const std::string a = "/tmp/tuka_bench_first.cf32", b = "/tmp/tuka_bench_second.cf32";
  WriteCf32(a, p.first);
  WriteCf32(b, p.second);
  const std::ptrdiff_t lag_min = m.lag_min;
  const std::ptrdiff_t lags = static_cast<std::ptrdiff_t>(m.surface.lag_profile.size());
  const std::size_t bins = (m.surface.doppler_hz.size() - 1) / 2;
  const std::string command =
      "/usr/bin/python3 " TUKA_BENCH_DIR "/numpy_caf_search.py " + a + " " + b + " " +
      std::to_string(-lag_min) + " " +
      std::to_string(p.first.samples.size() - static_cast<std::size_t>(lags - 1)) + " " +
      std::to_string(lag_min) + " " + std::to_string(lag_min + lags - 1) + " " +
      std::to_string(kRate) + " " + std::to_string(m.surface.doppler_step_hz) + " " +
      std::to_string(bins);
  FILE* pipe = popen(command.c_str(), "r");
  double numpy_s = 0, numpy_doppler = 0;
  long numpy_lag = 0;
  const int read =
      pipe ? std::fscanf(pipe, "%lf %ld %lf", &numpy_s, &numpy_lag, &numpy_doppler) : 0;
  if (pipe) pclose(pipe);
  std::remove(a.c_str());
  std::remove(b.c_str());
  std::printf("\n2^18 samples at 1 MS/s, +-1 ms (%td lags) x +-200 Hz (%zu cells of %.3f Hz):\n",
              lags, 2 * bins + 1, m.surface.doppler_step_hz);
  std::printf("  tuka measure (search + refinement, all cores): %.4f s\n", best);
  if (read != 3) {
    std::printf("  numpy: did not run (%s)\n", command.c_str());
    return;
  }
  std::printf("  numpy, one FFT correlation per Doppler:        %.4f s\n", numpy_s);
  std::printf("  ratio numpy / tuka: %.1f\n", numpy_s / best);
  std::printf(
      "  peak cell: tuka lag %td Doppler %.3f Hz; numpy lag %ld Doppler %.3f Hz (%s)\n",
      m.surface.peak_lag, m.surface.peak_doppler_hz, numpy_lag, numpy_doppler,
      numpy_lag == m.surface.peak_lag &&
              std::abs(numpy_doppler - m.surface.peak_doppler_hz) < 1e-3 * m.surface.doppler_step_hz
          ? "same"
          : "DIFFERENT");
  std::printf("  refined: tdoa %.9f s (truth 0.000612340) fdoa %.4f Hz (truth -83.21)\n", m.tdoa_s,
              m.fdoa_hz);
}

// 2^22 samples, +-2 ms, +-500 Hz on all cores: on the run's pool and on
// threads started for each loop, alternately, the best of three each.
void LongRecordings(WorkerPool& pool) {
  const Pair p = MakePair(1 << 22);
  const DifferenceRequest per_loop{"first", "second", 2e-3, 500.0, 0};
  DifferenceRequest pooled = per_loop;
  pooled.threads = pool;
  double total = 1e30, total_per_loop = 1e30;
  long before_kb = 0, peak_kb = 0;
  DifferenceMeasurement m;
  const auto time_pooled = [&] {
    ResetPeakResident();
    before_kb = PeakResidentKb();
    const auto start = std::chrono::steady_clock::now();
    m = MeasureDifference(p.first, p.second, pooled);
    total = std::min(total, Seconds(std::chrono::steady_clock::now() - start));
    peak_kb = PeakResidentKb();
  };
  const auto time_per_loop = [&] {
    const auto start = std::chrono::steady_clock::now();
    MeasureDifference(p.first, p.second, per_loop);
    total_per_loop = std::min(total_per_loop, Seconds(std::chrono::steady_clock::now() - start));
  };
  for (int run = 0; run < 3; ++run) {  // in both orders
    if (run % 2 == 0) time_pooled();
    time_per_loop();
    if (run % 2 == 1) time_pooled();
  }
  const double floor = FftFloorSeconds(m, m.surface.lag_profile.size(), pool);
  std::printf("\n2^22 samples at 1 MS/s, +-2 ms x +-500 Hz, %zu cells, all cores:\n",
              m.surface.cells);
  std::printf("  tuka measure on one pool: %.3f s; its FFTs alone: %.3f s; ratio %.2f\n", total,
              floor, total / floor);
  std::printf(
      "  on threads started for each loop: %.3f s; ratio %.2f to the floor, %.2f to the pool\n",
      total_per_loop, total_per_loop / floor, total_per_loop / total);
  std::printf(
      "  (%zu segment FFTs of %zu x3, %zu Doppler FFTs of %zu, %zu refinement FFTs of %zu)\n",
      m.surface.segments, m.surface.segment_fft_size, m.surface.lag_profile.size(),
      m.surface.doppler_fft_size, m.refine_transforms, m.refine_fft_size);
  std::printf("  peak memory: %.0f MB (%.0f MB with the two recordings in memory before)\n",
              (peak_kb - before_kb) / 1024.0, peak_kb / 1024.0);
  std::printf("  tdoa %.9f s fdoa %.4f Hz, sigmas %.3g s %.3g Hz\n", m.tdoa_s, m.fdoa_hz,
              m.bounds.sigma_delay_s, m.bounds.sigma_doppler_hz);
}

// The segmented search alone on one thread, tuka's and numpy's, on 2^20
// samples, +-1 ms x +-250 Hz.
void CompareSegmentedOneThread() {
  const Pair p = MakePair(1 << 20);
  const std::size_t n = p.first.samples.size();
  CafSearchRequest r{
      p.first.samples.data(), n, p.second.samples.data(), 0, n, -1000, 1000, 250.0, kRate, 1};
  SearchCrossAmbiguity(r);  // warm
  double best = 1e30;
  CafSurfaceSummary s;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    s = SearchCrossAmbiguity(r);
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
  }
  const std::string a = "/tmp/tuka_bench_seg_first.cf32", b = "/tmp/tuka_bench_seg_second.cf32";
  WriteCf32(a, p.first);
  WriteCf32(b, p.second);
  const std::size_t bins = (s.doppler_hz.size() - 1) / 2;
  const std::string command =
      "OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 /usr/bin/python3 " TUKA_BENCH_DIR
      "/numpy_segmented_caf.py " +
      a + " " + b + " -1000 1000 " + std::to_string(CafSegmentLength(kRate, 250.0, n)) + " " +
      std::to_string(s.segment_fft_size) + " " + std::to_string(s.doppler_fft_size) + " " +
      std::to_string(bins);
  FILE* pipe = popen(command.c_str(), "r");
  double numpy_s = 0;
  long numpy_lag = 0, numpy_bin = 0;
  const int read = pipe ? std::fscanf(pipe, "%lf %ld %ld", &numpy_s, &numpy_lag, &numpy_bin) : 0;
  if (pipe) pclose(pipe);
  std::remove(a.c_str());
  std::remove(b.c_str());
  std::printf("\n2^20 samples, +-1 ms x +-250 Hz, the segmented search on one thread:\n");
  std::printf("  tuka: %.3f s (%zu segments, FFTs of %zu, %zu blocks of lags)\n", best, s.segments,
              s.segment_fft_size, s.lag_blocks);
  if (read != 3) {
    std::printf("  numpy: did not run (%s)\n", command.c_str());
    return;
  }
  std::printf(
      "  numpy: %.3f s; ratio numpy / tuka %.2f; peak lag %td / %ld, Doppler %.3f / %.3f Hz\n",
      numpy_s, numpy_s / best, s.peak_lag, numpy_lag, s.peak_doppler_hz,
      static_cast<double>(numpy_bin) * s.doppler_step_hz);
}

// Time and peak memory against the recording's length, at +-2 ms x +-500 Hz
// on all cores: the recordings themselves (8 bytes a sample each) counted
// apart.
void AgainstLength(WorkerPool& pool) {
  std::printf("\ntime and peak memory against length (+-2 ms x +-500 Hz, all cores):\n");
  std::printf("  %10s %9s %12s %16s %s\n", "samples", "time s", "s / Msample", "peak MB above",
              "blocks");
  for (std::size_t n = 1 << 18; n <= (1u << 22); n *= 2) {
    const Pair p = MakePair(n);
    ResetPeakResident();
    const long before_kb = PeakResidentKb();
    const auto start = std::chrono::steady_clock::now();
    const DifferenceMeasurement m =
        MeasureDifference(p.first, p.second, {"first", "second", 2e-3, 500.0, pool});
    const double total = Seconds(std::chrono::steady_clock::now() - start);
    std::printf("  %10zu %9.3f %12.3f %16.0f %zu\n", n, total, total / (n / 1e6),
                (PeakResidentKb() - before_kb) / 1024.0, m.surface.lag_blocks);
  }
}

#ifdef TUKA_EXECUTABLE
// Two recordings of `seconds` at 20 MS/s on disk: QPSK at 100 kBd, C/N0
// 60 dB-Hz (10 dB in its band, -13 dB per sample), 1.5 MHz off the tuning,
// the second 0.61234 ms later and 83.21 Hz higher. `wide`: QPSK at 15 MBd
// on the tuning instead, filling the band (C/N0 72 dB-Hz, 0 dB in its band).
void WriteLongPair(const std::string& dir, double seconds, bool wide) {
  std::vector<SimulatedRecording> pair(2);
  for (int k = 0; k < 2; ++k) {
    SimulatedRecording& r = pair[k];
    r.name = k == 0 ? "sat1" : "sat2";
    r.sample_rate_hz = 20e6;
    r.center_hz = 3.9e9;
    r.start = *ParseUtcInstant("2026-12-24T12:00:00Z");
    r.samples = static_cast<std::size_t>(seconds * r.sample_rate_hz);
    r.noise_seed = 5 + static_cast<std::uint64_t>(k);
    SyntheticCarrier q;
    q.symbol_rate_hz = wide ? 15e6 : 100e3;
    q.cn0_hz = wide ? 1.5e7 : 1e6;
    r.carriers.push_back({q, {3.9e9 + (wide ? 0.0 : 1.5e6), k * 0.61234e-3, k * 83.21, 0.3}});
  }
  WriteSimulatedRecordings(dir, pair, 0);
}

// `tuka measure sat1 sat2` on them with its defaults, in a child: seconds
// and peak resident MB, and its tdoa line (and all it printed, when
// `verbose`).
void MeasureFiles(const std::string& dir, bool verbose, double& seconds, double& peak_mb,
                  std::string& tdoa) {
  const std::string out = dir + "/measured.txt";
  const auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen(out.c_str(), "w", stdout)) _exit(1);
    const std::string a = dir + "/sat1", b = dir + "/sat2";
    execl(TUKA_EXECUTABLE, TUKA_EXECUTABLE, "measure", a.c_str(), b.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  seconds = Seconds(std::chrono::steady_clock::now() - start);
  peak_mb = static_cast<double>(usage.ru_maxrss) / 1024;
  std::ifstream in(out);
  tdoa = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "(failed) ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("tdoa", 0) == 0) tdoa += line;
    if (verbose) std::printf("    | %s\n", line.c_str());
  }
}

// Time and peak memory of tuka measure against the recordings' length, at
// 20 MS/s with the default range (+-40 ms x +-1 kHz): the pair is cut to
// its signal's band as it is read, or a signal that fills the band is
// measured on a leading piece, so memory stays flat. `only_s` > 0 runs that
// length alone.
void FilesAgainstLength(double only_s, bool wide) {
  std::printf("\ntuka measure on two files at 20 MS/s, default options, against length (%s):\n",
              wide ? "15 MBd QPSK filling the band" : "100 kBd QPSK");
  std::printf("  %8s %9s %12s %9s  %s\n", "seconds", "time s", "s / second", "peak MB",
              "tdoa line");
  const std::string dir =
      std::filesystem::temp_directory_path() / ("tuka_measure_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<double> lengths =
      only_s > 0 ? std::vector<double>{only_s} : std::vector<double>{1, 2, 4, 8};
  for (double seconds : lengths) {
    WriteLongPair(dir, seconds, wide);
    double time_s = 0, peak_mb = 0;
    std::string tdoa;
    MeasureFiles(dir, only_s > 0, time_s, peak_mb, tdoa);
    std::printf("  %8.1f %9.2f %12.2f %9.0f  %s\n", seconds, time_s, time_s / seconds, peak_mb,
                tdoa.c_str());
    std::fflush(stdout);
  }
  std::filesystem::remove_all(dir);
}
#endif

// The FFT library on its own, for the documentation's choice.
void BM_KissFft(benchmark::State& state) {
  const FftPlan plan(static_cast<std::size_t>(state.range(0)));
  std::vector<std::complex<float>> a(plan.Size(), {1, 0}), b(plan.Size());
  for (auto _ : state) {
    plan.Forward(a.data(), b.data());
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_KissFft)->Arg(4096)->Arg(1 << 20)->Arg(1 << 22)->Unit(benchmark::kMicrosecond);

// The same through the four-step split on all cores: on a pool, as the
// refinement runs it, and on threads started for each transform.
void BM_KissFftAllCores(benchmark::State& state) {
  WorkerPool pool(0);
  const FftPlan plan(static_cast<std::size_t>(state.range(0)),
                     state.range(1) ? Workers(pool) : Workers(0u));
  std::vector<std::complex<float>> a(plan.Size(), {1, 0}), b(plan.Size());
  for (auto _ : state) {
    plan.Forward(a.data(), b.data());
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_KissFftAllCores)
    ->ArgNames({"points", "pool"})
    ->ArgsProduct({{1 << 20, 1 << 22}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

#ifdef TUKA_BENCH_FFTW
// FFTW on one thread, planned by measurement, for the comparison.
void BM_Fftw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fftwf_complex* a = fftwf_alloc_complex(static_cast<std::size_t>(n));
  fftwf_complex* b = fftwf_alloc_complex(static_cast<std::size_t>(n));
  const fftwf_plan plan = fftwf_plan_dft_1d(n, a, b, FFTW_FORWARD, FFTW_MEASURE);
  for (int i = 0; i < n; ++i) a[i][0] = 1, a[i][1] = 0;
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(b);
  }
  fftwf_destroy_plan(plan);
  fftwf_free(a);
  fftwf_free(b);
}
BENCHMARK(BM_Fftw)->Arg(4096)->Arg(1 << 20)->Arg(1 << 22)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace tuka_tool

int main(int argc, char** argv) {
  // --files-only SECONDS [--wide]: tuka measure on one pair of that length,
  // alone; --wide: the signal filling the band.
#ifdef TUKA_EXECUTABLE
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--files-only") == 0) {
    tuka_tool::FilesAgainstLength(std::atof(argv[2]),
                                  argc == 4 && std::strcmp(argv[3], "--wide") == 0);
    return 0;
  }
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tuka_tool::WorkerPool pool(0);  // one per core, kept for the whole run
  tuka_tool::CompareWithNumpy(pool);
  tuka_tool::LongRecordings(pool);
  tuka_tool::CompareSegmentedOneThread();
  tuka_tool::AgainstLength(pool);
#ifdef TUKA_EXECUTABLE
  tuka_tool::FilesAgainstLength(0, false);
  tuka_tool::FilesAgainstLength(0, true);
#endif
  return 0;
}
