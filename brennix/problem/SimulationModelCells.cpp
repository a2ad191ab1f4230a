// The model of a workbook's calculation, compiled over the workbook's own
// cells in the interpreter's workbook mode (see SimulationModel.h).
#include "brennix/problem/ModelRuns.h"
#include "brennix/problem/SimulationErrors.h"
#include "brennix/problem/SimulationModel.h"
#include "brennix/problem/SymbolIndex.h"
#include "brennix/problem/WorkbookFormulaCalls.h"
#include "brennix/problem/WorkbookModel.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/model/workbook/XlsxWorkbookHost.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace Corvane::DAG {
namespace {

// The error value of a cell whose formula fails to compile with code.
kelvo::ErrorValueCode compileErrorValue(kelvo::ErrorCode code) {
  return code == kelvo::kErrorUnknownName || code == kelvo::kErrorUnknownFunctionName
             ? kelvo::errorvalue::name
             : kelvo::errorvalue::value;
}

// The formula of an input's value: a constant the cell computes, so that
// the ranges that hold the cell read it as they read a formula's.
std::wstring inputFormula(const EntryScalar& value) {
  switch (value.kind) {
    case EntryScalar::Kind::number: {
      char digits[32];
      const char* end = std::to_chars(digits, digits + sizeof digits, value.number).ptr;
      return L"=" + std::wstring(static_cast<const char*>(digits), end);
    }
    case EntryScalar::Kind::text: {
      std::wstring quoted = L"=\"";
      for (wchar_t ch : value.text) quoted += ch == L'"' ? L"\"\"" : std::wstring(1, ch);
      return quoted + L"\"";
    }
    case EntryScalar::Kind::boolean:
      return value.number != 0 ? L"=TRUE" : L"=FALSE";
    case EntryScalar::Kind::empty:
      break;
  }
  return L"=\"\"";
}

}  // namespace

SimulationModel::SimulationModel(WorkbookModel& workbook)
    : context_(std::make_unique<kelvo::Context>()) {
  equipContext();
  // Only a calculation's circles are iterated.
  if (workbook.kind == ModelTextKind::calculation) context_->iteration = workbook.iteration;
  settings_ = workbook.text.settings;
  attachWorkbook(workbook);
  defineCells(workbook);
  compileCells();
  // A decision variable is compiled as a formula cell, so that no formula
  // takes its value for a constant; its value is then set before each
  // evaluation.
  for (SimulationModelEntry& e : entries_) {
    if (e.section != SimulationSection::variables) continue;
    e.symbol->definition.reset();
    e.symbol->list.clear();
    e.symbol->value.setNumber(0);
  }
  orderFormulas();
}

void SimulationModel::attachWorkbook(const WorkbookModel& workbook) {
  host_ = workbook.host;
  if (!host_) throw CSolverException(kSolverErrorBadArgument, L"The workbook cannot be read.");
  // A decision variable's cell is read by the ranges that hold it as a
  // formula cell's is, so that they read the value the solver gives it.
  for (const WorkbookCellEntry& cell : workbook.cells)
    if (cell.section == SimulationSection::variables)
      host_->setFormula(cell.sheet, cell.position.row + 1, cell.position.column + 1, L"=0");
  kelvo::Context& c = *context_;
  c.workbook = std::make_unique<kelvo::CWorkbookLink>();
  c.workbook->linkedModel = std::make_unique<kelvo::CWorkbookModel>(&c, host_.get());
  c.workbook->primaryModel = c.workbook->linkedModel.get();
  host_->attachTo(*c.workbook->linkedModel);
  // The evaluator, built before the link, calculates as the book asks.
  c.evaluator->compatVersion = c.workbook->primaryModel->calculationVersion;
  c.reuseValues = false;  // every formula is calculated, none kept from the file
  // A constant cell stays as the file has it (a variable's is a formula
  // cell now), and every pass copies each formula cell into the ranges that
  // hold it (a failing one its error too, see startPass).
  c.workbookModelCells = true;
  // Formulas are read as a workbook writes them, not as a model text's.
  c.modelTextMode = false;
}

