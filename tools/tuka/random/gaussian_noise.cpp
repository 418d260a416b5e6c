/*
 * Turns raw 64-bit Mersenne Twister draws into normal deviates by Box-Muller, advancing the engine
 * in the caller's GaussianNoise. A real deviate uses up two draws, as a complex one does.
 */
#include "random/gaussian_noise.h"

#include <cmath>

namespace tuka_tool {
namespace {

// Uniform in (0, 1]: the top 53 bits of a draw, plus one, over 2^53.
double Uniform(std::uint64_t draw) {
  // The plus one keeps out zero, whose logarithm is infinite: draw 0 gives 2^-53, the largest draw
  // gives 1.
  return (static_cast<double>(draw >> 11) + 1.0) * (1.0 / 9007199254740992.0);
}

double Uniform(std::mt19937_64& engine) { return Uniform(engine()); }

}  // namespace

GaussianNoise MakeGaussianNoise(std::uint64_t seed) { return {std::mt19937_64(seed)}; }

double NextGaussian(GaussianNoise& noise, double standardDeviation) {
  const double u1 = Uniform(noise.engine);
  const double u2 = Uniform(noise.engine);
  const double twoPi = 6.283185307179586;
  return standardDeviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(twoPi * u2);
}

std::complex<double> NextComplexGaussian(GaussianNoise& noise, double componentDeviation) {
  // Drawn in its own statement, since C++ leaves the evaluation order of function arguments
  // unspecified.
  const std::uint64_t first = noise.engine();
  return ComplexGaussianOfDraws(first, noise.engine(), componentDeviation);
}

std::complex<double> ComplexGaussianOfDraws(std::uint64_t first, std::uint64_t second,
                                            double componentDeviation) {
  const double twoPi = 6.283185307179586;
  return std::polar(componentDeviation * std::sqrt(-2.0 * std::log(Uniform(first))),
                    twoPi * Uniform(second));
}

}  // namespace tuka_tool
