// Complex single-precision FFTs of one size, through KissFFT (BSD-3-Clause).
// Long transforms (2^16 points and more) on more than one worker are split
// into two rounds of short ones (the four-step method), each round on all
// the workers; KissFFT itself is single-threaded.
#pragma once

#include <complex>
#include <cstddef>
#include <memory>

#include "recordings/parallel_blocks.h"

namespace tuka_tool {

// A plan for forward and inverse transforms of `size` points. One plan may be
// used from several threads at once, each with buffers of its own.
class FftPlan {
 public:
  // workers: for the long transforms (a count of 0: all cores; 1: none).
  explicit FftPlan(std::size_t size, Workers workers = 1u);
  std::size_t Size() const { return size_; }
  // out[k] = sum_n in[n] exp(-2 pi i k n / size); in and out must differ.
  void Forward(const std::complex<float>* in, std::complex<float>* out) const;
  // out[n] = sum_k in[k] exp(+2 pi i k n / size), without the 1/size factor.
  void Inverse(const std::complex<float>* in, std::complex<float>* out) const;

  struct Config;   // KissFFT's state, freed with the last copy of the plan
  struct Scratch;  // the four-step's intermediate matrix, kept between transforms

 private:
  void FourStep(const std::complex<float>* in, std::complex<float>* out, bool inverse) const;

  std::size_t size_;
  Workers workers_;
  std::shared_ptr<Config> forward_;
  std::shared_ptr<Config> inverse_;
  // The four-step split size = rows_ * columns_, when used.
  std::size_t rows_ = 0, columns_ = 0;
  std::shared_ptr<FftPlan> row_plan_, column_plan_;
  std::shared_ptr<Scratch> scratch_;
};

// The smallest size >= n whose only prime factors are 2, 3 and 5.
std::size_t FastFftSize(std::size_t n);

}  // namespace tuka_tool
