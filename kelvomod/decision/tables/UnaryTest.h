#pragma once
// A unary test of a decision table's input entry: the dash (any value), an
// equality with a literal or a named value, a one-sided comparison or a
// range between two bounds. A bound is a constant of the test's literal
// type, or the current Value of a referenced symbol.

#include "kelvomod/decision/feel/FeelTypes.h"

#include <cstdint>
#include <string>

namespace kelvo {

class Symbol;
class Value;

// The operators of a test's two bounds.
using TestOperator = std::int32_t;
namespace testoperator {
inline constexpr TestOperator none = 0;
inline constexpr TestOperator any = 1;  // the dash
inline constexpr TestOperator equal = 2;
inline constexpr TestOperator less = 3;
inline constexpr TestOperator lessEqual = 4;
inline constexpr TestOperator greater = 5;
inline constexpr TestOperator greaterEqual = 6;
}  // namespace testoperator

struct UnaryTest {
  std::wstring text;                               // the literal of a text test
  double low = 0;                                  // equality literal, lower bound
  double high = 0;                                 // upper bound
  TestOperator lowOperator = testoperator::none;   // any, equal, greater, greaterEqual
  TestOperator highOperator = testoperator::none;  // less, lessEqual
  FeelTypeCode literalType = feeltype::unknown;    // 0 is the null literal
  Symbol* lowReference = nullptr;                  // when set, its Value stands for low (not owned)
  Symbol* highReference = nullptr;  // when set, its Value stands for high (not owned)
};

// Kinds 0, 1 and 39: empty, missing and FEEL null.
bool isNullLike(const Value& v);
// Kinds 3 and 4.
bool isNumericValue(const Value& v);
// Kinds 3, 4 and the FEEL temporal kinds 34 to 38.
bool isNumericOrTemporal(const Value& v);
// Kinds 0 to 4 and 34 to 39.
bool isScalarOrFeel(const Value& v);

// Whether the input matches the test.
bool matchesUnaryTest(const Value& input, const UnaryTest& test);
// The input against the test's constant bound under operator 3 to 6 (less:
// input < high, lessEqual, greater: input > low, greaterEqual); a text
// input is read as a literal of the test's type first.
bool compareWithTestBound(const Value& input, const UnaryTest& test, TestOperator op);
// The input against another Value under operator 2 to 6. Texts are read as
// numbers, dates, times or durations; a text against a non-text compares
// only when the text's type stands for the other side's kind (an integer
// counting as a number).
bool compareByOperator(const Value& input, const Value& other, TestOperator op);

}  // namespace kelvo
