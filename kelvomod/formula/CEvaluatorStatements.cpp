// The procedural statements of a model: assignments, If(...), While(...),
// Loop(...), compound bodies, and the aggregation and for loops that
// compute one symbol per index combination. Each statement runs once per
// pass: the lists reset the marks of what they are about to run.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/functions/statistics/ExtremeOfValues.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/model/statements/CAssign.h"
#include "kelvomod/model/statements/CFormulaLoop.h"
#include "kelvomod/model/statements/CIfStatement.h"
#include "kelvomod/model/statements/CWhileStatement.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/RelationCode.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolSlotValues.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

// The mark comes back by reference, so the same call serves to test, set and clear it for one
// slot.
std::uint8_t& statementDone(CJCodeObj& node, std::int32_t slot) {
  return slotFlag(node.done, node.slotDone.get(), slot);
}

// False for a null node, so a symbol's statement can be passed in without a check. Loop(...)
// itself is excluded, as it runs a list of statements rather than computing one symbol.
bool isAggregationOrFor(const CJCodeObj* node) {
  return node && node->kind == statementkind::loop && CJCodeObj::loopKind(node) != loopkind::loop;
}

// Statement right-hand sides run during dependency analyses, process-wide.
std::atomic<std::int64_t> statementEvaluations{0};

// Looks at the kind alone, unlike holdsArrayValue, which also requires that the array is there.
// Use that one before reading cells.
bool isArray(const Value* v) { return v && v->kind == kind::array; }

// The target of the first statement of an aggregation's body: the symbol
// the aggregation computes.
Symbol* aggregatedSymbol(const CJCodeObj& node) {
  // An empty body, or one that starts with something other than an assignment, gives null. Callers
  // must allow for that.
  const CJCodeObj* first = node.body.members.empty() ? nullptr : node.body.members.front();
  return first && first->kind == statementkind::assignment
             ? static_cast<const CAssign*>(first)->target
             : nullptr;
}

// Clears the marks of what a list is about to run: the targets of its
// assignments and aggregations are no longer computed, its aggregations,
// If, While and compound statements no longer done. Loop(...) statements
// keep theirs.
void resetStatementList(StatementList& list, std::int32_t slot) {
  // Only this level is reset. The lists inside a nested If, While, Loop or compound statement are
  // reset by the method that runs them, just before each run.
  for (CJCodeObj* member : list.members) {
    if (member->kind == statementkind::assignment) {
      if (Symbol* target = static_cast<CAssign*>(member)->target)
        slotFlag(target->changed, target->slotChanged(), slot) = 0;
    } else if (isAggregationOrFor(member)) {
      statementDone(*member, slot) = 0;
      // The aggregation's target sits in its body, not in this list, so its mark has to be cleared
      // here along with the loop's own.
      if (Symbol* target = aggregatedSymbol(*member))
        slotFlag(target->changed, target->slotChanged(), slot) = 0;
    } else if (member->kind != statementkind::loop) {
      statementDone(*member, slot) = 0;
    }
  }
}

// The targets of a branch that does not run keep the values they hold,
// which are then their values for this pass: marked as computed, the
// formulas that read them compute from them.
void markKeptTargets(const StatementList& list, std::int32_t slot) {
  // Unlike resetStatementList this goes down through all nested levels, since nothing below a
  // branch that is skipped will run either.
  for (CJCodeObj* member : list.members) {
    if (member->kind == statementkind::assignment) {
      if (Symbol* target = static_cast<CAssign*>(member)->target)
        markSymbolEvaluated(*target, slot);
      continue;
    }
    // For an aggregation this reaches the assignment in its body, so its target is marked too.
    // Both parts of a nested If are marked, because its condition is not evaluated at all.
    markKeptTargets(member->body, slot);
    if (member->kind == statementkind::ifStatement)
      markKeptTargets(static_cast<CIfStatement*>(member)->elsePart, slot);
  }
}

