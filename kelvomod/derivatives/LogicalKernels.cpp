/*
 * Sends logical operators to the dimensioned-array or trial-vector kernels; the operator code is
 * checked before the operand kinds decide.
 */
#include "kelvomod/derivatives/LogicalKernels.h"

#include "kelvomod/derivatives/DimArrayKernels.h"
#include "kelvomod/derivatives/VectorKernels.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// A range test suffices because the three codes run consecutively, 25 to 27.
bool isLogicalCode(OperatorCode code) {
  return code >= operatorcode::logicalAnd && code <= operatorcode::logicalXor;
}

}  // namespace

bool elementLogical(OperatorCode code, const Value& x, const Value& y, Value& result) {
  if (!isLogicalCode(code)) {
    if (x.context) x.context->setError(kErrorInvalidOperation);
    return false;
  }
  if (x.kind == kind::dimArray || y.kind == kind::dimArray)
    return dimArrayLogical(code, x, y, result);
  return vectorLogical(code, x, y, result);
}

bool elementLogicalNot(const Value& x, Value& result) {
  // NaN == 0 is false, so a NaN element counts as true and its negation is 0.
  const auto isZero = [](double e, double) { return e == 0 ? 1.0 : 0.0; };
  if (x.kind == kind::dimArray) return mapDimArrayElements(x, isZero, 0, result);
  return mapVectorElements(x, isZero, 0, result);
}

}  // namespace kelvo
