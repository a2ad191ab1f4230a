// The entry points of PayloadKernels.h and ElementaryKernels.h. Intervals
// (kind 15) go to their kernels, and the samples of a trial vector are
// read as they are; the kernels of the other payload kinds are
// not built yet: every entry point (and the dependency-set helpers of
// Value) records error 64 (feature not yet supported) for them in the
// operand's context and fails. The opening operation of the argument lists
// keeps its test of the evaluation mode: outside mode 21 it answers false
// without recording anything, as it will.
#include "kelvomod/derivatives/PayloadKernels.h"

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/interval/IntervalKernels.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

bool notBuilt(const Value& operand) {
  if (operand.context) operand.context->setError(kErrorNotYetSupported);
  return false;
}

bool holdsInterval(const Value& v) { return v.kind == kind::interval && v.payload; }

}  // namespace

bool payloadValue(const Value& v, double& /*value*/) { return notBuilt(v); }

bool payloadInterval(const Value& v, double& lo, double& hi) {
  if (!holdsInterval(v)) return notBuilt(v);
  lo = intervalOf(v).lo;
  hi = intervalOf(v).hi;
  return true;
}

bool trialSamples(const Value& v, const double*& samples, std::int32_t& count) {
  if (v.kind != kind::trialVector || !v.payload) return notBuilt(v);
  const auto& vector = static_cast<const VectorValue&>(*v.payload);
  if (!vector.isUsable()) return false;
  samples = vector.data.get() + 1;
  count = vector.count;
  return true;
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

bool setPayloadConstant(Value& v, double x) {
  if (!holdsInterval(v)) return notBuilt(v);
  intervalOf(v).assign(Interval::fromScalar(x));
  return true;
}

bool payloadArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  if (holdsInterval(x) && holdsInterval(y)) return intervalArithmetic(op, x, y, result);
  return notBuilt(x);
}

bool constantPayloadArithmetic(KernelOperation op, double c, const Value& y,
                               bool /*constantForm*/, Value& result) {
  if (holdsInterval(y)) return constantIntervalArithmetic(op, c, y, result);
  return notBuilt(y);
}

bool payloadConstantArithmetic(KernelOperation op, const Value& x, double c,
                               bool /*constantForm*/, Value& result) {
  if (holdsInterval(x)) return intervalConstantArithmetic(op, x, c, result);
  return notBuilt(x);
}

bool payloadNegate(const Value& x, Value& result) {
  if (holdsInterval(x)) return storeInterval(Interval::negate(intervalOf(x)), result);
  return notBuilt(x);
}

bool mixedPayloadArithmetic(KernelOperation /*op*/, const Value& x, const Value& /*y*/,
                            Value& /*result*/) {
  return notBuilt(x);
}

bool Value::unionDependencies(const Value& /*y*/, bool /*count*/) const { return notBuilt(*this); }

bool Value::passDependencies(bool /*count*/) const { return notBuilt(*this); }

bool unionDependenciesOfArgs(std::int32_t count, const Value* args, bool /*countFlag*/) {
  if (count <= 0 || !args || !args[0].context) return false;
  std::int32_t* mode = nullptr;
  args[0].context->threadState(&mode, nullptr);
  return *mode == kind::dependencySet && notBuilt(args[0]);
}

// --- Elementary functions -----------------------------------------------------

bool payloadFunction(ElementaryFunction f, const Value& x, Value& result) {
  if (holdsInterval(x)) return intervalFunction(f, x, result);
  return notBuilt(x);
}

bool payloadExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  const bool xFits = holdsInterval(x) || isScalarNumberKind(x.kind);
  const bool yFits = holdsInterval(y) || isScalarNumberKind(y.kind);
  if (xFits && yFits && (holdsInterval(x) || holdsInterval(y)))
    return intervalExtreme(larger, x, y, result);
  return notBuilt(holdsInterval(x) ? y : x);
}

bool payloadPower(const Value& x, const Value& y, Value& result) {
  if (holdsInterval(x) && holdsInterval(y))
    return storeInterval(Interval::pow(intervalOf(x), intervalOf(y)), result);
  return notBuilt(x);
}

bool constantPayloadPower(double c, const Value& y, Value& result) {
  if (holdsInterval(y)) return storeInterval(Interval::scalarPow(c, intervalOf(y)), result);
  return notBuilt(y);
}

bool payloadPowerConstant(const Value& x, double p, Value& result) {
  if (holdsInterval(x)) return storeInterval(Interval::powScalar(intervalOf(x), p), result);
  return notBuilt(x);
}

bool payloadPowerInteger(const Value& x, std::int32_t n, Value& result) {
  if (holdsInterval(x)) return storeInterval(Interval::powInt(intervalOf(x), n), result);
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

bool intervalRounding(RoundingFunction f, const Value& x, double argument, double mode,
                      Value& result) {
  if (holdsInterval(x)) return intervalRoundingKernel(f, x, argument, mode, result);
  return notBuilt(x);
}

bool mapPayloadElements(const Value& x, double (*/*rule*/)(double, double), double /*argument*/,
                        Value& /*result*/) {
  return notBuilt(x);
}

}  // namespace kelvo
