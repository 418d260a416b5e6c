// The FFT wrapper: the four-step split of long transforms gives the direct
// transform's result, and inverse after forward returns the input; on a
// pool, with its matrix kept between transforms, the same bits again.
#include "recordings/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "recordings/worker_pool.h"

namespace tuka_tool {
namespace {

TEST(Fft, LongTransformsSplitOverThreadsMatchTheDirectOnes) {
  for (std::size_t size : {std::size_t{1} << 16, std::size_t{3 * 5 * 4096}, std::size_t{1} << 18}) {
    std::vector<std::complex<float>> x(size), direct(size), split(size), back(size);
    for (std::size_t n = 0; n < size; ++n)
      x[n] = {static_cast<float>(std::sin(0.37 * n) + 0.01 * (n % 7)),
              static_cast<float>(std::cos(1.3 * n * n / size))};
    FftPlan(size, 1).Forward(x.data(), direct.data());
    const FftPlan four_step(size, 4);
    four_step.Forward(x.data(), split.data());
    double largest = 0, worst = 0, worst_back = 0;
    for (std::size_t k = 0; k < size; ++k) largest = std::max(largest, double(std::abs(direct[k])));
    for (std::size_t k = 0; k < size; ++k)
      worst = std::max(worst, double(std::abs(split[k] - direct[k])));
    four_step.Inverse(split.data(), back.data());
    for (std::size_t n = 0; n < size; ++n)
      worst_back = std::max(worst_back, double(std::abs(back[n] / float(size) - x[n])));
    EXPECT_LT(worst, 1e-5 * largest) << size;
    EXPECT_LT(worst_back, 1e-5) << size;
  }
}

TEST(Fft, LongTransformsOnAPoolGiveTheSameBitsEachTime) {
  const std::size_t size = 3 * 5 * 4096;
  std::vector<std::complex<float>> x(size), y(size), started(size);
  for (std::size_t n = 0; n < size; ++n)
    x[n] = {static_cast<float>(std::sin(0.37 * n)), static_cast<float>(n % 11) - 5.0f};
  for (std::size_t n = 0; n < size; ++n) y[n] = x[(n * 7) % size];
  FftPlan(size, 3).Forward(x.data(), started.data());
  WorkerPool pool(4);
  const FftPlan plan(size, pool);
  // Another transform between two of the same input: the kept matrix holds
  // nothing over from it.
  std::vector<std::complex<float>> first(size), other(size), again(size);
  plan.Forward(x.data(), first.data());
  plan.Inverse(y.data(), other.data());
  plan.Forward(x.data(), again.data());
  EXPECT_EQ(first, started);
  EXPECT_EQ(again, started);
  // The plan shared by two threads at once: one takes a matrix of its own.
  std::vector<std::complex<float>> a(size), b(size);
  std::thread other_thread([&] { plan.Forward(x.data(), a.data()); });
  plan.Forward(x.data(), b.data());
  other_thread.join();
  EXPECT_EQ(a, started);
  EXPECT_EQ(b, started);
}

}  // namespace
}  // namespace tuka_tool
