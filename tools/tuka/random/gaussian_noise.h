// Reproducible Gaussian deviates: the same seed gives the same numbers with
// every compiler and standard library (std::normal_distribution does not
// promise that).
#pragma once

#include <complex>
#include <cstdint>
#include <random>

namespace tuka_tool {

struct GaussianNoise {
  std::mt19937_64 engine;
};

GaussianNoise MakeGaussianNoise(std::uint64_t seed);

// A normal deviate with mean 0 and the given standard deviation, in the
// deviation's unit (Box-Muller on two 53-bit uniforms from the engine).
double NextGaussian(GaussianNoise& noise, double standardDeviation);

// A circular complex normal deviate: real and imaginary parts independent,
// each with mean 0 and the given standard deviation (both outputs of one
// Box-Muller pair).
std::complex<double> NextComplexGaussian(GaussianNoise& noise, double componentDeviation);

// NextComplexGaussian from the engine's two draws, `first` then `second`:
// the draws are sequential, the transform may run anywhere.
std::complex<double> ComplexGaussianOfDraws(std::uint64_t first, std::uint64_t second,
                                            double componentDeviation);

}  // namespace tuka_tool