// The start of an aggregation: 0 for sum and ave, 1 for prod, +infinity
// for min and -infinity for max.
void startAccumulator(std::int32_t loopKind, Value& accumulator) {
  switch (loopKind) {
    case loopkind::prod:
      accumulator.setInteger(1);
      break;
    case loopkind::min:
      accumulator.setNumber(std::numeric_limits<double>::infinity());
      break;
    case loopkind::max:
      accumulator.setNumber(-std::numeric_limits<double>::infinity());
      break;
    default:
      // For loops and single computations land here as well. Their accumulator is never folded
      // into or stored, so its start does not matter.
      accumulator.setInteger(0);
  }
}

// Folds one pass into the running result. For sum, the values 2, 3 and 5 take the accumulator from
// 0 through 2 and 5 to 10. An average is folded exactly like a sum; iterateLoopSymbol divides by
// the number of passes at the end.
void foldIntoAccumulator(std::int32_t loopKind, Value& accumulator, const Value& value) {
  // The folding works on a copy, so the symbol's own value is not what gets handed to the
  // operators.
  Value taken(accumulator.context);
  taken.assign(value);
  switch (loopKind) {
    case loopkind::sum:
    case loopkind::ave:
      accumulator.assign(add(accumulator, taken));
      break;
    case loopkind::prod:
      accumulator.assign(multiply(accumulator, taken));
      break;
    case loopkind::min:
      accumulator.assign(*minOfValues(nullptr, &taken, &accumulator));
      break;
    case loopkind::max:
      accumulator.assign(*maxOfValues(nullptr, &taken, &accumulator));
      break;
    default:
      break;
  }
}

// The length a value of a for loop gives to its row: a column of two or
// more rows lies on its side.
bool isStandingColumn(const ValueArray& a) { return a.rows >= 2 && a.columns == 1; }

// A 3x1 column has length 3, the same as a 1x3 row or a 2x3 block. A 1x1 array does not count as
// standing and has length 1.
std::int32_t rowLength(const ValueArray& a) { return isStandingColumn(a) ? a.rows : a.columns; }

bool holdsArrayValue(const Value& v) { return v.kind == kind::array && v.array; }

}  // namespace

// --- Statement lists ----------------------------------------------------------------------

bool CEvaluator::executeStatementNode(CJCodeObj& node, bool countOperations, std::int32_t* depth) {
  // Assignments are not accepted here: executeStatementList runs them itself. A compound body, in
  // turn, is accepted here but not as a member of a list.
  switch (node.kind) {
    case statementkind::loop:
      if (CJCodeObj::loopKind(&node) == loopkind::loop)
        return executeLoop(static_cast<CFormulaLoop&>(node), countOperations, depth);
      // An aggregation is run through the symbol it computes; runAggregationLoop finds the loop
      // again from that symbol's definition.
      if (Symbol* target = aggregatedSymbol(node))
        return runAggregationLoop(*target, countOperations, depth);
      // With no target there is nothing to compute, which counts as success.
      return true;
    case statementkind::ifStatement:
      return executeIf(static_cast<CIfStatement&>(node), countOperations, depth);
    case statementkind::whileStatement:
      return executeWhile(static_cast<CWhileStatement&>(node), countOperations, depth);
    case statementkind::compound:
      return executeStatementBlock(node, countOperations, depth);
    default:
      context->setErrorText(kErrorInvalidStatement, nullptr, node.line, nullptr);
      return false;
  }
}

// Resets the marks, runs the list, then marks the block done. The order matters, as marks left
// from an earlier run would make aggregations in the body look finished. The block is marked done
// even when its list failed.
bool CEvaluator::executeStatementBlock(CJCodeObj& node, bool countOperations, std::int32_t* depth) {
  const std::int32_t slot = context->threadIndex();
  resetStatementList(node.body, slot);
  const bool ran = executeStatementList(node.body, countOperations, depth);
  statementDone(node, slot) = 1;
  return ran;
}

bool CEvaluator::executeStatementList(StatementList& list, bool countOperations,
                                      std::int32_t* depth) {
  // Members run in order, because a later statement may read what an earlier one assigned. An
  // error already pending stops the list before the next member starts.
  for (CJCodeObj* member : list.members) {
    if (context->threadErrorCount() != 0) return false;
    bool ran = true;
    switch (member->kind) {
      case statementkind::assignment:
        ran = executeAssignment(static_cast<CAssign&>(*member), countOperations, depth);
        break;
      case statementkind::loop:
      case statementkind::ifStatement:
      case statementkind::whileStatement:
        ran = executeStatementNode(*member, countOperations, depth);
        break;
      default:
        // ran stays true here, so it is the error count, checked at the top of the next turn and
        // after the loop, that makes the list fail.
        context->setErrorText(kErrorInvalidStatement, nullptr, member->line, nullptr);
        break;
    }
    if (!ran) return false;
  }
  return context->threadErrorCount() == 0;
}

