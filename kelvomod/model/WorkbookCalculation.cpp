#include "kelvomod/model/WorkbookCalculation.h"

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/Symbol.h"
#include "platform/pellum/xlsx/CellAddress.h"

#include <vector>

namespace kelvo {

WorkbookCalculation::WorkbookCalculation(XlsxWorkbookHost& host)
    : host_(host), session_(L"=0", [&host](Context& c) {
        c.workbook = std::make_unique<CWorkbookLink>();
        c.workbook->linkedModel = std::make_unique<CWorkbookModel>(&c, &host);
        c.workbook->primaryModel = c.workbook->linkedModel.get();
        host.attachTo(*c.workbook->linkedModel);
        // The evaluator, built before the link, calculates as the book asks.
        c.evaluator->compatVersion = c.workbook->primaryModel->calculationVersion;
        c.reuseValues = false;  // every formula is calculated, none kept from the file
      }) {}

bool WorkbookCalculation::calculate() {
  Context& c = context();
  const bool circleIsError = !c.workbook->primaryModel->iterativeCalculation;
  struct Formula {
    Symbol* symbol;
    std::int32_t sheet;
    const HostSheetCells::Cell* cell;
  };
  std::vector<Formula> formulas;
  // The place of the cell whose formula failed: "'S'!B2".
  auto failedAt = [&](std::int32_t sheet, const HostSheetCells::Cell& cell) {
    failedCell_ =
        L"'" + host_.sheetAt(1, sheet)->name + L"'!" + Vexaro::Xlsx::cellName(cell.position);
    return false;
  };
  for (std::int32_t sheet = 1; host_.sheetAt(1, sheet) != nullptr; ++sheet) {
    for (const HostSheetCells::Cell& cell : host_.sheetAt(1, sheet)->cells.cells()) {
      if (cell.formula == 0) continue;
      if (sheet > CWorkbookModel::kMaxSheets) {
        const std::wstring detail = L"the formula is on sheet " + std::to_wstring(sheet) +
                                    L" of the book: formulas are calculated on the first " +
                                    std::to_wstring(CWorkbookModel::kMaxSheets) + L" sheets only";
        c.setError(kErrorRangeFailure, detail.c_str());
        return failedAt(sheet, cell);
      }
      bool found = false;
      Symbol* symbol = c.workbook->resolveReference(0, sheet, Vexaro::Xlsx::cellName(cell.position),
                                                    found, nullptr);
      if (symbol == nullptr || !compile(*symbol, circleIsError)) return failedAt(sheet, cell);
      formulas.push_back({symbol, sheet, &cell});
    }
  }
  if (!c.formulaCompiler->finishCompiling()) return false;
  // As the run driver does: one pass, a circular formula iterated until it settles.
  double number = 0;
  for (std::size_t k = 0; k < formulas.size(); ++k)
    if (!c.evaluator->evaluateIterative(formulas[k].symbol, k == 0, number))
      return failedAt(formulas[k].sheet, *formulas[k].cell);
  return error() == kNoError;
}

bool WorkbookCalculation::compile(Symbol& formula, bool circleIsError) {
  CFormulaCompiler& compiler = *context().formulaCompiler;
  compiler.tableSymbol = &formula;
  // A book that iterates compiles each cell with all its precedents again
  // (compiling clears the marks of what is compiled), so that every formula
  // of a circle is marked circular; otherwise what the cells before it
  // compiled stays compiled, and a chain of precedents is walked once.
  Symbol* current = context().currentSymbol();
  const bool compiled = circleIsError ? compiler.compileStatement(&formula, nullptr, circleIsError)
                                      : compiler.compileStatementFormula(&formula, circleIsError);
  context().setCurrentSymbol(current);
  compiler.tableSymbol = nullptr;
  return compiled;
}

std::wstring WorkbookCalculation::errorDetail() {
  std::wstring detail = session_.errorDetail();
  if (detail.empty() && context().errorDetail)
    for (const std::wstring& cell : context().errorDetail->chain)
      detail += (detail.empty() ? L"" : L" -> ") + cell;
  if (failedCell_.empty() || error() == kErrorCircularReference) return detail;
  return detail.empty() ? failedCell_ : failedCell_ + L": " + detail;
}

const Value* WorkbookCalculation::value(std::int32_t sheet, const std::wstring& a1) {
  bool found = false;
  Symbol* symbol = context().workbook->resolveReference(0, sheet, a1, found, nullptr);
  if (symbol == nullptr) return nullptr;
  // A cell of an array formula's range, first met here, takes its value
  // from the formula, which the calculation has calculated.
  if (!symbol->changed && symbol->list.head)
    context().evaluator->evaluateSymbol(symbol, true, false);
  return &symbol->value;
}

}  // namespace kelvo
