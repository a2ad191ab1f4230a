#include "brennix/problem/SimulationModel.h"

#include "brennix/problem/SimulationErrors.h"
#include "brennix/problem/SymbolIndex.h"
#include "kelvomod/formula/BuiltinNameTable.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunObjCompiler.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/model/workbook/XlsxWorkbookHost.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <optional>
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

// Errors that stop a whole calculation rather than one cell's formula: a
// stop asked for, a lack of memory, a circle that is not calculated or does
// not settle, a chain of precedents too deep, a fault of the interpreter.
bool stopsTheBook(kelvo::ErrorCode code) {
  return code == kelvo::kErrorStoppedOnRequest || code == kelvo::kErrorNotEnoughMemory ||
         code == kelvo::kErrorCircularReference || code == kelvo::kErrorCircularNotConverging ||
         code == kelvo::kErrorRuntimeStackOverflow || code == kelvo::kErrorRecursion ||
         code == kelvo::kErrorInternal;
}

// The error value a cell shows for an error its formula meets while it is
// calculated: #NAME? for a function nothing serves, #REF! for a reference
// that leads nowhere (a sheet the book does not have), #DIV/0! for a
// division by zero, #VALUE! for any other.
kelvo::ErrorValueCode cellErrorValue(kelvo::ErrorCode code) {
  switch (code) {
    case kelvo::kErrorUnknownFunctionName:
    case kelvo::kErrorUnsupportedFunction:
      return kelvo::errorvalue::name;
    case kelvo::kErrorUnknownName:
    case kelvo::kErrorRangeFailure:
    case kelvo::kErrorMultiAreaRange:
    case kelvo::kErrorRangeOperatorUnsupported:
    case kelvo::kErrorRangeBounds:
      return kelvo::errorvalue::ref;
    case kelvo::kErrorDivisionByZero:
      return kelvo::errorvalue::div0;
    default:
      return kelvo::errorvalue::value;
  }
}

}  // namespace

SimulationModel::SimulationModel(const std::wstring& text, ModelTextKind kind,
                                 const ModelInputs& inputs)
    : context_(std::make_unique<kelvo::Context>()) {
  equipContext();
  SimulationModelText model;
  if (!readSimulationModelText(*context_, text, model, kind)) throwPendingError();
  applyModelInputs(inputs, model.entries);
  build(model);
}

SimulationModel::SimulationModel(const SimulationModelText& model,
                                 const kelvo::IterationSettings& iteration)
    : context_(std::make_unique<kelvo::Context>()) {
  equipContext();
  context_->iteration = iteration;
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
  defineEntries(model);
  compileFormulas();
  orderFormulas();
}

SimulationModel::~SimulationModel() = default;

const SimulationModelEntry* SimulationModel::errorEntry(const kelvo::Symbol* compiling) const {
  const kelvo::Context& c = *context_;
  const SimulationModelEntry* at = nullptr;
  // A workbook's cells are where the workbook has them; entries of a model
  // text follow one another on the entries' sheet.
  const auto holds = [&](const kelvo::CellLocation& l) {
    const kelvo::CellLocation& error = *c.errorLocation;
    if (host_) return l.sheet == error.sheet && l.row == error.row && l.column == error.column;
    return l.sheet == kEntrySheet && l.row <= error.row && error.row <= l.lastRow;
  };
  if (c.errorLocation && (host_ || c.errorLocation->sheet == kEntrySheet))
    for (const SimulationModelEntry& e : entries_)
      if (e.symbol->value.location && holds(*e.symbol->value.location)) at = &e;
  for (const SimulationModelEntry& e : entries_)
    if (!at && compiling && e.symbol == compiling) at = &e;
  return at;
}

void SimulationModel::throwPendingError(const kelvo::Symbol* compiling) const {
  const kelvo::Context& c = *context_;
  if (c.errorCount == 0) return;
  std::wstring detail = c.errorDetail ? c.errorDetail->detail : std::wstring();
  const SimulationModelEntry* at = errorEntry(compiling);
  if (!at) throw simulationError(c.errorCode, detail);
  // Without a detail of its own, the error names the entry it is located at.
  throw EntryError(simulationError(c.errorCode, detail.empty() ? labelOf(*at) : detail), at->name,
                   placeOf(*at));
}