void SimulationModel::defineCells(WorkbookModel& workbook) {
  kelvo::Context& c = *context_;
  std::unordered_map<std::wstring_view, const EntryScalar*> inputValues;
  for (const SimulationEntryText& e : workbook.text.entries)
    if (e.value) inputValues.insert_or_assign(e.name, &*e.value);
  sheetNames_ = workbook.sheetNames;
  kelvo::reserveOnHugePages(entries_, workbook.cells.size());
  for (WorkbookCellEntry& cell : workbook.cells) {
    bool found = false;
    // A marker's later functions are symbols of their own at its cell.
    const std::wstring part = cell.part > 1 ? L"#" + std::to_wstring(cell.part) : std::wstring();
    kelvo::Symbol* symbol =
        c.workbook->resolveCell(cell.sheet, cell.position.row + 1, cell.position.column + 1, found,
                                part.empty() ? nullptr : part.c_str());
    if (!symbol) {
      const std::wstring detail = c.errorDetail ? c.errorDetail->detail : std::wstring();
      throw simulationError(
          c.errorCount > 0 ? c.errorCode : kelvo::kErrorRangeFailure,
          workbookCellPlace(workbook, cell) + (detail.empty() ? L"" : L": " + detail));
    }
    SimulationModelEntry made;
    made.section = cell.section;
    made.name = std::move(cell.name);
    made.symbol = symbol;
    made.sheet = static_cast<std::int16_t>(cell.sheet);  // at most kMaxSheets
    made.cell = cell.position;
    if (cell.function) {
      made.formula = std::move(cell.function->formula);
      if (!cell.function->place.empty())
        otherPlaces_.emplace(entries_.size(), std::move(cell.function->place));
    }
    if (made.section == SimulationSection::objective ||
        made.section == SimulationSection::constraints) {
      // The marker's cell calculates the function it declares.
      symbol->definition = std::make_unique<kelvo::CodeBlock>();
      symbol->definition->formulaText = made.formula;
      symbol->list.clear();
    } else if (made.section == SimulationSection::data) {
      // An input: the value of its data entry (an input parameter's, when given).
      if (const auto input = inputValues.find(made.name); input != inputValues.end()) {
        symbol->definition = std::make_unique<kelvo::CodeBlock>();
        symbol->definition->formulaText = inputFormula(*input->second);
        symbol->list.clear();
      }
    }
    entries_.push_back(std::move(made));
  }
  // Each cell's texts are its entry's now.
  workbook.cells.clear();
  workbook.cells.shrink_to_fit();
}

void SimulationModel::keepParameterFormula(SimulationModelEntry& e) const {
  // The file keeps the text; a calculation asks the model only for the
  // formulas that read a calculation's parameter.
  if (e.sheet == 0 || e.section != SimulationSection::formulas || !e.formula.empty()) return;
  const std::wstring_view written = writtenFormula(e);
  if (entryCalls(e.section, written, L"qorcalcparam")) e.formula = L"=" + std::wstring(written);
}

std::wstring_view SimulationModel::writtenFormula(const SimulationModelEntry& entry) const {
  // A data value's cell holds its marker, which is no formula of the model.
  if (!entry.formula.empty() || entry.sheet == 0 || entry.section == SimulationSection::data ||
      !host_)
    return entry.formula;
  const kelvo::HostSheetCells::Cell* cell =
      host_->cellAt(entry.sheet, entry.cell.row + 1, entry.cell.column + 1);
  return cell ? host_->sheetAt(1, entry.sheet)->cells.shownFormula(*cell) : std::wstring_view();
}

std::wstring SimulationModel::cellPlace(const SimulationModelEntry& entry) const {
  return workbookCellPlace(sheetNames_, entry.sheet, entry.cell);
}

std::size_t SimulationModel::indexOf(const SimulationModelEntry& entry) const {
  const std::less<const SimulationModelEntry*> before;
  if (entries_.empty() || before(&entry, entries_.data()) ||
      !before(&entry, entries_.data() + entries_.size()))
    return entries_.size();
  return static_cast<std::size_t>(&entry - entries_.data());
}

