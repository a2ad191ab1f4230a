/*
 * Turns the parsed entries of a model into symbols and compiled formulas in a context of its own,
 * and evaluates them pass by pass. Building goes in fixed steps: equip the context, define the
 * entries, compile, then order the formulas so that each comes after those it reads. A caller
 * starts a pass and then evaluates the entries in that order. Errors recorded in the context
 * become exceptions through throwPendingError, which returns quietly when none is recorded; the
 * build and evaluation steps therefore follow it with an error of their own.
 */
#include "platform/brennix/problem/SimulationModel.h"

#include "kelvomod/formula/BuiltinNameTable.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunObjCompiler.h"
#include "kelvomod/formula/CodeBlock.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "platform/brennix/problem/SimulationErrors.h"

#include <unordered_map>
#include <utility>

namespace Corvane::DAG {
namespace {

constexpr std::uint8_t kEntrySheet = 1;

void setEntryCell(kelvo::Value& target, const EntryScalar& cell) {
  switch (cell.kind) {
    case EntryScalar::Kind::number:
      target.setNumber(cell.number);
      break;
    case EntryScalar::Kind::text:
      target.setString(cell.text);
      break;
    case EntryScalar::Kind::boolean:
      target.setBoolean(cell.number != 0);
      break;
    case EntryScalar::Kind::empty:
      target.release();
      break;
  }
}

}  // namespace

SimulationModel::SimulationModel(const std::wstring& text, ModelTextKind kind,
                                 const ModelInputs& inputs)
    : context_(std::make_unique<kelvo::Context>()) {
  equipContext();
  SimulationModelText model;
  if (!readSimulationModelText(*context_, text, model, kind)) throwPendingError();
  // Inputs change the parsed entries, not the symbols, so they must be applied before build.
  applyModelInputs(inputs, model.entries);
  build(model);
}

SimulationModel::SimulationModel(const SimulationModelText& model)
    : context_(std::make_unique<kelvo::Context>()) {
  equipContext();
  build(model);
}

void SimulationModel::equipContext() {
  kelvo::Context* c = context_.get();
  c->formulaTable = std::make_unique<kelvo::FormulaTable>(c);
  c->model = std::make_unique<kelvo::CModel>(*c);
  // Model formulas: names are the entries' names, errors are located by line.
  c->funObjCompiler = std::make_unique<kelvo::CFunObjCompiler>(c);
  c->funObjCompiler->options = kelvo::BuiltinNameTable::kUncertaintyNameGroups;
  // The risk, generator and compatibility name groups are enabled by the
  // formula compiler's options, whichever compiler reads the formula.
  c->formulaCompiler = std::make_unique<kelvo::CFormulaCompiler>(c);
  c->formulaCompiler->options = kelvo::BuiltinNameTable::kUncertaintyNameGroups;
  c->evaluator = std::make_unique<kelvo::CEvaluator>(c);
  c->referenceNamer = std::make_unique<kelvo::ReferenceNamer>(c);  // over the symbol table
  // The entries' cells are on sheet 1, where names that read as cells (x1)
  // are then looked up too.
  c->referenceNamer->currentSheet = kEntrySheet;
}

void SimulationModel::build(const SimulationModelText& model) {
  settings_ = model.settings;
  // This leaves each formula as text and fills no precedent lists, which orderFormulas walks, so
  // compiling has to come in between.
  defineEntries(model);
  compileFormulas();
  orderFormulas();
}

SimulationModel::~SimulationModel() = default;

void SimulationModel::throwPendingError() const {
  const kelvo::Context& c = *context_;
  if (c.errorCount == 0) return;
  // A matrix entry answers for its whole row range: if it holds rows 2 to 4, an error at row 3
  // names it.
  std::wstring detail = c.errorDetail ? c.errorDetail->detail : std::wstring();
  // Without a detail of its own, an error located at an entry's cell names the entry.
  if (detail.empty() && c.errorLocation && c.errorLocation->sheet == kEntrySheet)
    for (const SimulationModelEntry& e : entries_)
      if (e.symbol->value.location && e.symbol->value.location->row <= c.errorLocation->row &&
          c.errorLocation->row <= e.symbol->value.location->lastRow)
        detail = e.name;
  throw simulationError(c.errorCode, detail);
}

void SimulationModel::startPass(std::int32_t evalMode, std::int32_t count, std::int32_t offset) {
  kelvo::Context& c = *context_;
  c.evalMode = evalMode;
  kelvo::Dimension& trial = c.dimensions->vecTrial();
  trial.count = count;
  trial.counter = offset;
  trial.index = 0;
  // Marks left by the previous pass would otherwise carry over into this one.
  for (const SimulationModelEntry& e : entries_) e.symbol->changed = 0;
}

void SimulationModel::evaluate(const SimulationModelEntry& entry) {
  kelvo::Context& c = *context_;
  c.formulaIndex = entry.formulaIndex;
  // A true result is not enough: errors counted on the thread fail the entry as well. The second
  // throw names the entry when the context holds no error to report.
  if (!c.evaluator->evaluateSymbol(entry.symbol, true, false) || c.threadErrorCount() != 0) {
    throwPendingError();
    throw simulationError(kelvo::kErrorGeneralJson, entry.name);
  }
}

// Each entry gets rows of its own on the sheet, so that a location leads back to one entry. A
// scalar or formula takes one row, a matrix as many as it has: after a scalar at row 1, a matrix
// of 3 rows takes 2 to 4 and the next entry starts at 5.
void SimulationModel::defineEntries(const SimulationModelText& text) {
  kelvo::Context& c = *context_;
  entries_.reserve(text.entries.size());
  std::int32_t row = 0;  // the last row taken
  for (const SimulationEntryText& e : text.entries) {
    ++row;
    bool existed = false;
    // Formulas read names in lower case.
    kelvo::Symbol* symbol = c.referenceNamer->resolveName(kelvo::lowerAscii(e.name), &existed);
    if (!symbol) {
      throwPendingError();
      throw simulationError(kelvo::kErrorNotEnoughMemory, e.name);
    }
    // Names are compared after lowering, so Rate and rate in one model are duplicates.
    if (existed) throw simulationError(kelvo::kErrorDuplicatedJsonAssignment, e.name);
    symbol->value.location = std::make_unique<kelvo::CellLocation>();
    kelvo::CellLocation& cell = *symbol->value.location;
    cell.sheet = kEntrySheet;
    cell.row = cell.lastRow = row;
    cell.column = cell.lastColumn = 1;
    // A null entry and index -1 mark a plain value; the formula branch below fills in both.
    SimulationModelEntry made{e.section, e.name, symbol, nullptr, -1, e.formula.value_or(L"")};
    if (e.value) {
      setEntryCell(symbol->value, *e.value);
    } else if (e.matrix) {
      const EntryMatrix& m = *e.matrix;
      if (!symbol->value.makeArray(m.rows, m.columns)) {
        throwPendingError();
        throw simulationError(kelvo::kErrorNotEnoughMemory, e.name);
      }
      // Cells are stored row by row: with 3 columns, row 1 and column 2 (from 0) is cell 1 * 3 + 2
      // = 5.
      for (std::int32_t r = 0; r < m.rows; ++r)
        for (std::int32_t k = 0; k < m.columns; ++k)
          setEntryCell(symbol->value.array->at(r, k),
                       m.cells[static_cast<std::size_t>(r) * m.columns + k]);
      row += m.rows - 1;
      cell.lastRow = row;
      cell.lastColumn = static_cast<std::int16_t>(m.columns);
    } else {
      symbol->definition = std::make_unique<kelvo::CodeBlock>();
      symbol->definition->formulaText = *e.formula;
      symbol->definition->modelLine = e.line;
      auto* entry = new kelvo::FormulaEntry();
      entry->name = e.name;
      entry->cell.sheet = kEntrySheet;
      entry->cell.row = row;
      entry->cell.column = 1;
      entry->location.assign(cell);
      c.formulaTable->entryLists[0].append(entry);
      c.formulaTable->entries.push_back(entry);
      made.entry = entry;
      made.formulaIndex = c.formulaTable->count++;
    }
    entries_.push_back(std::move(made));
  }
}

void SimulationModel::compileFormulas() {
  kelvo::Context& c = *context_;
  for (const SimulationModelEntry& e : entries_)
    if (e.entry) c.preprocessorFormulas.push_back(e.symbol);
  if (!c.funObjCompiler->compileAll()) {
    // A circle the compiler met is named in full by the walk of the order.
    if (c.errorCode == kelvo::kErrorCircularReference) orderFormulas();
    // Reached for a circular error too, when the walk finds no circle among the entries.
    throwPendingError();
    throw simulationError(kelvo::kErrorGeneralJson);
  }
  if (!c.model->rebuildIndexes(true)) throw simulationError(kelvo::kErrorGeneralJson, L"registry");
}

// Depth first over each formula's precedents among the entries; a formula
// met again while its precedents are walked closes a circle, which error 23
// names ("a -> b -> a").
void SimulationModel::orderFormulas() {
  // Both this map and order_ hold pointers into entries_, so entries_ must not grow once the walk
  // has begun.
  std::unordered_map<const kelvo::Symbol*, const SimulationModelEntry*> bySymbol;
  for (const SimulationModelEntry& e : entries_)
    if (e.entry) bySymbol[e.symbol] = &e;
  // An open formula is on the stack with precedents still to walk; a done one is already in
  // order_. A key not seen before reads as none.
  enum class Mark { none, open, done };
  std::unordered_map<const SimulationModelEntry*, Mark> marks;
  struct Frame {
    const SimulationModelEntry* entry;
    const kelvo::SymbolList::Node* next;
  };
  for (const SimulationModelEntry& root : entries_) {
    if (!root.entry || marks[&root] == Mark::done) continue;
    // An explicit stack keeps long dependency chains off the call stack. If a reads b and b reads
    // c, the frames finish in the order c, b, a, which is the order of evaluation.
    std::vector<Frame> stack{{&root, root.symbol->list.head}};
    marks[&root] = Mark::open;
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (!top.next) {
        marks[top.entry] = Mark::done;
        order_.push_back(top.entry);
        stack.pop_back();
        continue;
      }
      const kelvo::Symbol* precedent = top.next->symbol;
      // Advanced before any push, since push_back may move the frames and leave top dangling.
      top.next = top.next->next;
      const auto found = bySymbol.find(precedent);
      // Plain values need no ordering, and a formula listed among its own precedents is passed
      // over here, not reported as a circle.
      if (found == bySymbol.end() || found->second == top.entry) continue;
      Mark& mark = marks[found->second];
      if (mark == Mark::open) {
        // The chain: from the formula met again, through what it reads, back to it.
        std::wstring chain;
        bool inChain = false;
        for (const Frame& f : stack) {
          // Frames that merely led to the circle are left out: with d, a, b on the stack and a met
          // again, the text is a -> b -> a.
          inChain = inChain || f.entry == found->second;
          if (inChain) chain += f.entry->name + L" -> ";
        }
        throw simulationError(kelvo::kErrorCircularReference, chain + found->second->name);
      }
      if (mark == Mark::done) continue;
      mark = Mark::open;
      stack.push_back({found->second, found->second->symbol->list.head});
    }
  }
}

}  // namespace Corvane::DAG
