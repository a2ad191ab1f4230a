#pragma once
// The algorithm numbers of a uniform random number generator.

#include <cstdint>

namespace kelvo {

using GeneratorKind = std::int32_t;

namespace generator {
inline constexpr GeneratorKind parkMiller = 0;       // minimal standard with a 32-entry shuffle
inline constexpr GeneratorKind mrg32k3a = 1;         // L'Ecuyer's combined multiple-recursive
inline constexpr GeneratorKind well1024a = 2;        // WELL, 32 words of 32 bits
inline constexpr GeneratorKind mersenneTwister = 3;  // MT19937
inline constexpr GeneratorKind hdr = 4;              // counter-based HDR formula
// Any other value draws as parkMiller.
}  // namespace generator

}  // namespace kelvo
