/*
 * Picks the larger or smaller of two Values. Both entry points hand an Extreme to extremeOfValues,
 * which tries the kinds in a fixed order: errors, analysis forms, dimension lists, dependency
 * sets, kinds refused as non-smooth, scalars, payload kinds and last texts. Each step counts on
 * the earlier ones having returned, so the order is part of the behaviour. Scalars and texts end
 * in scalarExtreme, the payload kinds in payloadExtreme, and a pair that no step takes gives
 * #VALUE!.
 */
#include "kelvomod/functions/statistics/ExtremeOfValues.h"

#include <cmath>
#include <limits>

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/Extreme.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

// Minus infinity for the maximum, plus infinity for the minimum. A reduction that meets no number
// is left with that infinity, which is not a finite result.
double Extreme::start() const {
  return maximum ? -std::numeric_limits<double>::infinity()
                 : std::numeric_limits<double>::infinity();
}

namespace {

// Null as soon as one link of the chain from context to workbook to model is absent, so callers
// test the result.
CWorkbookModel* workbookModelOf(const FunctionCall& call) {
  return call.context && call.context->workbook ? call.context->workbook->primaryModel : nullptr;
}

const CellLocation* currentCell(const FunctionCall& call) {
  return call.current ? call.current->value.location.get() : nullptr;
}

// The number of a text typed into the formula, converted in the automatic
// way: by the workbook model, then (when namerAfterModel is set, or there
// is no model) by the reference namer.
bool textNumber(const FunctionCall& call, const Value& text, bool namerAfterModel, double& x) {
  // The conversion writes to a local Value, so x changes only on success.
  Value out(call.context);
  CWorkbookModel* model = workbookModelOf(call);
  bool converted = model && model->textToValue(texttype::any, text.text, out, currentCell(call));
  if (!converted && (namerAfterModel || !model) && call.context && call.context->referenceNamer)
    converted = call.context->referenceNamer->textToValue(texttype::any, text.text, out,
                                                          currentCell(call));
  // A conversion can succeed and still leave a text or another non-scalar kind in out; that counts
  // as no number.
  if (!converted || out.kind == kind::text || !isScalarNumberKind(out.kind)) return false;
  x = out.number;
  return true;
}

Value* scalarExtreme(FunctionCall& call, const Extreme& e, ValueKind k, double a, double b) {
  // Comparisons with NaN are false, so without the test the maximum of NaN and 3 would be 3.
  // Adding the two keeps the NaN, which the next line turns into #NUM!.
  const double x = std::isnan(a) || std::isnan(b) ? a + b : e.beyond(a, b) ? a : b;
  if (!std::isfinite(x)) return call.error(errorvalue::num);
  call.scratch.setKind(k);
  call.scratch.number = x;
  return call.result();
}

Value* textExtreme(FunctionCall& call, const Extreme& e, const Value& x, const Value& y) {
  double a = 0;
  double b = 0;
  if (x.kind == kind::text && y.kind == kind::text) {
    // Two texts need either converter. A text with a number, further down, needs the workbook
    // model itself, even though the namer may then do the converting.
    if (!workbookModelOf(call) && !(call.context && call.context->referenceNamer))
      return call.error(errorvalue::value);
    // A location marks a text read from a cell, which is not converted. Typed "5" and "7" give a
    // maximum of 7.
    const bool xConverted = !x.location && textNumber(call, x, false, a);
    const bool yConverted = !y.location && textNumber(call, y, false, b);
    if (xConverted && yConverted) return scalarExtreme(call, e, kind::number, a, b);
    // The cell text is ignored: the converted number is passed twice, so it is the answer for the
    // maximum and the minimum, and still has to be finite.
    if (xConverted && y.location) return scalarExtreme(call, e, kind::number, a, a);
    if (yConverted && x.location) return scalarExtreme(call, e, kind::number, b, b);
    // Two cell texts leave no number at all, and the answer is the integer 0. A typed text that
    // did not convert falls through to #VALUE!, whatever the other text is.
    if (x.location && y.location) {
      call.scratch.setInteger(0);
      return call.result();
    }
    return call.error(errorvalue::value);
  }
  const Value& text = x.kind == kind::text ? x : y;
  const Value& scalar = x.kind == kind::text ? y : x;
  if (!workbookModelOf(call)) return call.error(errorvalue::value);
  // Against a cell text the scalar wins for both extremes, but the result has kind number even
  // when the scalar was a boolean or an integer.
  if (text.location) return scalarExtreme(call, e, kind::number, scalar.number, scalar.number);
  if (!textNumber(call, text, true, a)) return call.error(errorvalue::value);
  return scalarExtreme(call, e, kind::number, a, scalar.number);
}

Value* extremeOfValues(const Extreme& e, const Value& x, const Value& y) {
  FunctionCall call(x);
  if (x.kind == kind::error) return call.copyOf(x);
  if (y.kind == kind::error) return call.copyOf(y);
  // Linearity nodes and degree maps depend on both through a non-smooth
  // operation.
  if (x.isAnalysisForm() || y.isAnalysisForm())
    return call.produced(x.analysisComparison(y, false, e.name));
  if (x.kind == kind::dimensionList || y.kind == kind::dimensionList)
    return call.produced(x.mergeDependencies(y));
  if (x.kind == kind::dependencySet || y.kind == kind::dependencySet)
    return call.produced(x.unionDependencies(y, false));
  // These kinds pass only when their own context has compareAnalysisKinds set; a Value without a
  // context is refused.
  const auto refusesNonSmooth = [](const Value& v) {
    return v.kind >= kind::dimArray && v.kind <= kind::affineForm &&
           !(v.context && v.context->compareAnalysisKinds);
  };
  if (refusesNonSmooth(x) || refusesNonSmooth(y)) {
    call.recordErrorAtSymbol(kErrorNonSmooth);
    return call.error(errorvalue::value);
  }
  const bool xScalar = isScalarNumberKind(x.kind);
  const bool yScalar = isScalarNumberKind(y.kind);
  // The result takes the higher kind, whichever number wins: the maximum of integer 7 and number
  // 2.5 is 7 with kind number.
  if (xScalar && yScalar)
    return scalarExtreme(call, e, std::max(x.kind, y.kind), x.number, y.number);
  // The kinds with MAX and MIN kernels, of one kind or with a number.
  for (ValueKind k : {kind::gradient, kind::hessian, kind::intervalGradient, kind::intervalHessian,
                      kind::interval, kind::affineForm, kind::adjointNode,
                      kind::intervalAdjointNode, kind::intervalGraphNode}) {
    // Two scalars have already returned, so a match has at least one operand of kind k, and the
    // other is of the same kind or a scalar.
    const bool xFits = x.kind == k || xScalar;
    const bool yFits = y.kind == k || yScalar;
    if (xFits && yFits && (x.kind == k || y.kind == k))
      return call.produced(payloadExtreme(e.maximum, x, y, call.scratch));
  }
  // Trial vectors and dimensioned arrays with each other and with numbers.
  const auto elementKind = [](ValueKind k) {
    // Unlike the loop above, this lets two different kinds meet: a trial vector may be compared
    // with a dimensioned array.
    return k == kind::trialVector || k == kind::dimArray || isScalarNumberKind(k);
  };
  if (elementKind(x.kind) && elementKind(y.kind))
    return call.produced(payloadExtreme(e.maximum, x, y, call.scratch));
  // Mixed Hessians (kinds 9 and 13) have no extreme, nor have two unlike
  // payload kinds: #VALUE! below.
  if ((x.kind == kind::text && (y.kind == kind::text || yScalar)) ||
      (xScalar && y.kind == kind::text))
    return textExtreme(call, e, x, y);
  return call.error(errorvalue::value);
}

}  // namespace

Value* maxOfValues(Value* /*result*/, Value* x, Value* y) {
  return extremeOfValues(kMaximum, *x, *y);
}

Value* minOfValues(Value* /*result*/, Value* x, Value* y) {
  return extremeOfValues(kMinimum, *x, *y);
}

}  // namespace kelvo
