// The context does not yet hold a workbook link, a reference namer, a
// formula table or a dimension set: the texts therefore find no converter,
// no alternate-evaluation flag is set, and the cancellation gate, which
// must read the formula table, records error 64 (feature not yet supported)
// and stays closed.
#include "kelvomod/runtime/OperatorServices.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

TextConverter convertTextOperand(const Value& operand, Value& out, const Symbol* /*current*/) {
  out.clear();
  out.setContext(operand.context);
  return TextConverter::none;
}

bool textsCountAsZero(Context& /*context*/, const Symbol* /*current*/) { return false; }

bool sheetFlagSet(Context& /*context*/, const Symbol* /*current*/) { return false; }

bool cancellationGateOpen(Context& context) {
  context.setError(kErrorNotYetSupported);
  return false;
}

}  // namespace kelvo
