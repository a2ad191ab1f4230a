// Bringing Symbols up to date: precedents first, depth first, each at most
// once per pass; the choice between computing and keeping a value; the
// storing of a result into its Symbol.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompilerShared.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/formula/DepthLimit.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/model/statements/CFormulaLoop.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/StopRequest.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <utility>

namespace kelvo {
namespace {

bool iterates(const Context& c) { return iterationInForce(c).iterate; }

bool hasCode(const Symbol& s) { return s.definition && s.definition->code; }

bool isVolatileCode(const Symbol& s) { return s.definition && s.definition->isVolatile; }

// The Symbol's value is a block of cells: an array with a valid location.
bool isCellBlock(const Symbol& s) {
  return s.value.kind == kind::array && s.value.array && s.value.location &&
         s.value.location->isValid();
}

// A blank that a formula gives its workbook cell shows as 0 there, as in a
// spreadsheet (=A1 of an empty A1 is 0, and what reads the cell reads 0): in
// the cell's value, each element of a block's array and of a spill. A
// defined name, which has no cell, keeps a blank.
void showBlanksAsZero(Value& v) {
  if (v.kind == kind::empty) v.setNumber(0);
  if (v.kind != kind::array || !v.array || v.array->isPacked()) return;
  for (std::int32_t r = 0; r < v.array->rows; ++r)
    for (std::int32_t c = 0; c < v.array->columns; ++c)
      if (v.array->at(r, c).kind == kind::empty) v.array->at(r, c).setNumber(0);
}

// Whether showBlanksAsZero can change v: only a blank or an array can.
bool mayShowBlanks(const Value& v) { return v.kind == kind::empty || v.kind == kind::array; }

void showCellBlanksAsZero(Symbol& s) {
  // The value first: a cell that holds a number leaves its location unread.
  if (!mayShowBlanks(s.value) && !(s.value.linked && mayShowBlanks(*s.value.linked))) return;
  if (!s.value.location || !s.value.location->isValid()) return;
  showBlanksAsZero(s.value);
  if (s.value.linked) showBlanksAsZero(*s.value.linked);
}

// Clears the visiting mark on every way out of an evaluation.
class VisitingMark {
 public:
  explicit VisitingMark(std::uint8_t& mark) : mark_(mark) { mark_ = 1; }
  ~VisitingMark() { mark_ = 0; }
  VisitingMark(const VisitingMark&) = delete;
  VisitingMark& operator=(const VisitingMark&) = delete;

