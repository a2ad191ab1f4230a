// CONVERT(number, from_unit, to_unit): the arguments checked, the
// conversion left to convertUnits.

#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "kelvomod/functions/engineering/UnitConversion.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

Value* fnCONVERT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(n, args, true, L"CONVERT")) return call.result();
  if (n != 3) return call.error(errorvalue::value);
  // Errors go before the kind tests, so an error given as a unit comes back unchanged and not as
  // #VALUE!.
  if (const Value* e = firstErrorArgument(n, args)) return call.copyOf(*e);
  const Value& number = args[0];
  // A missing number is answered with #N/A, ahead of the #VALUE! for unsuitable kinds.
  if (number.kind == kind::missing) return call.error(errorvalue::na);
  if (number.kind == kind::boolean || !isScalarNumberKind(number.kind))
    return call.error(errorvalue::value);
  if (args[1].kind != kind::text || args[2].kind != kind::text)
    return call.error(errorvalue::value);
  // convertUnits leaves its outcome in the scratch Value, which is returned without a further test
  // here.
  convertUnits(number.number, args[1].text, args[2].text, call.scratch);
  return call.result();
}

}  // namespace kelvo