void SimulationModel::startPass(std::int32_t evalMode, std::int32_t count, std::int32_t offset) {
  kelvo::Context& c = *context_;
  c.evalMode = evalMode;
  kelvo::Dimension& trial = c.dimensions->vecTrial();
  trial.count = count;
  trial.counter = offset;
  trial.index = 0;
  for (const SimulationModelEntry& e : entries_) e.symbol->changed = 0;
  // What a workbook's cells read besides each other (ranges, defined
  // names, those INDIRECT and OFFSET met in an earlier pass among them) is
  // assembled or computed afresh too.
  if (host_ && c.symbolTable->rebuildIdArray())
    for (kelvo::Symbol* s : c.symbolTable->ids)
      if (s) s->changed = 0;
  // A cell whose formula does not compile holds its error value from the
  // start: the ranges that hold the cell take it as new in every pass.
  for (const SimulationModelEntry& e : entries_)
    if (e.failed) e.symbol->changed = 1;
  runFailures_.clear();
}

void SimulationModel::startPassOver(std::int32_t evalMode,
                                    const std::vector<kelvo::Symbol*>& renewed,
                                    std::int32_t madeBefore) {
  kelvo::Context& c = *context_;
  c.evalMode = evalMode;
  kelvo::Dimension& trial = c.dimensions->vecTrial();
  trial.count = 1;
  trial.counter = 0;
  trial.index = 0;
  for (kelvo::Symbol* s : renewed) s->changed = 0;
  // What the pass before met first (a range built at run time) is
  // assembled afresh too.
  kelvo::SymbolTable& symbols = *c.symbolTable;
  if (symbols.rebuildIdArray())
    for (std::int32_t id = std::max(madeBefore, 0) + 1; id <= symbols.count; ++id)
      if (kelvo::Symbol* s = symbols.ids[static_cast<std::size_t>(id)]) s->changed = 0;
  runFailures_.clear();
}

std::int32_t SimulationModel::symbolsMade() const { return context_->symbolTable->lastId; }

bool SimulationModel::calculated(const SimulationModelEntry& entry) {
  if (entry.failed) return true;  // its error value is all it has
  kelvo::Context& c = *context_;
  c.formulaIndex = entry.formulaIndex;
  double number = 0;
  const bool evaluated = (entry.symbol->flags & kelvo::symbolflag::circular)
                             ? c.evaluator->evaluateIterative(entry.symbol, false, number)
                             : c.evaluator->evaluateSymbol(entry.symbol, true, false);
  return evaluated && c.threadErrorCount() == 0;
}

void SimulationModel::evaluate(const SimulationModelEntry& entry) {
  if (calculated(entry)) return;
  throwPendingError();
  throw simulationError(kelvo::kErrorGeneralJson, labelOf(entry));
}

void SimulationModel::evaluateCell(const SimulationModelEntry& entry) {
  if (calculated(entry)) return;
  kelvo::Context& c = *context_;
  if (!host_ || c.errorCount == 0 || stopsTheBook(c.errorCode)) {
    throwPendingError();
    throw simulationError(kelvo::kErrorGeneralJson, labelOf(entry));
  }
  // The cell the error is located at (when it is another cell the entry
  // read) and the entry take its error value, and keep its cause.
  const std::wstring cause =
      simulationError(c.errorCode, c.errorDetail ? c.errorDetail->detail : std::wstring())
          .get_Description();
  const kelvo::ErrorValueCode value = cellErrorValue(c.errorCode);
  for (const SimulationModelEntry* e : {errorEntry(nullptr), &entry}) {
    if (!e) continue;
    runFailures_.insert_or_assign(indexOf(*e), cause);
    e->symbol->value.setError(value);
    e->symbol->changed = 1;
  }
  c.clearError(-1);
  c.errorDetail = std::make_unique<kelvo::ErrorDetail>();
}

std::wstring SimulationModel::runFailureOf(const SimulationModelEntry& entry) const {
  const auto found = runFailures_.find(indexOf(entry));
  return found != runFailures_.end() ? found->second : std::wstring();
}

