/*
 * Sets up one evaluation stack and one iteration counter per Context thread, hands each caller its
 * own, and supplies int conversion and message-text helpers. A caller whose thread index has no
 * slot gets the embedded stack and counter instead. Message details are joined through feelDetail,
 * which bounds their length.
 */
#include "kelvomod/decision/feel/FeelRuntime.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"

#include <cmath>

namespace kelvo {

FeelRuntime::FeelRuntime(Context* context, SymbolTable* symbols)
    : stack(context), noResult(context), context_(context), symbols_(symbols) {
  for (std::int32_t i = 0; i < context->threadCount; ++i)
    threadStacks.push_back(std::make_unique<EvalStack>(context));
  threadIterationCounters.assign(threadStacks.size(), 0);
}

FeelRuntime::~FeelRuntime() { releaseThreadState(); }

EvalStack& FeelRuntime::threadStack() {
  // The size test also covers the time after releaseThreadState, when no slots are left and the
  // embedded stack is handed out.
  const std::int32_t slot = context_->threadIndex();
  if (slot >= 0 && slot < static_cast<std::int32_t>(threadStacks.size()))
    return *threadStacks[static_cast<std::size_t>(slot)];
  return stack;
}

std::int32_t& FeelRuntime::threadIterationCounter() {
  const std::int32_t slot = context_->threadIndex();
  if (slot >= 0 && slot < static_cast<std::int32_t>(threadIterationCounters.size()))
    return threadIterationCounters[static_cast<std::size_t>(slot)];
  return iterationCounter;
}

void FeelRuntime::releaseThreadState() {
  threadStacks.clear();
  threadIterationCounters.clear();
}

bool feelNumberToInt(double x, std::int32_t& out) {
  // Both bounds are exclusive because the cast drops the fraction: -2147483648.9 still gives
  // -2147483648, while 2147483648.0 is one too many. The test must come before the cast, since
  // casting a double outside the int range is undefined behavior. On failure out keeps its old
  // value.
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
    // Stopping here keeps the subtraction below from going under zero; a part that crosses the
    // limit is cut, not dropped.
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