std::wstring SimulationModel::placeOf(const SimulationModelEntry& entry) const {
  const auto other = otherPlaces_.find(indexOf(entry));
  return other != otherPlaces_.end() ? other->second : cellPlace(entry);
}

std::wstring SimulationModel::labelOf(const SimulationModelEntry& entry) const {
  std::wstring place = placeOf(entry);
  return place.empty() ? entry.name : place;
}

std::wstring SimulationModel::failureOf(const SimulationModelEntry& entry) const {
  const auto found = failures_.find(indexOf(entry));
  return found != failures_.end() ? found->second.get_Description() : std::wstring();
}

kelvo::ErrorCode SimulationModel::failureCodeOf(const SimulationModelEntry& entry) const {
  if (!entry.failed) return kelvo::kNoError;
  const auto found = failures_.find(indexOf(entry));
  return found != failures_.end() ? found->second.get_ErrorCode() : kelvo::kNoError;
}

std::wstring SimulationModel::unknownFunctionOf(std::wstring_view formula) const {
  const kelvo::CFunctionTable& functions = *context_->functionTable;
  // Where every function is served, no formula calls one that is not.
  if (std::none_of(functions.userFunctions.begin(), functions.userFunctions.end(),
                   [](const auto& entry) { return entry->unresolved; }))
    return {};
  for (const std::wstring& name : calledFunctionNames(formula))
    for (const auto& entry : functions.userFunctions)
      if (entry->unresolved && entry->name == name) return name;
  return {};
}

void SimulationModel::compileCells() {
  kelvo::Context& c = *context_;
  kelvo::CFormulaCompiler& compiler = *c.formulaCompiler;
  // The cells of the model, and what they read that is no cell of the
  // model (a defined name's formula, a range), compiled once, with the
  // first cell that reads it.
  SymbolIndex known;
  known.reserveIds(static_cast<std::size_t>(std::max(c.symbolTable->lastId, 0)) + 1);
  for (const SimulationModelEntry& e : entries_) known.insert(e.symbol, 0);
  std::vector<kelvo::Symbol*> pending;
  for (SimulationModelEntry& e : entries_) {
    if (!e.symbol->definition) continue;
    pending.assign(1, e.symbol);
    kelvo::Symbol* failed = nullptr;  // the cell, or what it reads, that does not compile
    while (!failed && !pending.empty()) {
      kelvo::Symbol* s = pending.back();
      pending.pop_back();
      compiler.tableSymbol = e.symbol;
      if (!compiler.compileOwnStatement(s)) failed = s;
      compiler.tableSymbol = nullptr;
      for (kelvo::SymbolList::Node* node = s->list.head; !failed && node; node = node->next)
        if (node->symbol && known.insert(node->symbol, 0)) pending.push_back(node->symbol);
    }
    if (!failed) {
      // A call of a function that nothing serves (neither the table nor a
      // LAMBDA of the workbook's names) is the #NAME? error value of the
      // call, which IFERROR sees; the cell keeps the cause for its warning.
      const std::wstring unknown = unknownFunctionOf(writtenFormula(e));
      if (!unknown.empty())
        failures_.emplace(indexOf(e),
                          simulationError(kelvo::kErrorUnknownFunctionName, unknown));
      keepParameterFormula(e);
      continue;
    }
    const kelvo::ErrorCode code = c.errorCode;
    const std::wstring detail = c.errorDetail ? c.errorDetail->detail : std::wstring();
    // The cell keeps the error value and the cause, and so does a defined
    // name it reads that fails (whose code is not whole), for every cell
    // that reads it; the others go on.
    e.failed = true;
    failures_.emplace(indexOf(e), simulationError(code, detail));
    c.clearError(-1);
    c.errorDetail = std::make_unique<kelvo::ErrorDetail>();
    for (kelvo::Symbol* s : {failed, e.symbol}) {
      if (!s) continue;
      s->definition.reset();
      s->list.clear();
      s->value.setError(compileErrorValue(code));
    }
  }
  context_->setCurrentSymbol(nullptr);
  if (!compiler.finishCompiling()) {
    throwPendingError();
    throw simulationError(kelvo::kErrorGeneralJson, L"registry");
  }
}

}  // namespace Corvane::DAG
