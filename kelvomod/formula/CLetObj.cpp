/*
 * Turns the argument text of a LET into code blocks and a scope, then compiles and runs them.
 * define comes first: it splits the text, records each binding at one index in three parallel
 * vectors, and has bindScope add the members. compile and evaluate walk the blocks in that same
 * order, and evaluate stores each value in its member before it runs the result block. Member
 * values are reached through the calling thread's slot.
 */
#include "kelvomod/formula/CLetObj.h"

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CallFrame.h"
#include "kelvomod/formula/FunctionObjectRun.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/TextCase.h"

#include <algorithm>

namespace kelvo {
namespace {

// A binding name as the scope knows it: without blanks, lower-cased.
std::wstring bindingKey(const std::wstring& written) {
  std::wstring key;
  // Only the space character is dropped: "My Rate" and "myrate" give the same key and so count as
  // one repeated name.
  for (wchar_t c : written)
    if (c != L' ') key += foldAtoZ(c);
  return key;
}

// An expression that is one LAMBDA(...) as a whole, not called: the
// parenthesis after LAMBDA closes at its end (outside double-quoted texts).
bool isWholeLambda(const std::wstring& expression) {
  static constexpr std::wstring_view kOpening = L"lambda(";
  if (expression.size() <= kOpening.size() ||
      foldAtoZ(std::wstring_view(expression).substr(0, kOpening.size())) != kOpening)
    return false;
  std::int32_t depth = 0;
  bool quoted = false;
  // Starts on the opening's own parenthesis, so depth is 1 after the first step. LAMBDA(x, x*2)
  // returns to 0 on its last character and is whole; LAMBDA(x, x*2)(3) returns to 0 earlier and is
  // a call. A doubled quote inside a text flips quoted twice and leaves it set.
  for (std::size_t i = kOpening.size() - 1; i < expression.size(); ++i) {
    const wchar_t c = expression[i];
    if (c == L'"') quoted = !quoted;
    if (quoted) continue;
    if (c == L'(') ++depth;
    if (c == L')' && --depth == 0) return i + 1 == expression.size();
  }
  return false;
}

}  // namespace

CLetObj::CLetObj(Context* context, std::int32_t handle, std::wstring_view text)
    : CFunObj(context, funobjkind::let, text),
      handle(handle),
      scope(std::make_unique<FunctionFrame>(std::wstring(), framekind::let)) {}

CLetObj::~CLetObj() = default;

bool CLetObj::define(FunctionFrame* scopeParent, Symbol* owner) {
  std::vector<std::wstring> pieces;
  if (!splitArguments(pieces)) return false;
  if (pieces.size() < 3 || pieces.size() % 2 == 0) return false;
  // Names and expressions alternate and the result stands last, hence the odd count: a, 2, b, a*3,
  // a+b makes two bindings and leaves a+b for setResult.
  for (std::size_t k = 0; k + 1 < pieces.size(); k += 2)
    if (!addBinding(pieces[k], pieces[k + 1])) return false;
  if (!setResult(pieces.back())) return false;
  // Must be complete before bindScope, which derives the result member's name from it. Handle 7
  // with the first binding rate gives letobj7rate.
  name = L"letobj" + std::to_wstring(handle) + pieces.front();
  if (name.size() > kMaxTextLength) name.resize(kMaxTextLength);
  return bindScope(scopeParent, owner);
}

bool CLetObj::addBinding(const std::wstring& bindingName, const std::wstring& expressionText) {
  auto block = std::make_unique<CodeBlock>();
  block->formulaText = expressionText;
  bindingBlocks.push_back(std::move(block));
  bindingNames.push_back(bindingKey(bindingName));
  lambdaBindings.push_back(isWholeLambda(expressionText));
  return true;
}

bool CLetObj::setResult(const std::wstring& expressionText) {
  if (!resultBlock) resultBlock = std::make_unique<CodeBlock>();
  resultBlock->formulaText = expressionText;
  return true;
}

bool CLetObj::bindScope(FunctionFrame* scopeParent, Symbol* owner) {
  scope->name = name;
  scope->enclosing = scopeParent;
  scope->owner = owner;
  for (const std::wstring& binding : bindingNames)
    if (!scope->addMember(binding, context)) return false;  // a repeated name
  resultSymbol = scope->addMember(name + L"_res", context);
  if (!resultSymbol) return false;
  // Built after the last addMember, since evaluate reads the members to save from this array, at
  // indexes 1 to memberCount.
  return scope->buildMemberArray();
}

bool CLetObj::bindsLambda(const Symbol* member) const {
  for (std::size_t k = 0; k < bindingNames.size(); ++k)
    if (lambdaBindings[k] && scope->findMember(bindingNames[k]) == member) return true;
  return false;
}

// Compares the address of the compiled code, not its content, so two bindings with equal text stay
// distinct.
bool CLetObj::isLambdaBinding(const CodeSegment* code) const {
  for (std::size_t k = 0; k < bindingBlocks.size(); ++k)
    if (lambdaBindings[k] && bindingBlocks[k]->code.get() == code) return true;
  return false;
}

bool CLetObj::compile(CFormulaCompiler& compiler) {
  for (const auto& block : bindingBlocks)
    if (!compileBlock(compiler, *block, *scope, name, false)) return false;
  return resultBlock && compileBlock(compiler, *resultBlock, *scope, name, false);
}

Value* CLetObj::evaluate() {
  Value* scratch = nullptr;
  const std::int32_t slot = context->threadScratch(&scratch);
  CEvaluator* evaluator = context->evaluator.get();
  if (!scratch || !evaluator) {
    context->setError(kErrorInternal, L"no evaluator");
    return nullptr;
  }
  if (context->threadErrorCount() != 0 || !resultBlock) return scratch;

  // A LET evaluated again while it runs (through a LAMBDA that its own
  // expressions call) keeps the values of the evaluation it interrupts.
  FunctionObjectRun run(activeRuns_);
  // Has to happen before the loop below overwrites the members. The result member belongs to the
  // scope too and is saved with them.
  if (run.reentered())
    for (std::int32_t i = 1; i <= scope->memberCount; ++i)
      run.saved.save(slotValue(*scope->memberArray[static_cast<std::size_t>(i)], slot, *context));

  // Storing each value before the next expression runs lets a later binding use an earlier one:
  // with a = 2, the binding b = a*3 stores 6 and the result a+b gives 8. A binding that raises an
  // error ends the run before its member is assigned.
  for (std::size_t k = 0; k < bindingBlocks.size(); ++k) {
    Symbol* member = scope->findMember(bindingNames[k]);
    const Value* bound = evaluator->evaluateCode(*bindingBlocks[k], member, scope.get());
    if (context->threadErrorCount() != 0) return scratch;
    slotValue(*member, slot, *context).assign(*bound);
  }
  const Value* result = evaluator->evaluateCode(*resultBlock, resultSymbol, scope.get());
  Value& resultValue = slotValue(*resultSymbol, slot, *context);
  resultValue.assign(*result);
  scratch->assign(resultValue);
  return scratch;
}

}  // namespace kelvo
