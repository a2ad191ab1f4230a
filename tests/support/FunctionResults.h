#pragma once
// Checks of the Values that the built-in worksheet functions hand back.

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kelvo::test {

inline std::string describe(const Value& v) {
  std::string s = "kind " + std::to_string(v.kind);
  if (v.kind == kind::error) return s + " error " + std::to_string(errorValueFromNumber(v.number));
  return s + " number " + std::to_string(v.number);
}

// The Value has kind k and holds x: exactly, or within relTolerance of x
// relative to |x|. NaN holds NaN.
inline ::testing::AssertionResult holds(const Value* v, ValueKind k, double x,
                                        double relTolerance = 0) {
  if (!v) return ::testing::AssertionFailure() << "no result";
  const bool same = (std::isnan(x) && std::isnan(v->number)) || v->number == x ||
                    std::fabs(v->number - x) <= relTolerance * std::fabs(x);
  if (v->kind == k && same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << describe(*v) << ", expected kind " << k << " number " << x;
}

inline ::testing::AssertionResult holdsNumber(const Value* v, double x, double relTolerance = 0) {
  return holds(v, kind::number, x, relTolerance);
}

inline ::testing::AssertionResult holdsError(const Value* v, ErrorValueCode code) {
  if (!v) return ::testing::AssertionFailure() << "no result";
  if (v->kind == kind::error && errorValueFromNumber(v->number) == code)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << describe(*v) << ", expected error " << code;
}

// A relative tolerance of a few units in the last place, for results that
// come from an independent engine working in another precision.
inline constexpr double kFewUlps = 4.5e-16;

// An expected result of a table of cases: a number, or an error value when
// error is not 0.
struct Outcome {
  double number = 0;
  ErrorValueCode error = 0;
};
inline Outcome num(double x) { return Outcome{x, 0}; }
inline Outcome err(ErrorValueCode code) { return Outcome{0, code}; }

// The Value matches the outcome: the error value, or a number (kind 4)
// within relTolerance.
inline ::testing::AssertionResult matches(const Value* v, Outcome o,
                                          double relTolerance = kFewUlps) {
  return o.error ? holdsError(v, o.error) : holdsNumber(v, o.number, relTolerance);
}

}  // namespace kelvo::test
