// Comparisons of Values with each other and with numbers under relation
// codes, and the element-wise comparisons of trial vectors and dimensioned
// arrays under operator codes.
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// The detail that names the comparison in an unknown-relation error.
constexpr const wchar_t* kCompareDetail = L"_varcmp";

bool isKnownRelation(RelationCode code) {
  return code >= relation::equal && code <= relation::contains;
}

void recordErrorIn(const Value& v, ErrorCode code, const wchar_t* detail = nullptr) {
  if (v.context) v.context->setError(code, detail);
}

// Whether the interval [lo, hi] stands in the relation to x: for every point
// of it (everyPoint) or for some point of it.
bool intervalHolds(double lo, double hi, double x, RelationCode code, bool everyPoint) {
  const double lowSide = everyPoint ? hi : lo;   // decides < and <=
  const double highSide = everyPoint ? lo : hi;  // decides > and >=
  switch (code) {
    case relation::equal:
      return lo == x && hi == x;
    case relation::notEqual:
      return !(lo == x && hi == x);
    case relation::less:
      return lowSide < x;
    case relation::lessEqual:
      return lowSide <= x;
    case relation::greater:
      return highSide > x;
    case relation::greaterEqual:
      return highSide >= x;
    default:
      return lo <= x && x <= hi;
  }
}

// The number a Value of kinds 0 to 4 or 7 to 10 compares by.
bool comparedNumber(const Value& v, double& x) {
  if (isScalarNumberKind(v.kind)) {
    x = v.number;
    return true;
  }
  return payloadValue(v, x);
}

// Records error 42 and makes the scratch Value the boolean false: the answer
// of the element-wise comparisons to booleans and unknown codes.
bool refuseElementwise(const Value& x, Value& scratch) {
  recordErrorIn(x, kErrorVectorEvaluation);
  scratch.setBoolean(0);
  return true;
}

}  // namespace

bool Value::compareNumbers(const Value& other, RelationCode code) const {
  if (kind > kind::hessian || other.kind > kind::hessian) return false;
  if (kind == kind::trialVector || kind == kind::dimArray || other.kind == kind::trialVector ||
      other.kind == kind::dimArray)
    return false;
  // Booleans order above every number; empty and missing values compare
  // with them numerically.
  if (kind == kind::boolean && other.kind > kind::boolean)
    return code == relation::notEqual || code == relation::greater ||
           code == relation::greaterEqual;
  if (other.kind == kind::boolean && kind > kind::boolean)
    return code == relation::notEqual || code == relation::less || code == relation::lessEqual;
  double a = 0, b = 0;
  if (!comparedNumber(*this, a) || !comparedNumber(other, b)) return false;
  if (!isKnownRelation(code)) {
    recordErrorIn(*this, kErrorInvalidOperation, kCompareDetail);
    return false;
  }
  return relationHolds(a, b, code);
}

bool Value::compareWithNumber(double x, RelationCode code) const {
  if (kind == kind::trialVector || kind == kind::dimArray || kind >= kind::dimensionList)
    return false;
  double lo = 0, hi = 0;
  const bool isInterval = kind >= kind::intervalGradient;
  const bool found = isInterval ? payloadInterval(*this, lo, hi) : comparedNumber(*this, lo);
  if (!found) return false;
  if (!isKnownRelation(code)) {
    recordErrorIn(*this, kErrorInvalidOperation, kCompareDetail);
    return false;
  }
  if (!isInterval) return relationHolds(lo, x, code);
  return intervalHolds(lo, hi, x, code, kind != kind::affineForm);
}

bool Value::testSamples(double x, RelationCode code) const {
  if (kind != kind::trialVector) return false;
  const double* samples = nullptr;
  std::int32_t count = 0;
  if (!trialSamples(*this, samples, count) || count <= 0) return false;
  if (code < relation::equal || code > relation::greaterEqual) {
    recordErrorIn(*this, kErrorVectorEvaluation);
    return false;
  }
  for (std::int32_t i = 0; i < count; ++i)
    if (relationHolds(samples[i], x, code)) return true;
  return false;
}

bool Value::compareVectors(const Value& other, OperatorCode code) const {
  Value& scratch = scratchResult(*this);
  if (kind == kind::boolean || other.kind == kind::boolean)
    return refuseElementwise(*this, scratch);
  const bool left = kind == kind::trialVector;
  const bool right = other.kind == kind::trialVector;
  const bool pairs = (left && (right || isScalarNumberKind(other.kind))) ||
                     (right && isScalarNumberKind(kind));
  if (!pairs) return false;
  if (!isComparisonOperator(code)) return refuseElementwise(*this, scratch);
  if (left && right) return compareTrialVectors(*this, other, code, scratch);
  if (left) return compareTrialVectorWithNumber(*this, other.number, code, scratch);
  return compareTrialVectorWithNumber(other, number, mirroredOperator(code), scratch);
}

bool Value::compareDimArrays(const Value& other, OperatorCode code) const {
  Value& scratch = scratchResult(*this);
  if (kind == kind::boolean || other.kind == kind::boolean)
    return refuseElementwise(*this, scratch);
  auto arrayLike = [](ValueKind k) { return k == kind::dimArray || k == kind::trialVector; };
  const bool left = kind == kind::dimArray;
  const bool right = other.kind == kind::dimArray;
  const bool payloads = (left && arrayLike(other.kind)) || (right && arrayLike(kind));
  const bool leftScalar = right && isScalarNumberKind(kind);
  const bool rightScalar = left && isScalarNumberKind(other.kind);
  if (!payloads && !leftScalar && !rightScalar) return false;
  if (!isComparisonOperator(code)) return refuseElementwise(*this, scratch);
  if (payloads) return compareDimArrayPayloads(*this, other, code, scratch);
  if (rightScalar) return compareDimArrayWithNumber(*this, other.number, code, scratch);
  return compareDimArrayWithNumber(other, number, mirroredOperator(code), scratch);
}

}  // namespace kelvo
