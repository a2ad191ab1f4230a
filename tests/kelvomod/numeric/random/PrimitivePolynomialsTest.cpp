/*
 * Checks the tables of primitive polynomials by degree and the state object that holds them for
 * Sobol sequences. Each table starts with its count, followed by that many codes in ascending
 * order. Degrees outside the tables give a null pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kelvomod/numeric/random/PrimitivePolynomials.h"
#include "kelvomod/numeric/random/SobolSequenceState.h"

namespace kelvo {
namespace {

// The number of primitive polynomials of degree d over GF(2) is
// phi(2^d - 1)/d: 1, 2, 2, 6, 6, 18, 16, 48, 60, 176, 144, 630 for d = 2..13.
TEST(PrimitivePolynomials, CountsPerDegreeAreEulersTotientOverTheDegree) {
  // The index is the degree; degrees 0 and 1 have one entry each.
  const int expected[] = {1, 1, 1, 2, 2, 6, 6, 18, 16, 48, 60, 176, 144, 630};
  int total = 0;
  for (int d = 0; d < kPrimitivePolynomialDegrees; ++d) {
    const std::int32_t* table = primitivePolynomialTable(d);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], expected[d]) << "degree " << d;
    // Starts at 2 because table[0] is the count, so the first pair of codes is table[1] and
    // table[2].
    for (int i = 2; i <= table[0]; ++i) EXPECT_LT(table[i - 1], table[i]) << "ascending codes";
    total += table[0];
  }
  EXPECT_EQ(total, 1111);
  EXPECT_EQ(primitivePolynomialTable(14), nullptr);
  EXPECT_EQ(primitivePolynomialTable(-1), nullptr);
}

TEST(PrimitivePolynomials, CodesHoldTheInnerCoefficients) {
  // x^2+x+1; x^3+x+1 and x^3+x^2+1; x^4+x+1 and x^4+x^3+1.
  auto codes = [](int d) {
    const std::int32_t* t = primitivePolynomialTable(d);
    return std::vector<std::int32_t>(t + 1, t + 1 + t[0]);
  };
  EXPECT_EQ(codes(2), std::vector<std::int32_t>({1}));
  EXPECT_EQ(codes(3), std::vector<std::int32_t>({1, 2}));
  // The leading and constant terms are left out: x^4+x^3+1 keeps the inner bits 100, which is 4.
  EXPECT_EQ(codes(4), std::vector<std::int32_t>({1, 4}));
}

TEST(SobolSequenceState, HoldsTheTablesAndAnMrgGeneratorOfItsStream) {
  const SobolSequenceState state(4, 99);
  EXPECT_EQ(state.dimensionCount, 0);
  EXPECT_EQ(state.pointCount, 0);
  // Compares addresses, so the state must point to the shared table, not to a copy.
  EXPECT_EQ(state.polynomialTables[13], primitivePolynomialTable(13));
  EXPECT_EQ(state.ownGenerator.kind(), generator::mrg32k3a);
  EXPECT_EQ(state.ownGenerator.streamId(), 4);
  EXPECT_EQ(state.ownGenerator.initialSeed(), 99);
}

}  // namespace
}  // namespace kelvo
