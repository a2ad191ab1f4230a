#include "kelvomod/decision/feel/FeelRuntime.h"

#include "kelvomod/decision/tables/FeelContext.h"
#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"

#include <cmath>

namespace kelvo {

FeelRuntime::FeelRuntime(Context* context, SymbolTable* symbols)
    : stack(context), noResult(context), context_(context), symbols_(symbols) {}

FeelRuntime::~FeelRuntime() = default;

FeelContext& FeelRuntime::addFeelContext(std::wstring name, std::int32_t language,
                                         Symbol* target) {
  return *feelContexts.emplace_back(
      std::make_unique<FeelContext>(*this, std::move(name), language, target));
}

FilterExpression& FeelRuntime::addFilterExpression(std::wstring name, const TypeDef* type,
                                                   FunctionFrame* parent, Symbol* owner) {
  const auto index = static_cast<std::int32_t>(filterExpressions.size()) + 1;
  return *filterExpressions.emplace_back(
      std::make_unique<FilterExpression>(*this, index, std::move(name), type, parent, owner));
}

bool feelNumberToInt(double x, std::int32_t& out) {
  if (!std::isfinite(x) || x <= -2147483649.0 || x >= 2147483648.0) return false;
  out = static_cast<std::int32_t>(x);
  return true;
}

std::int32_t feelInstructionConstant(const Symbol& instruction) {
  std::int32_t constant = 0;
  return feelNumberToInt(instruction.value.number, constant) ? constant : 0;
}

std::wstring feelScopeName(const FunctionFrame* scope) {
  if (!scope) return L"global";
  return scope->name.substr(0, kFeelScopeNameLimit);
}

const std::wstring& feelSourceText(const FeelExpression* expression) {
  static const std::wstring kNoSourceText;
  return expression ? expression->sourceText : kNoSourceText;
}

std::wstring feelDetail(std::initializer_list<std::wstring_view> parts) {
  std::wstring detail;
  for (std::wstring_view part : parts) {
    if (detail.size() >= kFeelDetailLimit) break;
    detail.append(part.substr(0, kFeelDetailLimit - detail.size()));
  }
  return detail;
}

std::wstring feelInvalidOperationDetail(FeelOperator op, const FeelExpression* expression,
                                        const FunctionFrame* scope) {
  return feelDetail({L"'", feelOperatorText(op), L"' in expression '", feelSourceText(expression),
                     L"' in '", feelScopeName(scope), L"' scope"});
}

}  // namespace kelvo
