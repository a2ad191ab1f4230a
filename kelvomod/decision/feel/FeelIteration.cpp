// FEEL iteration: for, some and every over number intervals, ranges and
// lists, with one or two index variables.
#include "kelvomod/decision/feel/FeelOpcode.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace kelvo {

namespace {

// One index variable of a loop: its operands, how it walks, and the value
// it had before the loop.
struct FeelLoopIndex {
  explicit FeelLoopIndex(Context* context) : collection(context), end(context), saved(context) {}

  // Points to the variable's own storage, not to a copy, so that the loop body sees each value
  // assigned through it.
  Value* variable = nullptr;
  Value collection;  // the collection, or the start of a number interval
  Value end;
  Value saved;
  bool numeric = false;
  std::int32_t from = 0;
  bool ascending = true;
  // Number of iterations, which may be 0 for a list without rows.
  std::int32_t count = 1;
  std::int32_t width = 0;  // columns of a collection that is a list, 0 otherwise
};

// A list of one element is not a column here, since rows must exceed 1; it is handled as a single
// row of width 1.
bool isColumnList(const Value& v) {
  return v.kind == kind::array && v.array && v.array->rows > 1 && v.array->columns == 1;
}

// Pops the end value, the collection and the variable of one index.
void popLoopIndex(EvalStack& s, FeelLoopIndex& index) {
  // The end value was pushed last and so comes off first. Both operands are copied because the
  // loop body runs on the same stack and reuses their entries. The variable's old value is saved
  // before the loop first writes to it.
  index.end.assign(*s.pop());
  index.collection.assign(*s.pop());
  index.variable = s.pop();
  index.saved.assign(*index.variable);
}

// How the index walks; false for an interval whose bounds are not numbers
// that fit 32 bits.
bool readLoopIndex(FeelLoopIndex& index) {
  const Value& c = index.collection;
  const Value& t = index.end;
  // A finite numeric end value marks a number interval. With any other end value the collection
  // itself is walked.
  if (t.kind <= kind::number && std::isfinite(t.number)) {
    std::int32_t from = 0;
    std::int32_t to = 0;
    if (c.kind > kind::number || !feelNumberToInt(c.number, from) || !feelNumberToInt(t.number, to))
      return false;
    // Counted in 64 bits, because the distance between two 32-bit bounds may not fit 32. Both
    // bounds are included: 3 to 7 gives |7 - 3| + 1 = 5 iterations, and 7 to 3 gives 5 as well,
    // walked downwards.
    const std::int64_t count = std::llabs(static_cast<std::int64_t>(to) - from) + 1;
    if (count > INT32_MAX) return false;
    index.numeric = true;
    index.from = from;
    index.ascending = to >= from;
    index.count = static_cast<std::int32_t>(count);
    return true;
  }
  const bool list = c.kind == kind::array && c.array;
  index.numeric = false;
  // A list gives one iteration per row. Anything else is visited once as a whole, and its width of
  // 0 marks it for setLoopIndex.
  index.count = list ? c.array->rows : 1;
  index.width = list ? c.array->columns : 0;
  return true;
}

// Sets the variable to the value of iteration i.
void setLoopIndex(FeelLoopIndex& index, std::int32_t i) {
  Value& v = *index.variable;
  const Value& c = index.collection;
  if (index.numeric) {
    v.release();
    // For an interval from 7 down to 3, iteration 2 gives 7 - 2 = 5.
    v.setInteger(index.ascending ? index.from + i : index.from - i);
  } else if (index.width == 0) {
    v.assign(c);
  } else if (index.width == 1) {
    v.assign(c.array->at(i, 0));
  } else {
    // A row of several columns reaches the body as a list of one row, with the collection's
    // declared type so that it can still be read as that type.
    v.release();
    if (!v.makeArray(1, index.width)) return;
    for (std::int32_t col = 0; col < index.width; ++col)
      v.array->at(0, col).assign(c.array->at(i, col));
    v.declaredType = c.declaredType;
  }
}

void restoreLoopIndex(FeelLoopIndex& index) {
  // An index that was never popped has no variable and nothing to restore.
  if (index.variable) index.variable->assign(index.saved);
}

// The position after the end instruction of the body at bodyOffset (nested
// loop bodies, each with its own end, are stepped over).
std::int32_t afterLoopBody(CodeSegment& code, std::int32_t bodyOffset) {
  // Scans the code in address order and counts open bodies. With one nested loop the count goes 1,
  // 2 at the inner loop instruction, 1 at its end and 0 at the outer end, where position is
  // already past that instruction.
  std::int32_t position = bodyOffset;
  std::int32_t openBodies = 1;
  while (openBodies > 0) {
    std::int32_t operand = 0;
    const std::int32_t opcode = code.readInstruction(operand, nullptr, &position);
    if (opcode == 0) break;  // the segment ends: checked code never gets here
    if (opcode == feelcode::end) --openBodies;
    if (opcode == feelcode::forLoop || opcode == feelcode::someLoop ||
        opcode == feelcode::everyLoop)
      ++openBodies;
  }
  return position;
}

bool isTextValue(const Value& v) { return v.kind == kind::text; }

// A closed range of finite numbers becomes the number interval low..high.
void rangeToInterval(FeelLoopIndex& index) {
  const Value& c = index.collection;
  if (c.kind != kind::feelRange || !c.payload) return;
  const auto& range = static_cast<const FeelRange&>(*c.payload);
  // Ranges with an excluded bound, an infinite bound or endpoints of another kind stay as they
  // are. The closed range 1 to 4 becomes the interval 1 to 4 with four iterations.
  if (range.endpointKind > kind::number || !std::isfinite(range.start) ||
      !std::isfinite(range.end) || !range.startIncluded || !range.endIncluded)
    return;
  // The bounds are copied out first, because releasing the collection may free the range that they
  // are read from.
  const double low = range.start;
  const double high = range.end;
  index.collection.release();
  index.collection.setNumber(low);
  index.end.release();
  index.end.setNumber(high);
}

// Copies row r of a list, or a scalar into every column, into partial's
// row r.
void fillPartialRow(Value& partial, std::int32_t r, const Value& x, bool fromColumn) {
  const std::int32_t width = partial.array->columns;
  // A column is laid on its side: element c of a list of three rows goes to column c of the one
  // partial row.
  for (std::int32_t c = 0; c < width; ++c) {
    if (x.kind != kind::array)
      partial.array->at(r, c).assign(x);
    else
      partial.array->at(r, c).assign(fromColumn ? x.array->at(c, 0) : x.array->at(0, c));
  }
}

// Widens a one-column partial to width columns, each earlier row repeating
// its single element.
bool widenPartial(Value& partial, std::int32_t r, std::int32_t width) {
  const std::int32_t rows = partial.array->rows;
  Value wider(partial.context);
  if (!wider.makeArray(rows, width)) return false;
  // Only the rows before r hold results so far, so the later ones are left as makeArray gave them.
  for (std::int32_t i = 0; i < r; ++i)
    for (std::int32_t c = 0; c < width; ++c) wider.array->at(i, c).assign(partial.array->at(i, 0));
  partial.assign(wider);
  return true;
}

std::wstring loopDetail(const wchar_t* what, const FeelExpression& expression) {
  return feelDetail({what, L" in '", expression.sourceText, L"'"});
}

}  // namespace