// --- Assignments --------------------------------------------------------------------------

void CEvaluator::evaluatePendingInputs(Symbol& symbol, bool countOperations, std::int32_t* depth) {
  // Brings the symbols this one reads up to date before its own code runs. There is no return
  // value: the walk stops at the first failure, and callers must check the error count afterwards.
  const std::int32_t slot = context->threadIndex();
  for (SymbolList::Node* node = symbol.list.head; node; node = node->next) {
    Symbol* input = node->symbol;
    if (!input || input == &symbol || (input->flags & symbolflag::rangeReference)) continue;
    if (slotFlag(input->changed, input->slotChanged(), slot)) continue;
    const bool hasCode = input->definition && input->definition->code;
    // An input with neither precedents nor code has nothing to compute, so its value stands as it
    // is.
    if (!input->list.head && !hasCode) continue;
    // A symbol governed by a statement gets its value when that statement's turn comes. Evaluating
    // it here would run it out of order.
    if (input->definition && input->definition->statement) continue;
    if (!evaluateSymbol(input, true, countOperations, depth)) return;
  }
}

// The count runs over all threads of the process and is not reset here, so compare two readings
// rather than rely on one.
std::int64_t CEvaluator::statementEvaluationCount() { return statementEvaluations.load(); }

// Null has two causes, told apart by the error count: a failure, or a symbol governed by an
// aggregation or for loop, whose result is not handed back for storing.
Value* CEvaluator::runStatementCode(CodeBlock& block, Symbol& symbol, std::int32_t* depth) {
  context->setCurrentSymbol(&symbol);
  if (context->threadErrorCount() != 0) return nullptr;
  // Counted before the checks that follow, so a block refused below is included.
  if (context->dependencyAnalysis) ++statementEvaluations;
  if ((symbol.definition && symbol.definition->dataTable()) || !block.code) {
    context->setErrorText(kErrorIncompatibleJsonAssignment, symbol.name.c_str(),
                          block.code ? symbol.line : block.modelLine, nullptr);
    return nullptr;
  }
  std::int32_t height = 0;
  Value* result = runCodeBlock(block, &symbol, &height, nullptr);
  // depth keeps the greatest height seen so far: with 5 in it, a run of height 3 leaves 5 and one
  // of height 8 makes it 8.
  if (depth) *depth = std::max(*depth, height);
  // Marked before the error check, so a symbol whose code failed counts as evaluated too.
  markSymbolEvaluated(symbol, context->threadIndex());
  if (context->threadErrorCount() != 0) {
    context->noteErrorSymbol(&symbol);
    return nullptr;
  }
  const CJCodeObj* node = symbol.definition ? symbol.definition->statement : nullptr;
  if (context->dependencyAnalysis) noteArrayStructure(symbol, node, result);
  return isAggregationOrFor(node) ? nullptr : result;
}

// Clears the fixed-structure flag of the formula being analyzed when arrays are involved: either
// an array formula gave an array, or the symbol already holds one and its statement is not a loop.
// The symbol's shared value is tested here, not that of a slot.
void CEvaluator::noteArrayStructure(const Symbol& symbol, const CJCodeObj* node,
                                    const Value* result) {
  const bool arrayFormula = symbol.definition && symbol.definition->arrayFormula;
  const bool loopNode = node && node->kind == statementkind::loop;
  if (!(arrayFormula && isArray(result)) && !(isArray(&symbol.value) && !loopNode)) return;
  // The thread state supplies the index of the formula being analyzed. Without an index, a table
  // or an entry there is nothing to note.
  std::int32_t* formulaIndex = nullptr;
  context->threadState(nullptr, &formulaIndex);
  if (!context->formulaTable || !formulaIndex) return;
  if (FormulaEntry* entry = context->formulaTable->find(*formulaIndex))
    entry->flags &= ~entryflag::fixedStructure;
}

