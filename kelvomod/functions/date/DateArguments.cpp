/*
 * Settles which arguments of a date function need special treatment and turns the rest into plain
 * numbers. The opening functions run first: true means the scratch Value already holds the answer
 * and the caller returns it, false lets the caller go on to read its arguments. The readers take
 * number kinds directly and send texts to the workbook model or the reference namer, along with
 * the current cell's location. The range check comes last and yields the int serial that the
 * calendar routines take.
 */
#include "kelvomod/functions/date/DateArguments.h"

#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// Null when the context, its workbook or the primary model is absent, so callers test the result
// before use.
CWorkbookModel* dateWorkbookModel(const Context* context) {
  return context && context->workbook ? context->workbook->primaryModel : nullptr;
}

const CellLocation* currentCellOf(const FunctionCall& call) {
  return call.current ? call.current->value.location.get() : nullptr;
}

// Writes out only on success; a conversion that yields any kind but a scalar number counts as
// failed.
bool convertedNumber(const Value& converted, double& out) {
  if (!isScalarNumberKind(converted.kind)) return false;
  out = converted.number;
  return true;
}

// The model first, then the namer.
bool convertText(const Value& text, std::int32_t type, FunctionCall& call, double& out) {
  Value converted(call.context);
  const CellLocation* cell = currentCellOf(call);
  // The model has to accept the text and also produce a number; if either fails, the namer gets
  // its turn.
  if (CWorkbookModel* model = dateWorkbookModel(call.context);
      model && model->textToValue(type, text.text, converted, cell) &&
      convertedNumber(converted, out))
    return true;
  ReferenceNamer* namer = call.context ? call.context->referenceNamer.get() : nullptr;
  // Drops whatever a refused attempt of the model left behind, so that it cannot pass for the
  // namer's result.
  converted.clear();
  return namer && namer->textToValue(type, text.text, converted, cell) &&
         convertedNumber(converted, out);
}

bool readConverted(const Value& v, std::int32_t type, FunctionCall& call, double& out) {
  if (isScalarNumberKind(v.kind)) {
    out = v.number;
    return true;
  }
  return v.kind == kind::text && convertText(v, type, call, out);
}

bool isDimensionKind(const Value& v) { return v.kind == kind::dimensionList; }
bool isDependencyKind(const Value& v) { return v.kind == kind::dependencySet; }

}  // namespace

// The error test comes first, and copyOf is called for its effect on the scratch Value, where
// callers look after a true return.
bool openDateArgument(const Value& x, const wchar_t* name) {
  if (x.kind == kind::error) {
    FunctionCall(x).copyOf(x);
    return true;
  }
  if (x.isAnalysisForm()) return x.analysisUnary(true, name);
  if (isDimensionKind(x)) return x.collectDependencies();
  if (isDependencyKind(x)) return x.passDependencies(true);
  return false;
}

bool openTwoDateArguments(const Value& x, const Value& y, const wchar_t* name) {
  for (const Value* v : {&x, &y})
    if (v->kind == kind::error) {
      FunctionCall(x).copyOf(*v);
      return true;
    }
  if (x.isAnalysisForm() || y.isAnalysisForm()) return x.analysisBinary(y, true, name);
  if (isDimensionKind(x) || isDimensionKind(y)) return x.mergeDependencies(y);
  if (isDependencyKind(x) || isDependencyKind(y)) return x.unionDependencies(y, true);
  return false;
}

// Looks for no error arguments, unlike the shorter forms, so a caller that wants to hand an error
// on must test for it beforehand, as fnDATE does.
bool openThreeDateArguments(const Value& x, const Value& y, const Value& z, const wchar_t* name) {
  if (x.isAnalysisForm() || y.isAnalysisForm() || z.isAnalysisForm()) {
    if (!x.isAnalysisForm() && !y.isAnalysisForm()) return z.analysisUnary(true, name);
    // The first join passes no function name; only the join that brings in z does.
    if (!x.analysisBinary(y, false, nullptr)) return false;
    FunctionCall call(x);
    Intermediate joined(call.context, call.scratch);
    return joined.isAnalysisForm() || z.isAnalysisForm() ? joined.analysisBinary(z, true, name)
                                                         : true;
  }
  // Two joins: the first two, then the third; when only the third holds a
  // part, the third with the first, then the second.
  const auto joinAll = [&](auto holds, auto join) {
    // With a part only in z, the order is z with x, then that result with y. Starting with x and y
    // would join two arguments of which neither holds a part.
    const bool thirdFirst = !holds(x) && !holds(y);
    if (!(thirdFirst ? join(z, x) : join(x, y))) return false;
    FunctionCall call(x);
    Intermediate joined(call.context, call.scratch);
    return join(joined, thirdFirst ? y : z);
  };
  if (isDimensionKind(x) || isDimensionKind(y) || isDimensionKind(z))
    return joinAll(isDimensionKind,
                   [](const Value& a, const Value& b) { return a.mergeDependencies(b); });
  if (isDependencyKind(x) || isDependencyKind(y) || isDependencyKind(z))
    return joinAll(isDependencyKind,
                   [](const Value& a, const Value& b) { return a.unionDependencies(b, true); });
  return false;
}

// With a model, version 13 gives false and 14 gives true.
bool admitsNewerReturnTypes(Context* context) {
  const CWorkbookModel* model = dateWorkbookModel(context);
  return !model || model->applicationVersion >= 14;
}

// The three readers differ only in the type expected of a text; a number passes through unchanged
// and without a range check.
bool readDateValue(const Value& v, FunctionCall& call, double& out) {
  return readConverted(v, texttype::date, call, out);
}

bool readCountValue(const Value& v, FunctionCall& call, double& out) {
  return readConverted(v, texttype::number, call, out);
}

bool readMethodValue(const Value& v, FunctionCall& call, double& out) {
  return readConverted(v, texttype::boolean, call, out);
}

bool convertDateTextStrictly(const Value& text, FunctionCall& call, double& out) {
  CWorkbookModel* model = dateWorkbookModel(call.context);
  ReferenceNamer* namer = call.context ? call.context->referenceNamer.get() : nullptr;
  // Without this test the code below would return true with out never written, since each
  // converter is skipped when absent.
  if (!model && !namer) return false;
  const CellLocation* cell = currentCellOf(call);
  Value converted(call.context);
  // A refusal by the model is final here, whereas convertText would go on to the namer.
  if (model && !(model->textToValue(texttype::date, text.text, converted, cell) &&
                 convertedNumber(converted, out)))
    return false;
  converted.clear();
  // If the namer fails, out may still hold the model's number, so it counts only after a true
  // return.
  return !namer || (namer->textToValue(texttype::date, text.text, converted, cell) &&
                    convertedNumber(converted, out));
}

bool wholeSerialInRange(double x, int& serial, bool allowBefore1900) {
  const double whole = std::trunc(x);
  // Written as a negated range so that NaN fails too, which keeps the cast below defined.
  // Truncation comes first: 2958465.9 passes as 2958465, and -0.5 passes as 0.
  if (!(whole >= (allowBefore1900 ? -364 : 0) && whole <= kLastSerial)) return false;
  serial = static_cast<int>(whole);
  return true;
}

}  // namespace kelvo
