/*
 * Points a sequence state at the shared, process-long polynomial tables and resets its own
 * generator as MRG32k3a.
 */
#include "kelvomod/numeric/random/SobolSequenceState.h"

namespace kelvo {

SobolSequenceState::SobolSequenceState(std::int32_t streamId, std::int32_t seed) {
  ownGenerator.reset(streamId, seed, generator::mrg32k3a);
  for (int d = 0; d < kPrimitivePolynomialDegrees; ++d)
    polynomialTables[static_cast<std::size_t>(d)] = primitivePolynomialTable(d);
}

}  // namespace kelvo
