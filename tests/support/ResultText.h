#pragma once
// Results written as one line of text, the way the example host prints
// them, so that tables of cases can state whole arrays: numbers, booleans
// and error values by their worksheet texts, texts in double quotes, an
// empty element as nothing, arrays as {a,b;c,d}.

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/runtime/ValueConversion.h"

#include <gtest/gtest.h>
#include <string>

namespace kelvo::test {

inline std::wstring scalarResultText(const Value& v) {
  return v.kind == kind::text ? L"\"" + v.text + L"\"" : worksheetText(v);
}

inline std::wstring resultText(const Value& v) {
  if (v.kind != kind::array || !v.array) return scalarResultText(v);
  std::wstring out = L"{";
  for (std::int32_t i = 0; i < v.array->rows; ++i)
    for (std::int32_t j = 0; j < v.array->columns; ++j) {
      if (j > 0) out += L",";
      if (j == 0 && i > 0) out += L";";
      out += scalarResultText(v.array->at(i, j));
    }
  return out + L"}";
}

inline std::string narrowText(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// The formula, evaluated on its own, gives the result written as expected.
inline ::testing::AssertionResult formulaGives(const wchar_t* formula, const wchar_t* expected) {
  FormulaEvaluation f(formula);
  if (!f.compiled())
    return ::testing::AssertionFailure() << narrowText(formula) << " did not compile";
  const std::wstring got = resultText(f.value());
  if (got == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << narrowText(formula) << " gave " << narrowText(got)
                                       << ", expected " << narrowText(expected);
}

// A formula and the text of its result.
struct FormulaCase {
  const wchar_t* formula;
  const wchar_t* expected;
};

}  // namespace kelvo::test
