#pragma once
// The closed-form central moments of the unbounded metalog in the standard
// order, as polynomials in a_2 .. a_16: one row per monomial of non-zero
// weight. The weight of a_j1 ... a_jn (j1 <= ... <= jn) is the number of
// distinct orderings of its term numbers times the integral of the product
// of the centred basis terms, an exact r0 + r2 pi^2 + r4 pi^4. Rows come in
// blocks by their highest term number. Generated once from exact rational
// arithmetic by scripts/generate-metalog-moment-weights.

#include <cstdint>

namespace kelvo {

struct MomentWeight {
  std::int8_t terms[4];  // term numbers, ascending; 0 pads a shorter monomial
  double rational;       // r0
  double piSquared;      // r2
  double piFourth;       // r4
};

inline constexpr int kSecondMomentWeightCount = 64;
inline constexpr int kThirdMomentWeightCount = 336;
inline constexpr int kFourthMomentWeightCount = 1548;

extern const MomentWeight kSecondMomentWeights[kSecondMomentWeightCount];
extern const MomentWeight kThirdMomentWeights[kThirdMomentWeightCount];
extern const MomentWeight kFourthMomentWeights[kFourthMomentWeightCount];

}  // namespace kelvo
