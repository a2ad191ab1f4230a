// List literals, indexing and built-in calls of FEEL code.
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {

// The constant packs two numbers: the function code in the low 16 bits and the argument count
// above them, so 0x0002000A calls function 10 with the top two stack values.
void FeelRuntime::callBuiltin(EvalStack& s, const Symbol& instruction,
                              const FeelExpression& expression, const FunctionFrame* scope,
                              Value& result) {
  const auto constant = static_cast<std::uint32_t>(feelInstructionConstant(instruction));
  const auto id = static_cast<BuiltinCode>(constant & 0xFFFF);
  const auto count = static_cast<std::int32_t>(constant >> 16);
  Value* args = count > 0 ? s.topValues(count) : nullptr;
  if (count > 0 && !args) return;  // too few values: error 28 recorded
  bool nullArgument = false;
  for (std::int32_t i = 0; i < count; ++i) nullArgument |= args[i].kind == kind::feelNull;
  // One null argument settles the call: the function isn't run and no diagnostic is added, but the
  // arguments still have to leave the stack.
  if (nullArgument) {
    s.drop(count);
    return setFeelNull(result);
  }
  if (context_->functionTable) context_->functionTable->dispatchFeel(id, count, args, result);
  // The arguments are read in place through args, so they are dropped only once the function has
  // returned.
  s.drop(count);
  // An error or empty outcome doesn't travel on as such: it becomes null, and the diagnostic names
  // the function, expression and scope.
  if (result.kind == kind::error || result.kind == kind::feelNull || result.kind == kind::empty) {
    setFeelNull(result);
    context_->addDiagnostic(
        kFeelInvalidOperationDiagnostic,
        feelDetail({L"'", CFunctionTable::feelFunctionName(id), L"' in expression '",
                    expression.sourceText, L"' in '", feelScopeName(scope), L"' scope"})
            .c_str(),
        nullptr);
  }
}

// The low 16 bits give the rows and the high bits the columns, with 0 there meaning one column:
// 0x00030002 takes six values for two rows of three, 4 takes four for a plain list. Zero rows give
// null, not an empty list.
void FeelRuntime::makeList(EvalStack& s, const Symbol& instruction, Value& result) {
  const auto constant = static_cast<std::uint32_t>(feelInstructionConstant(instruction));
  const auto rows = static_cast<std::int32_t>(constant & 0xFFFF);
  const std::int32_t columns = constant > 0xFFFF ? static_cast<std::int32_t>(constant >> 16) : 1;
  if (rows == 0) return setFeelNull(result);
  // The elements come from the stack: never more than it holds.
  if (static_cast<std::int64_t>(rows) * columns > s.depth()) {
    context_->setError(kErrorRuntimeStackEmpty);
    return setFeelNull(result);
  }
  result.release();
  if (!result.makeArray(rows, columns)) return;
  // The last value pushed is popped first, so filling runs from the last cell back to keep the
  // written order.
  for (std::int32_t r = rows - 1; r >= 0; --r)
    for (std::int32_t c = columns - 1; c >= 0; --c) result.array->at(r, c).assign(*s.pop());
}

void FeelRuntime::indexList(EvalStack& s, Symbol& list, Value& result) {
  result.release();
  // A rejected index leaves this 0 as the result, next to the recorded error.
  result.setNumber(0);
  const Value& index = *s.pop();
  const Value& v = slotValue(list, context_->threadIndex(), *context_);
  std::int32_t b = 0;
  const bool usable = v.kind == kind::array && v.array && index.kind <= kind::number &&
                      feelNumberToInt(index.number, b);
  const std::int32_t rows = usable ? v.array->rows : 0;
  if (!usable || b == 0 || b < -rows || b > rows) {
    context_->setErrorForSymbol(kErrorCollectionIndexMisused, list.name.c_str(), &list);
    return;
  }
  // Positions count from 1, negative ones from the end: with three rows, 1 gives row 0 and -1
  // gives 3 - 1 = row 2.
  std::int32_t position = b > 0 ? b - 1 : rows + b;
  const std::int32_t counter = threadIterationCounter();
  // For a list named partial, negative positions count back from the iteration counter: with
  // counter 2, -1 gives row 1. When they reach back further than the counter, the position from
  // above stays.
  if (equalsIgnoringAsciiCase(list.name, L"partial") && b < 0 && -b <= counter)
    position = counter + b;
  const std::int32_t columns = v.array->columns;
  if (columns == 1) {
    result.assign(v.array->at(position, 0));
    return;
  }
  if (!result.makeArray(1, columns)) return;
  for (std::int32_t c = 0; c < columns; ++c)
    result.array->at(0, c).assign(v.array->at(position, c));
  result.declaredType = v.declaredType;
}

// The popped number is a position, counted from 1, in the run's filter expressions; that filter
// picks the elements. A bad number or a value that is no array records an error and leaves null.
void FeelRuntime::filterList(EvalStack& s, Symbol& list, Value& result) {
  setFeelNull(result);
  const Value& number = *s.pop();
  const Value& v = slotValue(list, context_->threadIndex(), *context_);
  const auto& filters = decisionObjects(*context_).filterExpressions;
  std::int32_t f = 0;
  if (v.kind != kind::array || !v.array || number.kind > kind::number ||
      !feelNumberToInt(number.number, f) || f < 1 ||
      f > static_cast<std::int32_t>(filters.size())) {
    context_->setErrorForSymbol(kErrorCollectionIndexMisused, list.name.c_str(), &list);
    return;
  }
  filters[static_cast<std::size_t>(f - 1)]->selectFrom(v, result);
}

}  // namespace kelvo
