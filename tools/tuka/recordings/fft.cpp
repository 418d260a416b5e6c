#include "recordings/fft.h"

#include <kissfft/kiss_fft.h>

#include <cstdlib>
#include <stdexcept>

namespace tuka_tool {

struct FftPlan::Config {
  kiss_fft_cfg cfg = nullptr;
  ~Config() { std::free(cfg); }
};

namespace {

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

}  // namespace

FftPlan::FftPlan(std::size_t size) : size_(size) {
  if (size == 0 || size > (1u << 30)) throw std::invalid_argument("FFT size out of range");
  forward_ = MakeConfig(size, 0);
  inverse_ = MakeConfig(size, 1);
}

void FftPlan::Forward(const std::complex<float>* in, std::complex<float>* out) const {
  kiss_fft(forward_->cfg, AsKiss(in), AsKiss(out));
}

void FftPlan::Inverse(const std::complex<float>* in, std::complex<float>* out) const {
  kiss_fft(inverse_->cfg, AsKiss(in), AsKiss(out));
}

std::size_t FastFftSize(std::size_t n) {
  return static_cast<std::size_t>(kiss_fft_next_fast_size(static_cast<int>(n)));
}

}  // namespace tuka_tool
