/*
 * Splits a LAMBDA's argument text into parameters and a body, and runs the body for each call.
 * define sets the name first, because both the recursion test and the result member's name depend
 * on it. The recursive flag found there selects how compile builds the body and which evaluator
 * entry evalIfObject uses, so it must not change between the two. A call passes its arguments
 * through the parameter members in the calling thread's slot and brings its result back through
 * the result member.
 */
#include "kelvomod/formula/CLmdObj.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/FormulaCharClass.h"
#include "kelvomod/formula/FunctionObjectRun.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/TextCase.h"

namespace kelvo {
namespace {

// Characters that continue a name in the recursion test: the name and digit
// characters of spreadsheet formulas.
bool continuesName(wchar_t c) {
  const FormulaCharClass cls = charClass(c, 16.0, false, false);
  return cls == FormulaCharClass::NameChar || cls == FormulaCharClass::Digit;
}

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

// Structure-analysis modes answer for the call without running the body;
// true when one of them did.
bool analysisAnswered(const CLmdObj& lambda, std::int32_t count, const Value* args) {
  // The order matters: a recursive LAMBDA is first offered to the analysis that takes its name,
  // and the union of dependencies is tried only when the collecting call has not answered.
  if (lambda.recursive && analysisOverArguments(count, args, false, lambda.name.c_str()))
    return true;
  return collectArgumentDependencies(count, args) || unionDependenciesOfArgs(count, args, false);
}

}  // namespace

bool callsName(std::wstring_view text, std::wstring_view name) {
  if (name.empty()) return false;
  std::size_t i = 0;
  while (i < text.size()) {
    const wchar_t c = text[i];
    if (c == L'"') {  // quoted text, in which a doubled quote stands for one
      for (++i; i < text.size(); ++i) {
        if (text[i] != L'"') continue;
        if (i + 1 < text.size() && text[i + 1] == L'"')
          ++i;
        else
          break;
      }
      // Steps past the closing quote. After an unclosed quote i lies beyond the end, and the outer
      // loop stops without a match.
      ++i;
      continue;
    }
    if (!continuesName(c)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && continuesName(text[i])) ++i;
    // The blanks are passed with a separate index, so the scan resumes right after the name. For
    // the name fact, "n*FACT (n-1)" matches, while "myfact(n)" is read as the one longer name
    // myfact and does not.
    std::size_t next = i;
    while (next < text.size() && isBlank(text[next])) ++next;
    if (next < text.size() && text[next] == L'(' &&
        equalsFoldedAtoZ(text.substr(start, i - start), name))
      return true;
  }
  return false;
}

CLmdObj::CLmdObj(Context* context, std::int32_t handle, std::wstring_view text,
                 bool inlineDefinition)
    : CFunObj(context, funobjkind::lambda, text),
      handle(handle),
      scope(std::make_unique<FunctionFrame>(std::wstring(), framekind::lambda)),
      inlineDefinition(inlineDefinition) {}

CLmdObj::~CLmdObj() = default;

bool CLmdObj::define(const std::wstring& lambdaName, FunctionFrame* scopeParent, Symbol* owner) {
  name = lambdaName;
  std::vector<std::wstring> pieces;
  if (!splitArguments(pieces) || pieces.empty()) return false;
  parameters.clear();
  // The last piece is the body and is left out: x, y, x+y gives two parameters, and a single piece
  // gives a LAMBDA without any. Names are cut at kMaxNameLength, so two that differ only beyond it
  // become the same parameter.
  for (std::size_t k = 0; k + 1 < pieces.size(); ++k)
    parameters.push_back(foldAtoZ(std::wstring_view(pieces[k]).substr(0, kMaxNameLength)));
  if (!body) body = std::make_unique<CodeBlock>();
  body->formulaText = pieces.back();
  recursive = name.size() <= kMaxNameLength && callsName(pieces.back(), name);
  return bindScope(scopeParent, owner);
}

bool CLmdObj::bindScope(FunctionFrame* scopeParent, Symbol* owner) {
  scope->name = name;
  scope->enclosing = scopeParent;
  scope->owner = owner;
  // A repeated parameter is no failure here, unlike a repeated LET name: it keeps its one member,
  // and parameterMembers lists that member once per position.
  for (const std::wstring& parameter : parameters) scope->addMember(parameter, context);
  resultSymbol = scope->addMember(name + L"_res", context);
  // The name may already be in the scope, for instance through a parameter spelt like it; the
  // result then shares that member.
  if (!resultSymbol) resultSymbol = scope->findMember(name + L"_res");
  return scope->buildMemberArray();
}

bool CLmdObj::compile(CFormulaCompiler& compiler) {
  return body && compileBlock(compiler, *body, *scope, name, recursive);
}

std::vector<Symbol*> CLmdObj::parameterMembers() const {
  std::vector<Symbol*> members;
  for (const std::wstring& parameter : parameters) members.push_back(scope->findMember(parameter));
  return members;
}

Value* CLmdObj::evalIfObject(std::int32_t count, Value* args) {
  Value* scratch = nullptr;
  Symbol* current = nullptr;
  const std::int32_t slot = context->threadScratch(&scratch, &current);
  CEvaluator* evaluator = context->evaluator.get();
  if (!scratch || !evaluator) {
    context->setError(kErrorInternal, L"no evaluator");
    return nullptr;
  }
  if (context->threadErrorCount() != 0 || !body) return scratch;
  // Checked before the arguments are stored, because the loop that stores them uses one index for
  // both args and members.
  if (count != static_cast<std::int32_t>(parameters.size())) {
    context->setErrorForSymbol(kErrorLambdaArgumentCount, name.c_str(), current);
    scratch->setError(errorvalue::na);
    return scratch;
  }
  // Stands before the error test, so that an analysis still covers a call whose arguments hold
  // error values.
  if (analysisAnswered(*this, count, args)) return scratch;
  // The first error in argument order decides the result, whatever errors follow it.
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) {
      scratch->setError(errorValueFromNumber(args[i].number));
      return scratch;
    }
  if (recursive)
    for (std::int32_t i = 0; i < count; ++i)
      if (args[i].kind == kind::trialVector) {
        context->setErrorForSymbol(kErrorVectorEvaluation, nullptr, current);
        scratch->setError(errorvalue::value);
        return scratch;
      }

  // A call that starts while the same LAMBDA runs (through the calls of its
  // body) keeps the interrupted call's parameters and result.
  FunctionObjectRun run(activeRuns_);
  const std::vector<Symbol*> members = parameterMembers();
  // Saving must come before the arguments are stored, or the interrupted call's values would
  // already be overwritten.
  if (run.reentered()) {
    for (Symbol* member : members) run.saved.save(slotValue(*member, slot, *context));
    run.saved.save(slotValue(*resultSymbol, slot, *context));
  }
  // Stored in order, so for a repeated parameter the last argument wins: LAMBDA(x, x, x+1)(1, 2)
  // runs its body with x = 2 and gives 3.
  for (std::int32_t i = 0; i < count; ++i)
    slotValue(*members[static_cast<std::size_t>(i)], slot, *context).assign(args[i]);

  const Value* result = recursive
                            ? evaluator->evaluateRecursiveCode(*body, resultSymbol, scope.get())
                            : evaluator->evaluateCode(*body, resultSymbol, scope.get());
  Value& resultValue = slotValue(*resultSymbol, slot, *context);
  resultValue.assign(*result);
  scratch->assign(resultValue);
  return scratch;
}

}  // namespace kelvo