// Inputs are computed first, then the value is found in one of three ways: the constant held by
// the node, the node's own formula, or the target's code. It goes into the target through store.
bool CEvaluator::executeAssignment(CAssign& node, bool countOperations, std::int32_t* depth) {
  Symbol* target = node.target;
  const std::int32_t slot = context->threadIndex();
  if (target) evaluatePendingInputs(*target, countOperations, depth);
  if (context->threadErrorCount() != 0) return false;
  bool stored = false;
  // A constant needs no code to run, so the target has to be marked as evaluated here.
  if (target && node.value.kind != kind::empty) {
    stored = node.store(node.value, slot);
    if (stored) markSymbolEvaluated(*target, slot);
  } else if (target) {
    const Value* result = node.ownFormula ? runStatementCode(*node.ownFormula, *target, depth)
                                          : computeSymbol(target, depth, true);
    if (context->threadErrorCount() != 0) return false;
    if (result) {
      // The result is copied first, so store works from a value separate from whatever the result
      // points to, which may be the target's own storage.
      Value computed(context);
      computed.assign(*result);
      stored = node.store(computed, slot);
    }
  }
  // Reached with stored false when there is no target, when the code gave no result without
  // raising an error, or when the node refused the value.
  if (!stored) {
    context->setErrorText(kErrorIncompatibleJsonAssignment, target ? target->name.c_str() : nullptr,
                          node.line, nullptr);
    return false;
  }
  return true;
}

// --- If, While and Loop(...) --------------------------------------------------------------

bool CEvaluator::evaluateCondition(CodeBlock* condition, bool& holds) {
  // Returns whether there was a usable condition; its truth goes into holds, which is left alone
  // on failure. Callers look at the error count to see whether an error has already been reported.
  context->setCurrentSymbol(nullptr);
  context->setCurrentObject(condition);
  if (!condition || !condition->code) return false;
  // The symbols the condition names are brought up to date first.
  const std::int32_t slot = context->threadIndex();
  std::int32_t position = 0;
  // Walks the instructions up to the end marker without executing them, just to find the symbols
  // they name.
  for (Instruction ins = fetch(*condition->code, &position); ins.opcode != OpEnd;
       ins = fetch(*condition->code, &position)) {
    Symbol* named = ins.symbol;
    if (!named || slotFlag(named->changed, named->slotChanged(), slot)) continue;
    const bool computes = named->list.head || (named->definition && named->definition->code);
    // A symbol governed by a statement is not computed from here: the condition reads the value
    // its statement last left. That is how a While body can change its own condition.
    const bool governed = named->definition && named->definition->statement;
    if (computes && !governed && !evaluateSymbol(named, true, false, nullptr)) return false;
  }
  // Evaluating the named symbols may have made one of them current, so this is cleared again
  // before the condition runs on its own.
  context->setCurrentSymbol(nullptr);
  const Value* value = runCodeBlock(*condition, nullptr, nullptr, nullptr);
  if (context->threadErrorCount() != 0) return false;
  const ValueKind k = value->kind;
  // Values of these kinds cannot serve as a single yes or no.
  if (k == kind::trialVector || k == kind::dimArray || k >= kind::dimensionList) return false;
  // Any number other than 0 counts as true: 0 fails, while 1 and -2 both hold.
  holds = value->compareWithNumber(0, relation::notEqual);
  return true;
}

bool CEvaluator::executeIf(CIfStatement& node, bool countOperations, std::int32_t* depth) {
  const std::int32_t slot = context->threadIndex();
  bool holds = false;
  const bool isCondition = evaluateCondition(node.condition.get(), holds);
  bool ran = isCondition;
  if (!isCondition) {
    if (context->threadErrorCount() == 0)
      context->setErrorText(kErrorInvalidStatement, L"If(...)", node.line, nullptr);
    context->notePendingErrorLine(node.line);
  } else {
    // Has to come before the chosen branch runs, because its formulas may read targets of the
    // other one. When the condition fails and there is no else part, this is all that happens and
    // the statement succeeds.
    markKeptTargets(holds ? node.elsePart : node.body, slot);
    if (holds || !node.elsePart.empty()) {
      // Set before openList is asked for the branch and kept while that branch runs, then put back
      // to 0 whether or not it succeeded.
      node.elseFlag = holds ? 0 : 1;
      StatementList& list = node.openList();
      resetStatementList(list, slot);
      ran = executeStatementList(list, countOperations, depth);
      node.elseFlag = 0;
    }
  }
  statementDone(node, slot) = 1;
  context->setCurrentObject(nullptr);
  return ran;
}