// Stores the value of iteration r as row r of the 'partial' list, which later iterations can read.
// The first value sets the width. Afterwards a scalar fills every column, and a list may widen a
// one-column partial. For example, 5 followed by a row 1, 2 gives the rows 5, 5 and 1, 2. Two
// lists of different widths, such as 2 and 3, give false unless the partial still has one column.
bool FeelRuntime::storePartial(std::int32_t r, std::int32_t total, Value& partial, const Value& x) {
  const bool isList = x.kind == kind::array && x.array;
  const bool column = isColumnList(x);
  // A column counts as one row, so its number of rows becomes the width.
  const std::int32_t xWidth = !isList ? 1 : column ? x.array->rows : x.array->columns;
  if (r == 0) {
    partial.release();
    // Room for all iterations is made at once, so later calls only fill rows.
    if (!partial.makeArray(total, xWidth)) return false;
  }
  if (partial.kind != kind::array || !partial.array) return false;
  if (isList && partial.array->columns == 1 && xWidth > 1 && !widenPartial(partial, r, xWidth))
    return false;
  if (isList && partial.array->columns != xWidth) return false;
  fillPartialRow(partial, r, x, column);
  return true;
}

// Joins the results into one list in two passes: the first checks shapes and counts rows, the
// second copies. Nulls are left out, so 1, null, 4 gives a list of two rows. A list adds all its
// rows and a column adds one: a 2 by 2 list and a column of two elements give three rows of width
// 2.
bool FeelRuntime::assembleList(const std::deque<Value>& results, Value& result) {
  bool anyList = false;
  for (const Value& x : results) anyList |= x.kind == kind::array;
  const Value* first = results.empty() ? nullptr : &results.front();
  const bool firstList = first && first->kind == kind::array && first->array;
  const std::int32_t width = !firstList             ? 1
                             : isColumnList(*first) ? first->array->rows
                                                    : first->array->columns;
  const TypeDef* type = firstList ? first->declaredType : nullptr;
  // Summed in 64 bits, since many lists together may exceed what a 32-bit row count can hold; the
  // limit is tested before the cast below.
  std::int64_t rows = 0;
  for (const Value& x : results) {
    if (x.kind == kind::feelNull) continue;
    // Scalars and lists cannot be mixed in one result.
    if (anyList && (x.kind != kind::array || !x.array)) return false;
    if (x.kind == kind::array) {
      const bool column = isColumnList(x);
      if ((column ? x.array->rows : x.array->columns) != width || x.declaredType != type)
        return false;
      rows += column ? 1 : x.array->rows;
    } else {
      ++rows;
    }
  }
  result.release();
  // No iterations, or nothing but nulls, is a success with the value null, not a failure.
  if (rows == 0) {
    setFeelNull(result);
    return true;
  }
  if (rows > INT32_MAX || !result.makeArray(static_cast<std::int32_t>(rows), width)) return false;
  std::int32_t row = 0;
  for (const Value& x : results) {
    if (x.kind == kind::feelNull) continue;
    if (x.kind != kind::array) {
      result.array->at(row++, 0).assign(x);
    } else if (isColumnList(x)) {
      for (std::int32_t c = 0; c < width; ++c) result.array->at(row, c).assign(x.array->at(c, 0));
      ++row;
    } else {
      for (std::int32_t i = 0; i < x.array->rows; ++i, ++row)
        for (std::int32_t c = 0; c < width; ++c) result.array->at(row, c).assign(x.array->at(i, c));
    }
  }
  // Every list that was copied had this same type, as the first pass checked, so the whole result
  // can carry it.
  result.declaredType = const_cast<TypeDef*>(type);
  return true;
}

