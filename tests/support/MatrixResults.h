#pragma once
// Tables of formulas with array (or scalar) results: each formula is
// evaluated on its own and its result compared element by element with
// numbers, texts or error values.

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace kelvo::test {

// An expected element: a number, a text, or an error code.
using MatrixElement = std::variant<double, const wchar_t*, ErrorValueCode>;

struct MatrixCase {
  const wchar_t* formula;
  std::int32_t rows;  // 0 for a scalar result
  std::int32_t columns;
  std::vector<MatrixElement> elements;
};

inline std::string matrixFormulaText(const wchar_t* s) {
  return std::string(s, s + std::wcslen(s));
}

// v matches want: a number (integer or number kind) within relTolerance of
// it relative to 1 + |want|, the same text, or the error value.
inline void expectElement(const Value& v, const MatrixElement& want, const std::string& where,
                          double relTolerance = 1e-12) {
  if (const double* x = std::get_if<double>(&want)) {
    ASSERT_TRUE(v.kind == kind::number || v.kind == kind::integer) << describe(v) << where;
    EXPECT_NEAR(v.number, *x, relTolerance * (1 + std::fabs(*x))) << where;
  } else if (const wchar_t* const* t = std::get_if<const wchar_t*>(&want)) {
    ASSERT_EQ(v.kind, kind::text) << describe(v) << where;
    EXPECT_TRUE(v.text == *t) << describe(v) << where;
  } else {
    EXPECT_TRUE(holdsError(&v, std::get<ErrorValueCode>(want))) << where;
  }
}

inline void expectMatrixResults(std::initializer_list<MatrixCase> cases,
                                double relTolerance = 1e-12) {
  for (const MatrixCase& c : cases) {
    FormulaEvaluation f(c.formula);
    const std::string where = " for " + matrixFormulaText(c.formula);
    ASSERT_TRUE(f.compiled()) << where;
    const Value& v = f.value();
    if (c.rows == 0) {
      expectElement(v, c.elements.front(), where, relTolerance);
      continue;
    }
    ASSERT_EQ(v.kind, kind::array) << describe(v) << where;
    ASSERT_EQ(v.array->rows, c.rows) << where;
    ASSERT_EQ(v.array->columns, c.columns) << where;
    for (std::int32_t i = 0; i < c.rows * c.columns; ++i)
      expectElement(v.array->at(i / c.columns, i % c.columns),
                    c.elements[static_cast<std::size_t>(i)],
                    where + " element " + std::to_string(i), relTolerance);
  }
}

}  // namespace kelvo::test