bool CEvaluator::executeWhile(CWhileStatement& node, bool countOperations, std::int32_t* depth) {
  const std::int32_t slot = context->threadIndex();
  bool holds = false;
  bool isCondition = evaluateCondition(node.condition.get(), holds);
  // Done only when the body does not run at all. After one or more passes its targets already have
  // values from the last pass.
  if (isCondition && !holds) markKeptTargets(node.body, slot);
  for (std::int32_t passes = 0; isCondition && holds; ++passes) {
    // Tested before each further pass, so exactly kMaxWhilePasses passes are allowed. It is an
    // error only if the condition still holds after the last of them.
    if (passes == kMaxWhilePasses) {
      context->setErrorText(kErrorInvalidStatement, L"While(...)", node.line, nullptr);
      return false;
    }
    // Reset on every pass; otherwise targets and aggregations computed in the previous pass would
    // still be marked as finished.
    resetStatementList(node.body, slot);
    if (!executeStatementList(node.body, countOperations, depth)) return false;
    isCondition = evaluateCondition(node.condition.get(), holds);
  }
  if (!isCondition && context->threadErrorCount() == 0)
    context->setErrorText(kErrorInvalidStatement, L"While(...)", node.line, nullptr);
  context->notePendingErrorLine(node.line);
  statementDone(node, slot) = 1;
  context->setCurrentObject(nullptr);
  return isCondition;
}

// The body runs before the iteration is advanced, so it runs at least once. The iteration is kept
// per slot, so threads advance independently.
bool CEvaluator::executeLoop(CFormulaLoop& node, bool countOperations, std::int32_t* depth) {
  const std::int32_t slot = context->threadIndex();
  node.resetIteration(slot);
  do {
    resetStatementList(node.body, slot);
    if (!executeStatementList(node.body, countOperations, depth)) {
      context->setErrorText(kErrorInvalidStatement, L"Loop(...)", node.line, nullptr);
      return false;
    }
  } while (node.nextIteration(slot));
  statementDone(node, slot) = 1;
  return true;
}

// --- Aggregation and for loops ------------------------------------------------------------

bool CEvaluator::runAggregationLoop(Symbol& symbol, bool countOperations, std::int32_t* depth) {
  if (context->threadErrorCount() != 0) return false;
  evaluatePendingInputs(symbol, countOperations, depth);
  if (context->threadErrorCount() != 0) return false;
  CJCodeObj* node = symbol.definition ? symbol.definition->statement : nullptr;
  auto* loop = isAggregationOrFor(node) ? static_cast<CFormulaLoop*>(node) : nullptr;
  const std::int32_t slot = context->threadIndex();
  // A finished loop is not run twice until its mark is reset. One that stands at its last
  // combination is let through even so, and computes that single combination again.
  if (loop && !loop->isLast(slot) && statementDone(*loop, slot)) return true;
  const std::int32_t startCount = context->operationCount;
  if (!iterateLoopSymbol(symbol, loop, depth)) return false;
  // What is recorded is the work of this loop alone: the counter's growth since startCount,
  // leaving out the inputs evaluated earlier.
  if (countOperations) symbol.setLoopCount(context->operationCount - startCount);
  if (loop) statementDone(*loop, slot) = 1;
  return context->threadErrorCount() == 0;
}

