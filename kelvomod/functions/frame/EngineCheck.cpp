#include "kelvomod/functions/frame/EngineCheck.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TextCase.h"

namespace kelvo {
namespace {

// An operation that the selected engine treats specially.
constexpr DiagnosticType kDiagnosticEngineOperation = 15;
constexpr const wchar_t* kSpecialEngine = L"Gurobi Solver";

}  // namespace

void checkEngine(FunctionCall& call, const wchar_t* name) {
  Context* context = call.context;
  // Settings not made yet name no engine.
  if (!context || context->countingMode || !context->engineSettings.made()) return;
  if (equalsFoldedAtoZ(context->engineSettings->engineName, kSpecialEngine))
    context->addDiagnostic(kDiagnosticEngineOperation, name, call.current);
}

}  // namespace kelvo
