// List literals, indexing and built-in calls of FEEL code.
#include "kelvomod/decision/feel/FeelErrorCodes.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <utility>
#include <vector>

namespace kelvo {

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
  if (nullArgument) {
    s.drop(count);
    return setFeelNull(result);
  }
  if (context_->functionTable) context_->functionTable->dispatchFeel(id, count, args, result);
  s.drop(count);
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
  for (std::int32_t r = rows - 1; r >= 0; --r)
    for (std::int32_t c = columns - 1; c >= 0; --c) result.array->at(r, c).assign(*s.pop());
}

void FeelRuntime::indexList(EvalStack& s, const Symbol& list, Value& result) {
  result.release();
  result.setNumber(0);
  const Value& index = *s.pop();
  const Value& v = list.value;
  std::int32_t b = 0;
  const bool usable = v.kind == kind::array && v.array && index.kind <= kind::number &&
                      feelNumberToInt(index.number, b);
  const std::int32_t rows = usable ? v.array->rows : 0;
  if (!usable || b == 0 || b < -rows || b > rows) {
    context_->setErrorForSymbol(kErrorCollectionIndexMisused, list.name.c_str(), &list);
    return;
  }
  std::int32_t position = b > 0 ? b - 1 : rows + b;
  if (equalsIgnoringAsciiCase(list.name, L"partial") && b < 0 && -b <= iterationCounter)
    position = iterationCounter + b;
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

void FeelRuntime::filterList(EvalStack& s, const Symbol& list, Value& result) {
  setFeelNull(result);
  const Value& number = *s.pop();
  const Value& v = list.value;
  std::int32_t f = 0;
  if (v.kind != kind::array || !v.array || number.kind > kind::number ||
      !feelNumberToInt(number.number, f) || f < 1 ||
      f > static_cast<std::int32_t>(filterExpressions.size())) {
    context_->setErrorForSymbol(kErrorCollectionIndexMisused, list.name.c_str(), &list);
    return;
  }
  FilterExpression& filter = *filterExpressions[static_cast<std::size_t>(f - 1)];
  const ValueArray& items = *v.array;
  const bool byRows = v.declaredType && !v.declaredType->components.empty();
  Value outcome(context_);
  const auto accepted = [&] {
    filter.evaluate(outcome);
    return outcome.kind == kind::boolean && outcome.number != 0;
  };
  std::vector<std::pair<std::int32_t, std::int32_t>> kept;  // (row, column) of each kept item
  for (std::int32_t r = 0; r < items.rows; ++r) {
    if (byRows) {
      for (std::size_t c = 0; c < filter.members.size(); ++c)
        if (static_cast<std::int32_t>(c) < items.columns)
          filter.members[c]->value.assign(items.at(r, static_cast<std::int32_t>(c)));
      if (accepted()) kept.emplace_back(r, -1);
    } else if (filter.currentMember) {
      for (std::int32_t c = 0; c < items.columns; ++c) {
        filter.currentMember->value.assign(items.at(r, c));
        if (accepted()) kept.emplace_back(r, c);
      }
    }
  }
  if (kept.empty()) return;
  const auto count = static_cast<std::int32_t>(kept.size());
  result.release();
  if (!result.makeArray(count, byRows ? items.columns : 1)) return;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto [r, c] = kept[static_cast<std::size_t>(i)];
    if (c >= 0) {
      result.array->at(i, 0).assign(items.at(r, c));
      continue;
    }
    for (std::int32_t col = 0; col < items.columns; ++col)
      result.array->at(i, col).assign(items.at(r, col));
  }
  result.declaredType = v.declaredType;
}

}  // namespace kelvo
