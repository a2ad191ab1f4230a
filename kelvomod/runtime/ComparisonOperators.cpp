#include "kelvomod/runtime/ComparisonOperators.h"

#include "kelvomod/runtime/OperatorFrame.h"
#include "kelvomod/runtime/OperatorServices.h"
#include "kelvomod/runtime/TextCase.h"

namespace kelvo {
namespace {

using operators::Frame;

// The constants of one comparison operator.
struct Comparison {
  const wchar_t* name;       // names the operation for the analysis layer
  RelationCode relation;     // for the comparisons of numbers
  OperatorCode elementwise;  // for trial vectors and dimensioned arrays
  bool count;                // = and <> are counted in the formula table
};

constexpr Comparison kEqual{L"Operator =", relation::equal, operatorcode::equal, true};
constexpr Comparison kNotEqual{L"Operator <>", relation::notEqual, operatorcode::notEqual, true};
constexpr Comparison kLess{L"Operator <", relation::less, operatorcode::less, false};
constexpr Comparison kLessEqual{L"Operator <=", relation::lessEqual, operatorcode::lessEqual,
                                false};
constexpr Comparison kGreater{L"Operator >", relation::greater, operatorcode::greater, false};
constexpr Comparison kGreaterEqual{L"Operator >=", relation::greaterEqual,
                                   operatorcode::greaterEqual, false};

// Whether the relation holds between two sides ordered by the sign of left
// minus right.
bool holdsForOrder(int sign, RelationCode relation) { return relationHolds(sign, 0, relation); }

bool permitsDerivativeKinds(const Value& v) {
  return !operators::isDerivativeKind(v.kind) || (v.context && v.context->compareAnalysisKinds);
}

// A text against a value of kind 17 or below.
bool textAgainstNumberLike(const Comparison& op, const Value& x, const Value& y, Frame& f) {
  const bool textLeft = x.kind == kind::text;
  const Value& text = textLeft ? x : y;
  const Value& other = textLeft ? y : x;
  if (text.text.empty() && other.kind == kind::empty) return holdsForOrder(0, op.relation);
  if (f.context && textsCountAsZero(*f.context, f.current)) {
    // The text counts as 0; with the text on the left the relation turns.
    return other.compareWithNumber(0, textLeft ? mirroredRelation(op.relation) : op.relation);
  }
  // Every number-like value sorts below every text.
  return holdsForOrder(textLeft ? 1 : -1, op.relation);
}

const Value& compare(const Comparison& op, const Value& x, const Value& y) {
  Frame f(x);
  if (x.kind == kind::error) return f.copyOf(x);
  if (y.kind == kind::error) return f.copyOf(y);
  if (x.isAnalysisForm() || y.isAnalysisForm())
    return f.produced(x.analysisComparison(y, op.count, op.name));
  if (x.kind == kind::dimensionList || y.kind == kind::dimensionList)
    return f.produced(x.mergeDependencies(y));
  if (x.kind == kind::dependencySet || y.kind == kind::dependencySet)
    return f.produced(x.unionDependencies(y, op.count));
  if (!permitsDerivativeKinds(x) || !permitsDerivativeKinds(y)) {
    if (f.context) f.context->setErrorForSymbol(kErrorNonSmooth, nullptr, f.current);
    return f.error(errorvalue::value);
  }
  // Element-wise comparisons; a pair they do not take (an array holding
  // such elements, for one) gives #VALUE!.
  if (x.hasKind(kind::dimArray) || y.hasKind(kind::dimArray))
    return f.produced(x.compareDimArrays(y, op.elementwise));
  if (x.hasKind(kind::trialVector) || y.hasKind(kind::trialVector))
    return f.produced(x.compareVectors(y, op.elementwise));
  if (x.kind <= kind::hessian && y.kind <= kind::hessian)
    return f.boolean(x.compareNumbers(y, op.relation));
  if (x.kind == kind::text && y.kind == kind::text)
    return f.boolean(holdsForOrder(compareFoldedAtoZ(x.text, y.text), op.relation));
  if ((x.kind == kind::text && y.kind <= kind::affineForm) ||
      (y.kind == kind::text && x.kind <= kind::affineForm))
    return f.boolean(textAgainstNumberLike(op, x, y, f));
  return f.error(errorvalue::value);
}

}  // namespace

const Value& compareEqual(const Value& x, const Value& y) { return compare(kEqual, x, y); }
const Value& compareNotEqual(const Value& x, const Value& y) { return compare(kNotEqual, x, y); }
const Value& compareLess(const Value& x, const Value& y) { return compare(kLess, x, y); }
const Value& compareLessEqual(const Value& x, const Value& y) { return compare(kLessEqual, x, y); }
const Value& compareGreater(const Value& x, const Value& y) { return compare(kGreater, x, y); }
const Value& compareGreaterEqual(const Value& x, const Value& y) {
  return compare(kGreaterEqual, x, y);
}

}  // namespace kelvo
