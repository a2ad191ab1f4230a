#pragma once
// The quasi-random sequence state that a variate generator owns beside its
// uniform generators: two counters, the primitive polynomial table of each
// degree, the scale of a 32-bit point and a uniform generator of its own.
// No operation draws points from it; it is built and released with its
// variate generator.

#include "kelvomod/numeric/random/CRandomGenerator.h"
#include "kelvomod/numeric/random/PrimitivePolynomials.h"

#include <array>
#include <cstdint>

namespace kelvo {

struct SobolSequenceState {
  // The owned generator is reset with a time-based seed and then with
  // (streamId, seed) as MRG32k3a.
  SobolSequenceState(std::int32_t streamId, std::int32_t seed);

  std::int32_t dimensionCount = 0;
  std::int32_t pointCount = 0;
  std::array<const std::int32_t*, kPrimitivePolynomialDegrees> polynomialTables{};
  double scale = 2.3283064370807974e-10;  // 1 / (2^32 - 1)
  CRandomGenerator ownGenerator;
};

}  // namespace kelvo
