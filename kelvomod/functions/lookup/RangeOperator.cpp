// The reference functions that combine ranges are not built yet: until they
// are, the operator records that it is not supported and gives #N/A.
#include "kelvomod/functions/lookup/RangeOperator.h"

#include "kelvomod/runtime/Context.h"

namespace kelvo {

Value* rangeOperator(Value* result, Value* /*left*/, Value* /*right*/, Context* context,
                     CellLocation* /*location*/) {
  if (context) context->setError(kErrorNotYetSupported, L"range operator");
  result->setError(errorvalue::na);
  return result;
}

}  // namespace kelvo