void SimulationModel::endPass() { context_->evaluator->stack.restart(); }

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
    if (existed) throw simulationError(kelvo::kErrorDuplicatedJsonAssignment, e.name);
    symbol->value.location = std::make_unique<kelvo::CellLocation>();
    kelvo::CellLocation& cell = *symbol->value.location;
    cell.sheet = kEntrySheet;
    cell.row = cell.lastRow = row;
    cell.column = cell.lastColumn = 1;
    SimulationModelEntry made;
    made.section = e.section;
    made.name = e.name;
    made.symbol = symbol;
    made.formula = e.formula.value_or(L"");
    if (e.value) {
      setEntryCell(symbol->value, *e.value);
    } else if (e.matrix) {
      const EntryMatrix& m = *e.matrix;
      if (!symbol->value.makeArray(m.rows, m.columns)) {
        throwPendingError();
        throw simulationError(kelvo::kErrorNotEnoughMemory, e.name);
      }
      for (std::int32_t r = 0; r < m.rows; ++r)
        for (std::int32_t k = 0; k < m.columns; ++k)
          setEntryCell(symbol->value.array->at(r, k),
                       m.cells[static_cast<std::size_t>(r) * m.columns + k]);
      // A list of numbers is held packed, at 8 bytes a number.
      symbol->value.array->packIfPlainNumbers();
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
    throwPendingError(c.currentSymbol());
    throw simulationError(kelvo::kErrorGeneralJson);
  }
  if (!c.model->rebuildIndexes(true)) throw simulationError(kelvo::kErrorGeneralJson, L"registry");
}

