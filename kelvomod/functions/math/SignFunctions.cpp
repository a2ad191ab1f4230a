/*
 * Evaluates sign, magnitude and ready-made curve functions on Values of many kinds. A function
 * first tries a dedicated kernel where one exists for the argument kinds, and otherwise composes
 * the result from operators and from ABS, SIGN, EXP, LN and POWER. Those steps normally answer in
 * the thread's shared scratch Value, so a partial result that is needed again is held in an
 * Intermediate before the next step runs. The last step is copied into the call's own result.
 */
#include "kelvomod/functions/math/SignFunctions.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/frame/ScalarResult.h"
#include "kelvomod/functions/frame/UnaryFunction.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// ABS keeps an integer an integer; an empty or boolean argument gives a
// number.
const UnaryFunction kAbs{
    L"ABS", ElementaryFunction::abs,
    [](const Value& x, Value& r) { setScalarOfKind(r, x.kind, std::fabs(x.number)); },
    Dependence::nonSmooth};

// SIGN gives an integer: -1, 1, or 0 (also for NaN).
const UnaryFunction kSign{L"SIGN", ElementaryFunction::sign,
                          [](const Value& x, Value& r) {
                            const double v = x.number;
                            // A NaN fails both comparisons, which is how it ends at 0.
                            r.setInteger(v < 0 ? -1 : v > 0 ? 1 : 0);
                          },
                          Dependence::nonSmoothCounted};

// Guards the affine kernels, which take their parameters as bare doubles read from number.
bool allScalar(std::initializer_list<const Value*> values) {
  for (const Value* v : values)
    if (!isScalarNumberKind(v->kind)) return false;
  return true;
}

}  // namespace

Value* fnABS(Value* /*result*/, Value* a0) { return applyUnary(kAbs, *a0); }

Value* fnSIGN(Value* /*result*/, Value* a0) { return applyUnary(kSign, *a0); }

Value* fnSIGNPOWER(Value* /*result*/, Value* a0, Value* a1) {
  const Value& x = *a0;
  const Value& p = *a1;
  FunctionCall call(x);
  if (x.kind == kind::error) return call.copyOf(x);
  if (p.kind == kind::error) return call.copyOf(p);
  // The analysis and dependency kinds are answered before the exponent is compared with 1, so the
  // structure of a model can be collected without judging the exponent's value.
  if (x.isAnalysisForm() || p.isAnalysisForm())
    return call.produced(x.analysisBinary(p, true, L"SIGNPOWER"));
  if (x.kind == kind::dimensionList || p.kind == kind::dimensionList)
    return call.produced(x.mergeDependencies(p));
  if (x.kind == kind::dependencySet || p.kind == kind::dependencySet)
    return call.produced(x.unionDependencies(p, true));
  const bool xNode = x.kind == kind::graphNode;
  const bool pNode = p.kind == kind::graphNode;
  // A node paired with a node or a scalar becomes a single kernel call and skips the comparison
  // below. A node paired with another kind goes on to that comparison.
  if ((xNode && (pNode || isScalarNumberKind(p.kind))) || (pNode && isScalarNumberKind(x.kind)))
    return call.produced(graphNodeSignPower(x, p, call.scratch));
  // Exponents below 1, and kinds the comparison never accepts (trial
  // vectors, dimensioned arrays, texts, arrays), are refused.
  if (!p.compareWithNumber(1, relation::greaterEqual)) return call.error(errorvalue::value);
  // For x = -2 and p = 3 the steps give sign -1, magnitude 2, power 8 and result -8. Taking the
  // magnitude first keeps a negative base away from POWER, where a fractional exponent would give
  // no real number.
  Intermediate sign(call.context, *fnSIGN(nullptr, a0));
  Intermediate magnitude(call.context, *fnABS(nullptr, a0));
  Intermediate power(call.context, *fnPOWER(nullptr, &magnitude, a1));
  return call.copyOf(multiply(sign, power));
}

Value* fnGEXP(Value* /*result*/, Value* a0, Value* a1, Value* a2, Value* a3) {
  FunctionCall call(*a0);
  if (a0->kind == kind::affineForm && allScalar({a1, a2, a3}))
    return call.produced(
        affineGeneralisedExp(*a0, a1->number, a2->number, a3->number, call.scratch));
  // With x = 0, a = 2, b = 1 and c = 3 the steps give 0, 1, 2 and finally 6.
  Intermediate product(call.context, multiply(*a1, *a0));
  Intermediate exponential(call.context, *fnEXP(nullptr, &product));
  Intermediate shifted(call.context, add(exponential, *a2));
  return call.copyOf(multiply(shifted, *a3));
}

Value* fnLX(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  if (a0->kind == kind::affineForm) return call.produced(affineLogOdds(*a0, call.scratch));
  // For x = 0.75 the complement is 0.25 and the odds are 3, so the result is ln 3. For x = 2 the
  // odds are -2, which lies in the range that the domain of LN excludes.
  Intermediate complement(call.context, subtract(1.0, *a0));
  Intermediate odds(call.context, divide(*a0, complement));
  return call.copyOf(*fnLN(nullptr, &odds));
}

Value* fnLOGISTIC(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  if (a0->kind == kind::graphNode)
    return call.produced(payloadFunction(ElementaryFunction::logistic, *a0, call.scratch));
  Intermediate exponential(call.context, *fnEXP(nullptr, a0));
  Intermediate denominator(call.context, add(exponential, 1.0));
  return call.copyOf(divide(1.0, denominator));
}

Value* fnPOLY3(Value* /*result*/, Value* a0, Value* a1, Value* a2, Value* a3, Value* a4) {
  const Value& x = *a0;
  FunctionCall call(x);
  if (x.kind == kind::affineForm && allScalar({a1, a2, a3, a4}))
    return call.produced(
        affineCubic(x, a1->number, a2->number, a3->number, a4->number, call.scratch));
  // Horner's rule from the cubic coefficient down: ((d x + c) x + b) x + a.
  Intermediate sum(call.context, *a4);
  // The constant term a1 comes last. With x = 2 and coefficients 1, 2, 3, 4 the sum runs 4, 11,
  // 24, 49.
  for (const Value* coefficient : {a3, a2, a1}) {
    Intermediate product(call.context, multiply(sum, x));
    sum.assign(add(product, *coefficient));
  }
  return call.copyOf(sum);
}

}  // namespace kelvo
