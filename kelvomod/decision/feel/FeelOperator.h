#pragma once
// The codes of the FEEL binary operators (the opcodes that the FEEL code
// hands to the runtime) and their texts in messages.

#include <cstdint>

namespace kelvo {

using FeelOperator = std::int32_t;

namespace feelop {
inline constexpr FeelOperator power = 18;
inline constexpr FeelOperator multiply = 19;
inline constexpr FeelOperator divide = 20;
inline constexpr FeelOperator add = 21;
inline constexpr FeelOperator subtract = 22;
inline constexpr FeelOperator equal = 23;
inline constexpr FeelOperator less = 24;
inline constexpr FeelOperator greater = 25;
inline constexpr FeelOperator lessEqual = 26;
inline constexpr FeelOperator greaterEqual = 27;
inline constexpr FeelOperator notEqual = 28;
inline constexpr FeelOperator logicalAnd = 30;
inline constexpr FeelOperator logicalOr = 31;
inline constexpr FeelOperator in = 38;
inline constexpr FeelOperator instanceOf = 44;
}  // namespace feelop

// Whether the code is one of the binary operators above.
bool isFeelBinaryOperator(FeelOperator op);
// The operator's text ("**", "*", ...); empty for the word operators and
// unknown codes.
const wchar_t* feelOperatorText(FeelOperator op);

}  // namespace kelvo