 private:
  std::uint8_t& mark_;
};

// A top-level aggregation or for loop: the Symbols of its body loop by
// themselves; the Symbols of every other statement run with their
// outermost statement.
CFormulaLoop* ownLoop(CJCodeObj* node) {
  const bool loops = node && !node->parent && node->kind == statementkind::loop &&
                     CJCodeObj::loopKind(node) != loopkind::loop;
  return loops ? static_cast<CFormulaLoop*>(node) : nullptr;
}

}  // namespace

bool CEvaluator::evaluateSymbol(Symbol* s, bool descend, bool countOperations,
                                std::int32_t* depth) {
  if (!s || context->threadErrorCount() != 0) return false;
  const DepthLimit level(precedentDepth_, kMaxPrecedentDepth);
  if (!level.allowed()) {
    context->setErrorForSymbol(kErrorRecursion, L"precedents chained too deeply", s);
    return false;
  }
  const std::int32_t startCount = context->operationCount;
  CJCodeObj* node = s->definition ? s->definition->statement : nullptr;
  bool evaluated = false;
  if (CFormulaLoop* loop = ownLoop(node)) {
    evaluated = evaluateLoopSymbol(*s, *loop, descend, depth);
  } else if (node) {
    evaluated = executeOwningStatement(*s, *node, countOperations, depth);
  } else {
    evaluated = bringUpToDate(*s, descend, depth);
    // A range built at run time (INDIRECT, OFFSET, ':') that the Symbol
    // did not read yet gives #DYN! and becomes one of its precedents: the
    // Symbol runs again, now that the ranges of the run before are known,
    // and again while each run adds one (a range whose end is computed
    // takes a run for each end and one for the range).
    const SymbolList::Node* lastPrecedent = nullptr;
    for (std::int32_t runs = 1; evaluated && s->value.containsError(errorvalue::dyn) &&
                                (runs == 1 || s->list.tail != lastPrecedent) &&
                                runs < kMostRunsForRangesBuilt;
         ++runs) {
      lastPrecedent = s->list.tail;
      slotFlag(s->changed, s->slotChanged(), context->threadIndex()) = 0;
      evaluated = bringUpToDate(*s, descend, nullptr);
    }
  }
  if (countOperations) s->setLoopCount(context->operationCount - startCount);
  return evaluated && context->threadErrorCount() == 0;
}

bool CEvaluator::bringUpToDate(Symbol& s, bool descend, std::int32_t* depth) {
  {
    const VisitingMark visiting(slotFlag(s.visiting, s.slotVisiting(), context->threadIndex()));
    if (!walkPrecedents(s, descend, depth)) return false;
  }
  computeSymbol(&s, depth, !s.list.head && context->modelTextMode);
  return context->threadErrorCount() == 0;
}

bool CEvaluator::walkPrecedents(Symbol& s, bool descend, std::int32_t* depth) {
  const std::int32_t slot = context->threadIndex();
  for (SymbolList::Node* node = s.list.head; node; node = node->next) {
    Symbol* p = node->symbol;
    if (!p || p == &s) continue;
    if (slotFlag(p->visiting, p->slotVisiting(), slot)) {
      if (!descend && iterates(*context)) {
        context->addDiagnostic(kCircularAllowed, p->name.c_str(), p);
        continue;
      }
      context->setErrorForSymbol(kErrorCircularReference, p->name.c_str(), p);
      return false;
    }
    if (p->flags & symbolflag::rangeReference) continue;
    const bool upToDate = slotFlag(p->changed, p->slotChanged(), slot) != 0;
    const bool ownPrecedents = p->list.head != nullptr;
    bool enter = ownPrecedents && (!upToDate || (p->flags & symbolflag::plain) ||
                                   p->value.binding || circularCaller_);
    // A formula that reads nothing (=7+0) and is not computed in this pass
    // yet is computed now, when a range built at run time reaches its cell
    // before its turn.
    if (!enter) enter = isVolatileCode(*p) || (!upToDate && (context->modelTextMode ||
                                                           (p->definition && context->workbook)));
    if (enter && !evaluateSymbol(p, descend, false, depth)) return false;
  }
  return true;
}

bool CEvaluator::evaluateLoopSymbol(Symbol& s, CFormulaLoop& loop, bool descend,
                                    std::int32_t* depth) {
  const VisitingMark visiting(slotFlag(s.visiting, s.slotVisiting(), context->threadIndex()));
  return walkPrecedents(s, descend, depth) && iterateLoopSymbol(s, &loop, depth);
}

bool CEvaluator::executeOwningStatement(Symbol& s, CJCodeObj& node, bool countOperations,
                                        std::int32_t* depth) {
  CJCodeObj* root = &node;
  while (root->parent) root = root->parent;
  if (slotFlag(root->done, root->slotDone.get(), context->threadIndex())) return true;
  const DepthLimit level(nestedStatementRuns_, kMaxNestedStatementRuns);
  if (!level.allowed()) {
    context->setErrorForSymbol(kErrorRecursion, L"statements run inside each other too deeply", &s);
    return false;
  }
  const VisitingMark visiting(slotFlag(s.visiting, s.slotVisiting(), context->threadIndex()));
  return executeStatementNode(*root, countOperations, depth);
}

Value* CEvaluator::computeSymbol(Symbol* s, std::int32_t* depth, bool force) {
  context->setCurrentSymbol(s);
  if (context->threadErrorCount() != 0) return nullptr;
  const std::int32_t slot = context->threadIndex();
  std::uint8_t& changed = slotFlag(s->changed, s->slotChanged(), slot);
  if (s->definition && s->definition->dataTable()) {
    runDataTable(*s);
    changed = 1;
    return nullptr;
  }
  if (!hasCode(*s)) {
    assembleFromPrecedents(*s);
    return nullptr;
  }
  const CodeBlock& block = *s->definition;
  force = force || block.isVolatile || block.indirect || !context->reuseValues || circularCaller_;
  if (!force) {
    if (changed) return nullptr;
    bool precedentChanged = s->name.view().starts_with(L"s0!");
    for (SymbolList::Node* node = s->list.head; node && !precedentChanged; node = node->next)
      precedentChanged =
          node->symbol && slotFlag(node->symbol->changed, node->symbol->slotChanged(), slot) != 0;
    if (!precedentChanged) {
      changed = 1;
      return nullptr;
    }
  }
  Value* result = run(s, depth);
  if (block.compound && result) result = iterateCompound(*s, result, depth);
  changed = 1;
  if (context->threadErrorCount() != 0) {
    context->noteErrorSymbol(s);
    return nullptr;
  }
  s->value.linked.reset();
  if (!result) return nullptr;
  if (block.statement) return storeStatementResult(*s, *result);
  if (s->value.declaredType) {
    if (!assignTyped(s->value, *result))
      context->setErrorText(kErrorIncompatibleJsonAssignment, s->name.c_str(), block.modelLine,
                            nullptr);
  } else {
    // What the run left on its own stack is read no more: a derivative
    // there moves into the Symbol (Value::take).
    const EvalStack* own = stackFor(slot);
    if (result->kind != kind::array && !isCellBlock(*s) && own && own->holdsOwn(result))
      s->value.take(*result);
    else
      storeResult(*s, *result);
    if (context->workbook) showCellBlanksAsZero(*s);
  }
  return &s->value;
}

Value* CEvaluator::storeStatementResult(Symbol& s, const Value& result) {
  CJCodeObj* node = s.definition->statement;
  // Assignments, If, While and Loop(...) store the result themselves.
  if (node->kind != statementkind::loop || CJCodeObj::loopKind(node) == loopkind::loop)
    return const_cast<Value*>(&result);
  auto& loop = static_cast<CFormulaLoop&>(*node);
  Value& target = slotValue(s, context->threadIndex(), *context);
  Value computed(context);
  computed.assign(result);
  const bool stored = loop.loopKindCode == loopkind::forLoop && target.declaredType
                          ? assignTyped(target, computed)
                          : storeLoopResult(&loop, &target, computed);
  if (!stored)
    context->setErrorText(kErrorIncompatibleJsonAssignment, s.name.c_str(), s.definition->modelLine,
                          nullptr);
  return &target;
}

void CEvaluator::storeResult(Symbol& s, const Value& result) {
  Value& target = s.value;
  const bool block = isCellBlock(s);
  if (result.kind != kind::array || !result.array) {
    if (block) {
      ValueArray& cells = *target.array;
      for (std::int32_t r = 0; r < cells.rows; ++r)
        for (std::int32_t c = 0; c < cells.columns; ++c) cells.at(r, c).assign(result);
    } else {
      target.assign(result);
    }
    return;
  }
  const ValueArray& from = *result.array;
  if (block) {
    ValueArray& cells = *target.array;
    const std::int32_t rows = std::min(cells.rows, from.rows);
    const std::int32_t columns = std::min(cells.columns, from.columns);
    if (from.columns == 1 && from.columns < cells.columns) {
      for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cells.columns; ++c) cells.at(r, c).assign(from.at(r, 0));
    } else if (from.rows == 1 && from.rows < cells.rows) {
      for (std::int32_t r = 0; r < cells.rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c) cells.at(r, c).assign(from.at(0, c));
    } else {
      for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c) cells.at(r, c).assign(from.at(r, c));
    }
    return;
  }
  const CellLocation* at =
      target.location && target.location->isValid() ? target.location.get() : nullptr;
  if (!at) {
    target.assign(result);
    return;
  }
  const CodeBlock* formula = s.definition.get();
  if (compatVersion >= kDynamicArrayVersion || (formula && formula->dynamicArray)) {
    // The cell holds the first element and spills the whole array.
    auto spill = std::make_unique<Value>(context);
    spill->assign(result);
    spill->location = std::make_unique<CellLocation>();
    spill->location->assign(*at);
    spill->location->lastRow = at->lastRow + from.rows - 1;
    spill->location->lastColumn = at->lastColumn + from.columns - 1;
    target.assign(from.at(0, 0));
    target.linked = std::move(spill);
    return;
  }
  const CellLocation* own =
      result.location && result.location->isValid() ? result.location.get() : nullptr;
  // An array formula fills its cells from the result's first element on.
  if (!own || (formula && formula->arrayFormula)) {
    target.assign(from.at(0, 0));
  } else if (from.rows == 1 && at->column >= own->column &&
             at->column - own->column < from.columns) {
    target.assign(from.at(0, at->column - own->column));
  } else if (from.columns == 1 && at->row >= own->row && at->row - own->row < from.rows) {
    target.assign(from.at(at->row - own->row, 0));
  } else {
    target.setError(errorvalue::value);
  }
}