// Puts the results into a matrix with one row per value of the first index and one column per
// value of the second. With secondCount 3, result 4 goes to row 4 / 3 = 1 and column 4 % 3 = 1.
bool FeelRuntime::assembleMatrix(const std::deque<Value>& results, Value& result,
                                 std::int32_t secondCount) {
  bool allNull = true;
  for (const Value& x : results) allNull &= x.kind == kind::feelNull;
  result.release();
  // An empty result set also ends here, before the division by secondCount, which may then be 0.
  if (allNull) {
    setFeelNull(result);
    return true;
  }
  const auto count = static_cast<std::int32_t>(results.size());
  if (secondCount < 1 || count % secondCount != 0) return false;
  if (!result.makeArray(count / secondCount, secondCount)) return false;
  for (std::int32_t i = 0; i < count; ++i)
    result.array->at(i / secondCount, i % secondCount).assign(results[static_cast<std::size_t>(i)]);
  return true;
}

// Evaluates a 'for' loop: pops the index operands, runs the body once for each combination of
// index values and joins the collected values. The result starts as null and stays null on
// failure. Once finish exists, each exit goes through it, so the variables are restored and
// position ends after the body.
void FeelRuntime::evalFor(EvalStack& s, std::int32_t& position, const FeelExpression& expression,
                          const FunctionFrame* scope, const Symbol& instruction, Value& result) {
  setFeelNull(result);
  const auto constant = static_cast<std::uint32_t>(feelInstructionConstant(instruction));
  const auto indexCount = static_cast<std::int32_t>(constant & 0xFFFF);
  const auto bodyOffset = static_cast<std::int32_t>(constant >> 16);
  if (indexCount >= 3) {
    context_->setError(
        kErrorFeelFor,
        loopDetail(L"maximum two indices are supported in 'for' iteration", expression).c_str());
    return;
  }
  CodeSegment& code = *expression.code;
  // Found before the loop starts, so that a failed loop can also step over its body.
  const std::int32_t after = afterLoopBody(code, bodyOffset);
  FeelLoopIndex first(context_);
  FeelLoopIndex second(context_);
  const bool twoIndexes = indexCount == 2;
  // The operands of the second index were pushed last, so they must be popped first.
  if (twoIndexes) popLoopIndex(s, second);
  popLoopIndex(s, first);
  // A failure without a message is used where an error is already recorded or where null is the
  // intended answer.
  const auto finish = [&](bool failed, const wchar_t* what) {
    if (what) context_->setError(kErrorFeelFor, loopDetail(what, expression).c_str());
    if (failed) setFeelNull(result);
    restoreLoopIndex(first);
    if (twoIndexes) restoreLoopIndex(second);
    threadIterationCounter() = 0;
    position = after;
  };

  // A text as a collection or bound gives null without recording an error.
  if (isTextValue(first.collection) || isTextValue(first.end) ||
      (twoIndexes && (isTextValue(second.collection) || isTextValue(second.end))))
    return finish(true, nullptr);
  rangeToInterval(first);
  if (twoIndexes) rangeToInterval(second);
  if (!readLoopIndex(first) || (twoIndexes && !readLoopIndex(second)))
    return finish(true, L"incompatible 'from..to'");

  const std::int32_t secondCount = twoIndexes ? second.count : 1;
  // Multiplied in 64 bits, so that an excessive product is seen before total is narrowed to the
  // int that sizes the partial list.
  const std::int64_t total = static_cast<std::int64_t>(first.count) * secondCount;
  if (total > INT32_MAX) {
    context_->setError(kErrorNotEnoughMemory);
    return finish(true, nullptr);
  }
  Symbol* partialSymbol = symbols_ ? symbols_->findOrInsert(L"partial") : nullptr;
  Value scratchPartial(context_);
  // The body reaches earlier results through the calling thread's slot of the symbol 'partial'.
  // Without a symbol table a local Value takes the rows, so the loop below need not differ.
  Value& partial = partialSymbol ? slotValue(*partialSymbol, context_->threadIndex(), *context_)
                                 : scratchPartial;
  std::int32_t& counter = threadIterationCounter();
  counter = 0;

  std::deque<Value> results;
  try {
    for (std::int32_t i = 0; i < first.count; ++i) {
      setLoopIndex(first, i);
      for (std::int32_t k = 0; k < secondCount; ++k) {
        if (twoIndexes) setLoopIndex(second, k);
        // The second index varies fastest. With secondCount 3, i = 2 and k = 1 give result number
        // 2 * 3 + 1 = 7. The same number is put in the thread's iteration counter before the body
        // runs.
        const std::int32_t r = i * secondCount + k;
        counter = r;
        Value& x = results.emplace_back(context_);
        // Set anew for each pass, because the previous one left position behind the body's end
        // instruction.
        position = bodyOffset;
        runBody(s, position, expression, scope, x);
        // The body has recorded its own error, so no second message is added.
        if (context_->threadErrorCount() != 0) return finish(true, nullptr);
        if (!storePartial(r, static_cast<std::int32_t>(total), partial, x))
          return finish(true, L"incompatible 'for' return size");
      }
    }
  } catch (const std::bad_alloc&) {
    context_->setError(kErrorNotEnoughMemory);
    return finish(true, nullptr);
  }

  // A matrix needs a scalar without a declared type in every cell. Two indexes of 2 and 3 values
  // then give a 2 by 3 matrix, but a null among the six results sends them to assembleList, which
  // drops it and gives five rows.
  bool plain = true;
  for (const Value& x : results)
    plain &= x.kind != kind::array && x.kind != kind::feelNull && x.declaredType == nullptr;
  const bool assembled = twoIndexes && plain ? assembleMatrix(results, result, secondCount)
                                             : assembleList(results, result);
  if (!assembled) return finish(true, L"incompatible 'for' return size");
  finish(false, nullptr);
}

