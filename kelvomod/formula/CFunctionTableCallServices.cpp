// The results of calls that no built-in implementation serves: calls of
// user-defined names, and calls of worksheet and FEEL functions without an
// implementation.
#include "kelvomod/decision/DecisionObjectCalls.h"
#include "kelvomod/decision/feel/FeelExpressionFunction.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/FunctionObjectCalls.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"

#include <string>
#include <vector>

namespace kelvo {
namespace {

// The longest detail text of error 255.
constexpr std::size_t kUnsupportedFeelDetailLimit = 255;

// The detail of error 39: the name of a function that is recognised but has
// no implementation, for the codes that name it.
const wchar_t* unsupportedFunctionName(BuiltinCode code) {
  switch (code) {
    case 556:
      return L"STOCKHISTORY";
    case 817:
      return L"GETPIVOTDATA";
    case 825:
      return L"FIELDVALUE";
    case 826:
      return L"RTD";
    case 844:
      return L"PIVOTBY";
    case 1034:
      return L"REGEXEXTRACT";
    case 1035:
      return L"REGEXREPLACE";
    case 1036:
      return L"REGEXTEST";
    default:
      return nullptr;
  }
}

// The #N/A result of a failed call, in the thread's scratch Value and in
// buffer.
Value* notAvailable(Value* scratch, Value* buffer) {
  if (scratch) scratch->setError(errorvalue::na);
  buffer->setError(errorvalue::na);
  return buffer;
}

}  // namespace

Value* CFunctionTable::unsupportedFunction(Value* buffer, BuiltinCode code) {
  Value* scratch = nullptr;
  Symbol* current = nullptr;
  context->threadScratch(&scratch, &current);
  context->setErrorForSymbol(kErrorUnsupportedFunction, unsupportedFunctionName(code), current);
  return notAvailable(scratch, buffer);
}

Value* CFunctionTable::unsupportedFeelFunction(Value* buffer) {
  Value* scratch = nullptr;
  Symbol* current = nullptr;
  context->threadScratch(&scratch, &current);
  std::wstring detail = L"in formula '" + (current ? current->name.str() : std::wstring()) + L"'";
  if (detail.size() > kUnsupportedFeelDetailLimit) detail.resize(kUnsupportedFeelDetailLimit);
  context->setErrorForSymbol(kErrorUnsupportedFeelFunction, detail.c_str(), current);
  return notAvailable(scratch, buffer);
}

Value* CFunctionTable::callUserFunction(BuiltinCode code, std::int32_t count, Value* args) {
  Value* scratch = nullptr;
  Symbol* current = nullptr;
  context->threadScratch(&scratch, &current);
  if (!scratch) {  // no evaluator has set the context up
    context->setError(kErrorInternal, L"no scratch result");
    return nullptr;
  }
  const UserFunctionEntry* entry = userEntry(code);
  if (entry && entry->decisionTable) {
    if (count > 2 && args[1].kind <= kind::number)
      return evaluateDecisionTable(*entry->decisionTable, &args[0], args[1].number != 0, count - 2,
                                   args + 2, *context);
    context->setErrorForSymbol(kErrorDecisionTableArguments, nullptr, current);
    scratch->setError(errorvalue::value);
    return scratch;
  }
  if (entry && entry->feelFunction) return entry->feelFunction->evaluate();
  if (entry && entry->boxFunction)
    return evaluateBoxFunction(*entry->boxFunction, count, args, *context);
  if (entry && entry->functionObject)
    return evaluateLambda(*entry->functionObject, count, args, *context);
  if (entry && entry->boxIterator) return evaluateBoxIterator(*entry->boxIterator, *context);

  if (!context->modelTextMode) {
    if (analysisUnknownFunction(count, args, *context)) return scratch;
    if (context->workbook) {
      // In a workbook, as in a spreadsheet, a function that nothing serves
      // is the #NAME? error value of its call, which IFERROR sees.
      if (entry && entry->unresolved) {
        scratch->setError(errorvalue::name);
        return scratch;
      }
      std::vector<Value*> arguments;
      for (std::int32_t i = 0; i < count; ++i) arguments.push_back(&args[i]);
      if (context->workbook->callHostFunction(code, count, false, arguments.data(), *scratch))
        return scratch;
    }
  }
  context->setErrorForSymbol(kErrorUnknownFunctionName, entry ? entry->name.c_str() : nullptr,
                             current);
  scratch->setError(errorvalue::na);
  return scratch;
}

}  // namespace kelvo