bool CEvaluator::assignTyped(Value& target, const Value& result) {
  TypeDef* declared = target.declaredType;
  if (result.declaredType) {
    if (result.declaredType != declared) return false;
    target.assign(result);
    return true;
  }
  if (result.kind != kind::empty && (!declared || !TypeDefSet::checkValue(*declared, result)))
    return false;
  target.assign(result);
  target.declaredType = declared;
  return true;
}

bool CEvaluator::evaluateNumber(Symbol* s, bool first, double& number) {
  number = std::numeric_limits<double>::quiet_NaN();
  if (!s) return false;
  const bool resetMarks = context->dataTableSeen ? context->modelCompileMode : first;
  if (resetMarks && context->symbolTable)
    context->symbolTable->classifyCubes(context->threadIndex());
  const bool circular = (s->flags & symbolflag::circular) != 0;
  const bool outerCaller = std::exchange(circularCaller_, circular);
  // The cells of a circle that the run lets iterate read each other's
  // values of the previous iteration: the walk closes the circle without
  // descending into it again.
  const bool descend = !(circular && iterates(*context));
  bool evaluated = false;
  try {
    evaluated = evaluateSymbol(s, descend, false, nullptr);
  } catch (const std::bad_alloc&) {
    // Memory ran out (or an array's elements would pass the memory cap)
    // inside the formula being computed.
    Symbol* running = context->currentSymbol();
    context->setErrorForSymbol(kErrorNotEnoughMemory, nullptr, running ? running : s);
  } catch (const std::exception&) {
    context->setErrorForSymbol(kErrorInternal, nullptr, s);
  }
  circularCaller_ = outerCaller;
  if (!evaluated) return false;
  const Value& v = s->value;
  if (v.kind == kind::integer || v.kind == kind::number) number = v.number;
  return context->threadErrorCount() == 0;
}

bool CEvaluator::evaluateIterative(Symbol* s, bool first, double& number) {
  if (!evaluateNumber(s, first, number)) return false;
  const IterationSettings settings = iterationInForce(*context);
  if (!(s->flags & symbolflag::circular) || !std::isfinite(number) || !settings.iterate)
    return true;
  const double tolerance = settings.maxChange;
  double previousChange = std::numeric_limits<double>::infinity();
  // Counted in 64 bits: the bound may be the largest 32-bit count.
  for (std::int64_t k = 0;;) {
    if (stopRequested()) {
      context->setErrorForSymbol(kErrorStoppedOnRequest, nullptr, s);
      return false;
    }
    double next = 0;
    if (!evaluateNumber(s, false, next)) return false;
    const double difference = std::fabs(number - next);
    if (difference < tolerance) return true;
    const double change = difference / std::max(std::fabs(number), std::fabs(next));
    if (change > previousChange || ++k > settings.maxIterations) {
      context->setErrorForSymbol(kErrorCircularNotConverging, nullptr, s);
      return false;
    }
    number = next;
    previousChange = change;
    if (change < tolerance) return true;
  }
}

}  // namespace kelvo
