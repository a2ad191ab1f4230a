#pragma once
// A workbook's formulas calculated by the interpreter in workbook mode:
// every formula cell of every worksheet of an .xlsx host is compiled (its
// references, ranges across sheets and names resolved through the workbook
// model) and evaluated, precedents first. A circle is error 23 naming its
// cells, unless the workbook turns iterative calculation on (its calcPr):
// then each formula of the circle in turn is evaluated again and again, as
// the evaluator iterates any circular formula, from the values the file
// holds, until two values differ by less than the workbook's maximum change;
// error 45 when they do not settle within its maximum of iterations (or a
// change grows). Apart from that start, the cached values of the file are
// not trusted: every formula is calculated anew.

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
  // The first error's detail after the cell that failed ("'S'!B2: …"); for
  // a circle without one, its cells from where it was found back to there
  // ("'S'!A1 -> 'S'!B1 -> 'S'!A1").
  std::wstring errorDetail();
  // The value of a cell (sheet from 1, A1 text) after the calculation (a
  // cell of an array formula's range brought up to date from the formula);
  // null when the cell cannot be resolved.
  const Value* value(std::int32_t sheet, const std::wstring& a1);

 private:
  Context& context() { return session_.context(); }
  // Compiles the formula as the compiler's table symbol, so that a circle
  // met while it compiles marks it circular (its evaluation then iterates).
  bool compile(Symbol& formula, bool circleIsError);

  XlsxWorkbookHost& host_;
  FormulaEvaluation session_;  // an equipped context with the workbook attached
  std::wstring failedCell_;    // the cell whose formula failed, if one did
};

}  // namespace kelvo