// Depth first over each formula's precedents among the entries (in a
// workbook's model through whatever else they read, such as ranges and
// defined names, to the cells behind them), gathering the formulas that
// read each other into groups: a formula or name met again while its
// precedents are walked (itself among them, too) closes a circle, which
// error 23 names ("a -> b -> a") unless the model calculates iteratively
// and the circle runs through a formula (defined names alone have no cell
// to iterate). Then each group of several nodes, and a formula that reads
// itself, is a circle: its formulas are marked circular (and no other) and
// follow one another in entry order, after every formula the group reads.
void SimulationModel::orderFormulas() {
  const bool iterates = context_->iteration.iterate;
  const bool throughAll = host_ != nullptr;
  constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
  // The symbols walked: the formula entries' first (node k is entry k),
  // then what else is met on the way. A workbook walks a node or more a
  // cell: each is kept small.
  kelvo::HugePageVector<const kelvo::Symbol*> nodes;
  SymbolIndex bySymbol;
  bySymbol.reserveIds(static_cast<std::size_t>(std::max(context_->symbolTable->lastId, 0)) + 1);
  struct Walk {
    std::uint32_t reached = 0;  // its place in the order formulas are reached, from 1; 0: not reached
    std::uint32_t low = 0;      // the earliest reached formula of its group that it reaches
    bool formula = false;       // an entry's formula (node k of entry k)
    bool onPath = false;        // its precedents are being walked
    bool grouped = false;       // its group is ordered
  };
  kelvo::HugePageVector<Walk> walks;
  // A workbook's formulas read ranges and names besides their cells.
  const std::size_t expected = entries_.size() + (throughAll ? entries_.size() / 2 : 0);
  nodes.reserve(expected);
  walks.reserve(expected);
  order_.reserve(entries_.size());
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    nodes.push_back(entries_[k].symbol);
    const bool formula = entries_[k].entry != nullptr ||
                         (throughAll && entries_[k].section != SimulationSection::variables &&
                          (entries_[k].section != SimulationSection::data ||
                           entries_[k].symbol->definition));
    walks.emplace_back().formula = formula;
    if (!formula) continue;
    bySymbol.insert(entries_[k].symbol, k);
    entries_[k].symbol->flags &= ~kelvo::symbolflag::circular;
  }
  const auto isFormula = [&](std::size_t k) { return walks[k].formula; };
  std::vector<std::size_t> ungrouped;  // reached, their group not yet ordered
  struct Frame {
    std::size_t node;
    const kelvo::SymbolList::Node* next;
  };
  std::vector<Frame> path;
  std::vector<std::size_t> group;  // the formulas of the group being ordered
  std::uint32_t reachedCount = 0;
  const auto reach = [&](std::size_t k) {
    ++reachedCount;
    walks[k].reached = walks[k].low = reachedCount;
    walks[k].onPath = true;
    walks[k].grouped = false;
    ungrouped.push_back(k);
    path.push_back({k, nodes[k]->list.head});
  };
  // The node of a precedent; kNoEntry for one that is not walked.
  const auto nodeOf = [&](const kelvo::Symbol* symbol) {
    if (const std::optional<std::size_t> found = bySymbol.find(symbol)) return *found;
    if (!throughAll || !symbol->list.head) return kNoEntry;
    bySymbol.insert(symbol, nodes.size());
    nodes.push_back(symbol);
    walks.emplace_back();
    return nodes.size() - 1;
  };
  // How a circle's chain names a node: a formula by its entry's label, a
  // defined name as it is written; nothing for a range it runs through.
  const auto chainLabel = [&](std::size_t k) {
    return isFormula(k) ? labelOf(entries_[k]) : kelvo::CWorkbookModel::definedNameOf(*nodes[k]);
  };
  // Whether the circle that node p, met again, closes runs through a
  // formula, which can be iterated.
  const auto circleHoldsFormula = [&](std::size_t p) {
    bool inChain = false;
    for (const Frame& f : path) {
      inChain = inChain || f.node == p;
      if (inChain && isFormula(f.node)) return true;
    }
    return false;
  };
  // Error 23 for the chain from node p, met again, through what it reads
  // (the nodes on the path from it), back to it; a circle of defined names
  // alone after the formula that reads it ("S!B1: n1 -> n2 -> n1").
  const auto refuseCircle = [&](std::size_t p) {
    std::wstring reader;
    std::wstring chain;
    bool inChain = false;
    bool throughFormula = false;
    for (const Frame& f : path) {
      inChain = inChain || f.node == p;
      if (!inChain) {
        if (isFormula(f.node)) reader = labelOf(entries_[f.node]);
        continue;
      }
      throughFormula = throughFormula || isFormula(f.node);
      const std::wstring label = chainLabel(f.node);
      if (!label.empty()) chain += label + L" -> ";
    }
    const std::wstring again = chainLabel(p);
    chain += again.empty() ? nodes[p]->name.str() : again;
    throw simulationError(kelvo::kErrorCircularReference,
                          throughFormula || reader.empty() ? chain : reader + L": " + chain);
  };
  for (std::size_t root = 0; root < entries_.size(); ++root) {
    if (!isFormula(root) || walks[root].reached) continue;
    reach(root);
    while (!path.empty()) {
      const std::size_t k = path.back().node;
      if (const kelvo::SymbolList::Node* node = path.back().next) {
        path.back().next = node->next;
        if (!node->symbol) continue;
        const std::size_t p = nodeOf(node->symbol);
        if (p == kNoEntry) continue;
        if (p == k) {
          if (!iterates || !isFormula(k)) refuseCircle(p);
          entries_[k].symbol->flags |= kelvo::symbolflag::circular;
        } else if (!walks[p].reached) {
          reach(p);
        } else if (!walks[p].grouped) {
          if (walks[p].onPath && (!iterates || !circleHoldsFormula(p))) refuseCircle(p);
          walks[k].low = std::min(walks[k].low, walks[p].reached);
        }
        continue;
      }
      path.pop_back();
      walks[k].onPath = false;
      if (!path.empty())
        walks[path.back().node].low = std::min(walks[path.back().node].low, walks[k].low);
      if (walks[k].low != walks[k].reached) continue;
      // k heads a group: it and the nodes reached after it, not grouped yet.
      const auto head = std::find(ungrouped.rbegin(), ungrouped.rend(), k).base() - 1;
      const bool circle = ungrouped.end() - head > 1;
      group.clear();
      for (auto g = head; g != ungrouped.end(); ++g)
        if (isFormula(*g)) group.push_back(*g);
      for (auto g = head; g != ungrouped.end(); ++g) walks[*g].grouped = true;
      ungrouped.erase(head, ungrouped.end());
      std::sort(group.begin(), group.end());
      for (std::size_t g : group) {
        if (circle) entries_[g].symbol->flags |= kelvo::symbolflag::circular;
        order_.push_back(&entries_[g]);
      }
    }
  }
}

}  // namespace Corvane::DAG