// Computes the symbol once per index combination and folds or gathers the values. With no loop, or
// one already at its last combination, there is a single pass.
bool CEvaluator::iterateLoopSymbol(Symbol& symbol, CFormulaLoop* loop, std::int32_t* depth) {
  const std::int32_t slot = context->threadIndex();
  const bool looping = loop && !loop->isLast(slot);
  // A loop whose single combination is not set yet starts there as well.
  if (loop && (looping || !loop->isPositioned(slot))) loop->resetIteration(slot);
  const std::int32_t loopKind = loop ? loop->loopKindCode : loopkind::none;
  Value accumulator(context);
  startAccumulator(loopKind, accumulator);
  // A deque keeps its elements in place as it grows, so values already kept are not moved when
  // another is added.
  std::deque<Value> kept;
  std::int32_t passes = 0;
  do {
    // Without this the symbol would still count as computed from the previous combination.
    slotFlag(symbol.changed, symbol.slotChanged(), slot) = 0;
    std::int32_t height = 0;
    computeSymbol(&symbol, &height, true);
    if (context->threadErrorCount() != 0) return false;
    if (depth) *depth = std::max(*depth, height);
    Value& value = slotValue(symbol, slot, *context);
    if (assignedPart(symbol, loop, value).containsError(errorvalue::dyn)) {
      context->setErrorForSymbol(kErrorUnsupportedFunction, symbol.name.c_str(), &symbol);
      return false;
    }
    ++passes;
    if (loopKind == loopkind::forLoop) {
      // Only values with a declared type are gathered. Untyped results of a for loop stay in the
      // symbol's value, where an array receives one element per pass.
      if (value.declaredType) kept.emplace_back(context).assign(value);
    } else {
      foldIntoAccumulator(loopKind, accumulator, value);
    }
  } while (looping && loop->nextIteration(slot));

  Value& target = slotValue(symbol, slot, *context);
  if (loopKind == loopkind::forLoop) {
    std::vector<const Value*> values;
    for (const Value& v : kept) values.push_back(&v);
    // With nothing gathered the target is left alone, since the passes have already stored their
    // results in it.
    if (!values.empty() && !composeLoopResult(values, target))
      context->setErrorText(kErrorIncompatibleJsonAssignment, symbol.name.c_str(), loop->line,
                            nullptr);
  } else if (loopKind == loopkind::ave) {
    // For the values 2, 4 and 9 this is 15 / 3 = 5. The loop body runs at least once, so passes is
    // never 0 here.
    target.assign(divide(accumulator, static_cast<double>(passes)));
  } else if (loopKind != loopkind::none) {
    target.assign(accumulator);
  }
  return context->threadErrorCount() == 0;
}

const Value& CEvaluator::assignedPart(const Symbol& symbol, CFormulaLoop* loop, Value& value) {
  // A for loop over an untyped array stores one element per pass (see
  // storeStatementResult): only that element is new.
  const bool elementWise = loop && loop->loopKindCode == loopkind::forLoop && symbol.definition &&
                           symbol.definition->statement == loop && !value.declaredType &&
                           holdsArrayValue(value);
  // Checking the whole array would also find an error left in an element that this pass did not
  // write.
  if (!elementWise) return value;
  const Value* element = loopElement(*loop, *value.array);
  return element ? *element : value;
}

