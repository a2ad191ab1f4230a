// The payload classes of kinds 5 to 23 are not built yet, so no Value of
// those kinds carries a payload. Until they are, every kernel records error
// 64 (feature not yet supported) in its operand's context and fails.
#include "kelvomod/derivatives/ElementaryKernels.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

bool notBuilt(const Value& operand) {
  if (operand.context) operand.context->setError(kErrorNotYetSupported);
  return false;
}

}  // namespace

bool payloadFunction(ElementaryFunction /*f*/, const Value& x, Value& /*result*/) {
  return notBuilt(x);
}

bool payloadPower(const Value& x, const Value& /*y*/, Value& /*result*/) { return notBuilt(x); }

bool constantPayloadPower(double /*c*/, const Value& y, Value& /*result*/) { return notBuilt(y); }

bool payloadPowerConstant(const Value& x, double /*p*/, Value& /*result*/) { return notBuilt(x); }

bool payloadPowerInteger(const Value& x, std::int32_t /*n*/, Value& /*result*/) {
  return notBuilt(x);
}

bool mixedPayloadPower(const Value& x, const Value& /*y*/, Value& /*result*/) {
  return notBuilt(x);
}

bool graphNodeSignPower(const Value& x, const Value& /*p*/, Value& /*result*/) {
  return notBuilt(x);
}

bool affineGeneralisedExp(const Value& x, double /*a*/, double /*b*/, double /*c*/,
                          Value& /*result*/) {
  return notBuilt(x);
}

bool affineLogOdds(const Value& x, Value& /*result*/) { return notBuilt(x); }

bool affineCubic(const Value& x, double /*a*/, double /*b*/, double /*c*/, double /*d*/,
                 Value& /*result*/) {
  return notBuilt(x);
}

bool intervalRounding(RoundingFunction /*f*/, const Value& x, double /*argument*/,
                      double /*mode*/, Value& /*result*/) {
  return notBuilt(x);
}

bool mapPayloadElements(const Value& x, double (*/*rule*/)(double, double), double /*argument*/,
                        Value& /*result*/) {
  return notBuilt(x);
}

}  // namespace kelvo
