#include "kelvomod/functions/lookup/ReferenceMaterialisation.h"

#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

bool isUsableRange(const CellLocation& range) {
  return range.sheet != 0 && range.row > 0 && range.column > 0 && range.lastRow >= range.row &&
         range.lastColumn >= range.column;
}

void materialiseReference(FunctionCall& call, const CellLocation& range, CellLocation* out) {
  Context* context = call.context;
  CFormulaCompiler* compiler = context ? context->formulaCompiler.get() : nullptr;
  bool ready = false;
  bool alreadyDependency = false;
  Symbol* symbol =
      compiler ? compiler->symbolForLocation(range, call.current, ready, alreadyDependency) : nullptr;
  call.error(errorvalue::dyn);
  if (!symbol) {
    call.recordErrorAtSymbol(kErrorTypeMismatch);
    return;
  }
  if (!ready) {
    if (!compiler->compileStatementFormula(symbol, !context->allowCircular))
      call.recordErrorAtSymbol(kErrorTypeMismatch);
    return;
  }
  if (!alreadyDependency) return;
  call.copyOf(symbol->value);
  if (out && symbol->value.location) out->assign(*symbol->value.location);
}

}  // namespace kelvo