// Stacks the values of a for loop as rows. Scalars form one column; arrays are laid below each
// other, and mixing the two fails. result is not touched on failure, and is #N/A when no rows
// remain.
bool CEvaluator::composeLoopResult(std::span<const Value* const> values, Value& result) {
  const auto isArray = [](const Value* v) { return holdsArrayValue(*v); };
  if (std::none_of(values.begin(), values.end(), isArray)) {
    std::vector<const Value*> rows;
    for (const Value* v : values)
      if (v->kind != kind::empty) rows.push_back(v);
    // Empty values are dropped rather than kept as blank rows, so three values with one empty give
    // a 2x1 array.
    if (rows.empty()) {
      result.setError(errorvalue::na);
      return true;
    }
    Value composed(context);
    if (!composed.makeArray(static_cast<std::int32_t>(rows.size()), 1)) return false;
    for (std::size_t r = 0; r < rows.size(); ++r)
      composed.array->at(static_cast<std::int32_t>(r), 0).assign(*rows[r]);
    result.assign(composed);
    return true;
  }
  // Every array takes the length and declared type of the first value: an
  // array's own, or 1 and none for a scalar.
  const Value& first = *values.front();
  const bool firstIsArray = holdsArrayValue(first);
  const std::int32_t length = firstIsArray ? rowLength(*first.array) : 1;
  const TypeDef* type = firstIsArray ? first.declaredType : nullptr;
  std::int32_t rowCount = 0;
  // The first walk checks every value and counts rows, so the result can be made in its final
  // size. A 3x1 column followed by a 2x3 block gives length 3 and 1 + 2 = 3 rows.
  for (const Value* v : values) {
    if (v->kind == kind::empty) continue;
    if (!holdsArrayValue(*v) || v->declaredType != type ||
        (v->array->rows > 0 && rowLength(*v->array) != length))
      return false;
    rowCount += isStandingColumn(*v->array) ? 1 : v->array->rows;
  }
  if (rowCount == 0) {
    result.setError(errorvalue::na);
    return true;
  }
  Value composed(context);
  if (!composed.makeArray(rowCount, length)) return false;
  std::int32_t row = 0;
  for (const Value* v : values) {
    if (v->kind == kind::empty) continue;
    const ValueArray& a = *v->array;
    // The column is turned on its side, so its element (c, 0) lands in column c of a single row.
    if (isStandingColumn(a)) {
      for (std::int32_t c = 0; c < length; ++c) composed.array->at(row, c).assign(a.at(c, 0));
      ++row;
      continue;
    }
    for (std::int32_t r = 0; r < a.rows; ++r, ++row)
      for (std::int32_t c = 0; c < length; ++c) composed.array->at(row, c).assign(a.at(r, c));
  }
  // The stacked rows are a collection of the element type, so the declared type is looked up under
  // the first array's type name.
  if (type && context->typeDefs)
    composed.declaredType = context->typeDefs->findCollectionType(type->name);
  result.assign(composed);
  return true;
}

// Stores one pass of a loop. An array result gives just its first element; a target that holds no
// array is replaced whole. False means there is no target, or no cell for the current indices.
bool CEvaluator::storeLoopResult(CFormulaLoop* node, Value* target, const Value& result) {
  if (!node || !target) return false;
  const Value& element =
      holdsArrayValue(result) && result.array->rows > 0 && result.array->columns > 0
          ? result.array->at(0, 0)
          : result;
  if (!holdsArrayValue(*target)) {
    target->assign(element);
    return true;
  }
  Value* cell = loopElement(*node, *target->array);
  if (!cell) return false;
  cell->assign(element);
  return true;
}

// Finds the cell for the slot's current index combination: through the table's cube, by one index
// along a single row or column, or by two indices in a block. Null if the number of indices does
// not fit or the position lies outside.
Value* CEvaluator::loopElement(CFormulaLoop& node, ValueArray& cells) {
  const std::int32_t slot = context->threadIndex();
  std::int32_t row = 0;
  std::int32_t column = 0;
  if (cells.tableCube) {
    std::vector<Symbol*> indexSymbols;
    for (const auto& index : node.indices) indexSymbols.push_back(index->symbol);
    // The selection must be made before the linear index is read, as it is what sets the position
    // for this slot.
    if (!cells.tableCube->selectByValues(indexSymbols, slot)) return nullptr;
    const std::int32_t at = cells.tableCube->linearIndex(slot);
    if (at < 0 || cells.columns < 1) return nullptr;
    // Cells are numbered row by row: with 4 columns, index 14 is row 3, column 2, both counted
    // from 0.
    row = at / cells.columns;
    column = at % cells.columns;
  } else if (cells.rows == 1 || cells.columns == 1) {
    // A single row or column has one direction to move in, so any other number of indices has no
    // cell.
    if (node.indices.size() != 1) return nullptr;
    const std::int32_t position = node.indices[0]->positionOf(slot);
    (cells.rows == 1 ? column : row) = position;
  } else {
    if (node.indices.size() != 2) return nullptr;
    // The order of the indices matters: the first one picks the row, the second the column.
    row = node.indices[0]->positionOf(slot);
    column = node.indices[1]->positionOf(slot);
  }
  // Guards all three ways above. On null, storeLoopResult fails, while assignedPart falls back to
  // the whole value.
  if (row < 0 || row >= cells.rows || column < 0 || column >= cells.columns) return nullptr;
  return &cells.at(row, column);
}

}  // namespace kelvo
