// The payload classes of kinds 5 to 23 are not built yet, so no Value of
// those kinds carries a payload. Until they are, every entry point records
// error 64 (feature not yet supported) in the operand's context and fails.
#include "kelvomod/derivatives/PayloadKernels.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

bool notBuilt(const Value& operand) {
  if (operand.context) operand.context->setError(kErrorNotYetSupported);
  return false;
}

}  // namespace

bool payloadValue(const Value& v, double& /*value*/) { return notBuilt(v); }

bool payloadInterval(const Value& v, double& /*lo*/, double& /*hi*/) { return notBuilt(v); }

bool trialSamples(const Value& v, const double*& /*samples*/, std::int32_t& /*count*/) {
  return notBuilt(v);
}

bool compareTrialVectors(const Value& x, const Value& /*y*/, OperatorCode /*code*/,
                         Value& /*result*/) {
  return notBuilt(x);
}

bool compareTrialVectorWithNumber(const Value& x, double /*c*/, OperatorCode /*code*/,
                                  Value& /*result*/) {
  return notBuilt(x);
}

bool compareDimArrayPayloads(const Value& x, const Value& /*y*/, OperatorCode /*code*/,
                             Value& /*result*/) {
  return notBuilt(x);
}

bool compareDimArrayWithNumber(const Value& x, double /*c*/, OperatorCode /*code*/,
                               Value& /*result*/) {
  return notBuilt(x);
}

bool setPayloadConstant(Value& v, double /*x*/) { return notBuilt(v); }

}  // namespace kelvo
