#include "recordings/fft.h"

#include <kissfft/kiss_fft.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace tuka_tool {

struct FftPlan::Config {
  kiss_fft_cfg cfg = nullptr;
  ~Config() { std::free(cfg); }
};

// Its pages are mapped once, not again for every transform; a transform
// that finds it in use (the plan shared between threads) takes its own.
struct FftPlan::Scratch {
  std::mutex mutex;
  std::vector<std::complex<float>> matrix;
};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kFourStepMinimum = 1 << 16;
constexpr std::size_t kGroup = 8;  // complex floats in a 64-byte cache line

std::shared_ptr<FftPlan::Config> MakeConfig(std::size_t size, int inverse) {
  auto config = std::make_shared<FftPlan::Config>();
  config->cfg = kiss_fft_alloc(static_cast<int>(size), inverse, nullptr, nullptr);
  if (config->cfg == nullptr) throw std::bad_alloc();
  return config;
}

// std::complex<float> is laid out as two floats, real then imaginary, like
// kiss_fft_cpx.
const kiss_fft_cpx* AsKiss(const std::complex<float>* p) {
  return reinterpret_cast<const kiss_fft_cpx*>(p);
}
kiss_fft_cpx* AsKiss(std::complex<float>* p) { return reinterpret_cast<kiss_fft_cpx*>(p); }

// The divisor of n nearest below sqrt(n).
std::size_t SquareSplit(std::size_t n) {
  std::size_t best = 1;
  for (std::size_t d = 1; d * d <= n; ++d)
    if (n % d == 0) best = d;
  return best;
}

}  // namespace

FftPlan::FftPlan(std::size_t size, Workers workers) : size_(size), workers_(workers) {
  if (size == 0 || size > (1u << 30)) throw std::invalid_argument("FFT size out of range");
  const std::size_t rows = SquareSplit(size);
  if (workers.Count() > 1 && size >= kFourStepMinimum && rows >= 16) {
    rows_ = rows;
    columns_ = size / rows;
    row_plan_ = std::make_shared<FftPlan>(columns_);
    column_plan_ = std::make_shared<FftPlan>(rows_);
    scratch_ = std::make_shared<Scratch>();
    return;
  }
  forward_ = MakeConfig(size, 0);
  inverse_ = MakeConfig(size, 1);
}

void FftPlan::Forward(const std::complex<float>* in, std::complex<float>* out) const {
  if (rows_ > 0) return FourStep(in, out, false);
  kiss_fft(forward_->cfg, AsKiss(in), AsKiss(out));
}

void FftPlan::Inverse(const std::complex<float>* in, std::complex<float>* out) const {
  if (rows_ > 0) return FourStep(in, out, true);
  kiss_fft(inverse_->cfg, AsKiss(in), AsKiss(out));
}

// n = rows * n1 ... with N1 = rows_, N2 = columns_: x[N2 n1 + n2]. First the
// N2 transforms of length N1 down the columns, turned by the twiddles
// exp(-+2 pi i n2 k1 / N) into a matrix t[k1][n2]; then the N1 transforms of
// length N2 along its rows give X[k1 + N1 k2]. Columns and rows are taken
// kGroup at a time, so that the strided reads and writes use whole cache
// lines.
void FftPlan::FourStep(const std::complex<float>* in, std::complex<float>* out,
                       bool inverse) const {
  using Complex = std::complex<float>;
  const std::size_t n1 = rows_, n2 = columns_;
  const double sign = inverse ? 1.0 : -1.0;
  std::unique_lock<std::mutex> held(scratch_->mutex, std::try_to_lock);
  std::vector<Complex> own;
  std::vector<Complex>& t = held.owns_lock() ? scratch_->matrix : own;
  t.resize(size_);  // every element is written below before it is read
  ForEachBlock((n2 + kGroup - 1) / kGroup, workers_, [&](std::size_t begin, std::size_t end) {
    std::vector<Complex> columns(kGroup * n1), spectra(kGroup * n1);
    std::complex<double> rotor[kGroup], turn[kGroup];
    for (std::size_t group = begin; group < end; ++group) {
      const std::size_t c0 = group * kGroup, width = std::min(kGroup, n2 - c0);
      for (std::size_t r = 0; r < n1; ++r)
        for (std::size_t g = 0; g < width; ++g) columns[g * n1 + r] = in[n2 * r + c0 + g];
      for (std::size_t g = 0; g < width; ++g) {
        if (inverse)
          column_plan_->Inverse(columns.data() + g * n1, spectra.data() + g * n1);
        else
          column_plan_->Forward(columns.data() + g * n1, spectra.data() + g * n1);
        turn[g] = std::polar(
            1.0, sign * 2 * kPi * static_cast<double>(c0 + g) / static_cast<double>(size_));
        rotor[g] = 1.0;
      }
      for (std::size_t k1 = 0; k1 < n1; ++k1)
        for (std::size_t g = 0; g < width; ++g) {
          t[k1 * n2 + c0 + g] = spectra[g * n1 + k1] * Complex(rotor[g]);
          rotor[g] *= turn[g];
        }
    }
  });
  ForEachBlock((n1 + kGroup - 1) / kGroup, workers_, [&](std::size_t begin, std::size_t end) {
    std::vector<Complex> spectra(kGroup * n2);
    for (std::size_t group = begin; group < end; ++group) {
      const std::size_t k0 = group * kGroup, height = std::min(kGroup, n1 - k0);
      for (std::size_t h = 0; h < height; ++h) {
        if (inverse)
          row_plan_->Inverse(t.data() + (k0 + h) * n2, spectra.data() + h * n2);
        else
          row_plan_->Forward(t.data() + (k0 + h) * n2, spectra.data() + h * n2);
      }
      for (std::size_t k2 = 0; k2 < n2; ++k2)
        for (std::size_t h = 0; h < height; ++h) out[k0 + h + n1 * k2] = spectra[h * n2 + k2];
    }
  });
}

std::size_t FastFftSize(std::size_t n) {
  return static_cast<std::size_t>(kiss_fft_next_fast_size(static_cast<int>(n)));
}

}  // namespace tuka_tool
