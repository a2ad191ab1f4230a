/*
 * Validates a range built at run time and fetches its value through a Symbol; callers run
 * isUsableRange first, as materialiseReference does not check the bounds.
 */
#include "kelvomod/functions/lookup/ReferenceMaterialisation.h"

#include "kelvomod/functions/frame/EvaluatorCalls.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

bool isUsableRange(const CellLocation& range) {
  return range.sheet != 0 && range.row > 0 && range.column > 0 && range.lastRow >= range.row &&
         range.lastColumn >= range.column;
}

void materialiseReference(FunctionCall& call, const CellLocation& range, CellLocation* out) {
  bool ready = false;
  bool alreadyDependency = false;
  Symbol* symbol = referenceSymbol(call, range, ready, alreadyDependency);
  // Set before the branches, so that each early return leaves #DYN! as the result.
  call.error(errorvalue::dyn);
  if (!symbol) {
    call.recordErrorAtSymbol(kErrorTypeMismatch);
    return;
  }
  if (!ready) {
    if (!compileReferenceSymbol(call, *symbol)) call.recordErrorAtSymbol(kErrorTypeMismatch);
    return;
  }
  // A ready Symbol that was not yet a dependency still gives #DYN!; its value is taken in a later
  // evaluation.
  if (!alreadyDependency) return;
  call.copyOf(symbol->value);
  if (out && symbol->value.location) out->assign(*symbol->value.location);
}

}  // namespace kelvo
