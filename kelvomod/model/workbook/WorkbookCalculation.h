#pragma once
// A workbook's formulas calculated by the interpreter in workbook mode:
// every formula cell of every worksheet of an .xlsx host is compiled (its
// references, ranges across sheets and names resolved through the workbook
// model) and evaluated, precedents first. A circle is error 23; iterative
// calculation is not done yet, so a workbook that asks for it gets error 23
// for its circles too (never values of an unfinished iteration). The cached
// values of the file are not trusted: every formula is calculated anew.

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/model/workbook/XlsxWorkbookHost.h"

#include <cstdint>
#include <string>

namespace kelvo {

class WorkbookCalculation {
 public:
  // A context over the host (not owned, which must outlive the calculation).
  explicit WorkbookCalculation(XlsxWorkbookHost& host);

  // Compiles and evaluates every formula; false at the first error, which
  // error and errorDetail then give.
  bool calculate();
  ErrorCode error() const { return session_.error(); }
  std::wstring errorDetail() const { return session_.errorDetail(); }
  // The value of a cell (sheet from 1, A1 text) after the calculation; null
  // when the cell cannot be resolved.
  const Value* value(std::int32_t sheet, const std::wstring& a1);

 private:
  Context& context() { return session_.context(); }

  XlsxWorkbookHost& host_;
  FormulaEvaluation session_;  // an equipped context with the workbook attached
};

}  // namespace kelvo