// Evaluates 'some' and 'every' with the same operand layout and body handling as evalFor, but
// keeps only one running decision and not the values.
void FeelRuntime::evalSomeEvery(EvalStack& s, std::int32_t& position,
                                const FeelExpression& expression, const FunctionFrame* scope,
                                const Symbol& instruction, bool isSome, Value& result) {
  setFeelNull(result);
  const auto constant = static_cast<std::uint32_t>(feelInstructionConstant(instruction));
  const auto indexCount = static_cast<std::int32_t>(constant & 0xFFFF);
  const auto bodyOffset = static_cast<std::int32_t>(constant >> 16);
  if (indexCount >= 3) {
    context_->setError(
        kErrorFeelSomeEvery,
        loopDetail(L"maximum two indices are supported in 'some/every' iteration", expression)
            .c_str());
    return;
  }
  CodeSegment& code = *expression.code;
  const std::int32_t after = afterLoopBody(code, bodyOffset);
  FeelLoopIndex first(context_);
  FeelLoopIndex second(context_);
  const bool twoIndexes = indexCount == 2;
  if (twoIndexes) popLoopIndex(s, second);
  popLoopIndex(s, first);
  Value outcome(context_);
  // Without a message the result is left as it stands: null after an error in the body, or the
  // boolean at the normal end.
  const auto finish = [&](const wchar_t* what) {
    if (what) {
      context_->setError(kErrorFeelSomeEvery, loopDetail(what, expression).c_str());
      setFeelNull(result);
    }
    restoreLoopIndex(first);
    if (twoIndexes) restoreLoopIndex(second);
    position = after;
  };
  if (!readLoopIndex(first) || (twoIndexes && !readLoopIndex(second)))
    return finish(L"incompatible 'from..to'");

  const std::int32_t secondCount = twoIndexes ? second.count : 1;
  // Without iterations this start value is the answer, so 'some' gives false and 'every' gives
  // true.
  bool decided = !isSome;  // every: true until an outcome is 0
  bool allBoolean = true;
  // The loop goes on after the decision is settled, so errors and unsuitable values in later
  // iterations are still noticed.
  for (std::int32_t i = 0; i < first.count; ++i) {
    setLoopIndex(first, i);
    for (std::int32_t k = 0; k < secondCount; ++k) {
      if (twoIndexes) setLoopIndex(second, k);
      position = bodyOffset;
      runBody(s, position, expression, scope, outcome);
      if (context_->threadErrorCount() != 0) return finish(nullptr);
      // A list holding a single element is judged by that element; any other shape is refused.
      const Value* single = &outcome;
      if (outcome.kind == kind::array && outcome.array) {
        if (outcome.array->rows != 1 || outcome.array->columns != 1)
          return finish(L"incompatible 'some/every' return size");
        single = &outcome.array->at(0, 0);
      }
      allBoolean &= single->kind <= kind::number;
      // Any nonzero number counts as true. For 'every', the outcomes 1, 0, 1 take decided from
      // true to false, and nothing sets it back.
      if (isSome && single->number != 0) decided = true;
      if (!isSome && single->number == 0) decided = false;
    }
  }
  // Tested before the boolean is written, so one unsuitable outcome makes the result null,
  // whatever the others decided.
  if (!allBoolean) return finish(L"'some/every' return type should be boolean");
  result.release();
  result.setBoolean(decided ? 1 : 0);
  finish(nullptr);
}

}  // namespace kelvo
