#pragma once
// A table row of formula texts and what they evaluate to, checked through
// FormulaEvaluation (compiled and evaluated in a fresh context each).

#include "kelvomod/formula/FormulaEvaluation.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace kelvo::test {

struct FormulaCase {
  const wchar_t* formula;
  Outcome expected;
  double tolerance = kFewUlps;  // relative
};

// A number outcome is met by a number or an integer.
inline ::testing::AssertionResult evaluatesTo(const FormulaCase& c) {
  FormulaEvaluation f(c.formula);
  const Value& v = f.value();
  if (!c.expected.error && v.kind == kind::integer)
    return holds(&v, kind::integer, c.expected.number, c.tolerance)
           << " for " << std::string(c.formula, c.formula + std::wcslen(c.formula));
  return matches(&v, c.expected, c.tolerance)
         << " for " << std::string(c.formula, c.formula + std::wcslen(c.formula));
}

}  // namespace kelvo::test
