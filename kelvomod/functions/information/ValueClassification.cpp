// The IS functions, EXIST and ISOMITTED: what kind of value an argument is.
#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/information/InformationAnalysis.h"
#include "kelvomod/functions/information/InformationFunctions.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

Value* booleanResult(FunctionCall& call, bool b) {
  call.scratch.setBoolean(b ? 1 : 0);
  return call.result();
}

// A classification with the analysis tail: TRUE when the test holds, else
// the analysis operations' result for an analysis kind, else FALSE.
template <class Test>
Value* classify(Value* x, const wchar_t* name, Test test) {
  FunctionCall call(*x);
  if (test(*x)) return booleanResult(call, true);
  if (Value* analysed = informationAnalysisTail(call, *x, name)) return analysed;
  return booleanResult(call, false);
}

bool isErrorCode(const Value& x, ErrorValueCode code) {
  return x.kind == kind::error && errorValueFromNumber(x.number) == code;
}

// ISERR and ISERROR after their error test: NaN numbers count as errors, a
// trial vector or dimensioned array gives 1 for each NaN element and 0 for
// the others.
Value* nanClassification(Value* x, bool errorFound, const wchar_t* name) {
  FunctionCall call(*x);
  if (errorFound) return booleanResult(call, true);
  if (Value* analysed = informationAnalysisTail(call, *x, name)) return analysed;
  if (x->kind <= kind::number) return booleanResult(call, std::isnan(x->number));
  if (x->kind == kind::dimArray) {
    const auto flag = [](double e, double) { return std::isnan(e) ? 1.0 : 0.0; };
    return call.produced(mapPayloadElements(*x, flag, 0, call.scratch));
  }
  const auto* trials =
      x->kind == kind::trialVector ? dynamic_cast<const VectorValue*>(x->payload.get()) : nullptr;
  if (!trials) return booleanResult(call, false);
  const std::int32_t n = trials->count;
  std::vector<double> flags(static_cast<std::size_t>(n) + 1, 0.0);
  for (std::int32_t i = 1; i <= n; ++i)
    flags[static_cast<std::size_t>(i)] = std::isnan(trials->element(i));
  call.scratch.setKindSized(kind::trialVector, n);
  auto* out = call.scratch.kind == kind::trialVector
                  ? dynamic_cast<VectorValue*>(call.scratch.payload.get())
                  : nullptr;
  return call.produced(out && out->copyFrom(n, flags.data()));
}

// ISEVEN (odd clear) and ISODD (odd set): floor(x) tested by whether half
// of it has a fractional part.
Value* parity(Value* x, bool odd, const wchar_t* name) {
  FunctionCall call(*x);
  if (x->kind == kind::error) return call.copyOf(*x);
  if (x->kind == kind::empty || x->kind == kind::integer || x->kind == kind::number) {
    const double half = std::floor(x->kind == kind::empty ? 0.0 : x->number) / 2;
    return booleanResult(call, (half != std::floor(half)) == odd);
  }
  if (Value* analysed = informationAnalysisTail(call, *x, name)) return analysed;
  return call.error(errorvalue::value);
}

}  // namespace

Value* fnISBLANK(Value* /*result*/, Value* x) {
  return classify(x, L"ISBLANK", [](const Value& v) { return v.kind == kind::empty; });
}

Value* fnISLOGICAL(Value* /*result*/, Value* x) {
  return classify(x, L"ISLOGICAL", [](const Value& v) { return v.kind == kind::boolean; });
}

Value* fnISNUMBER(Value* /*result*/, Value* x) {
  return classify(x, L"ISNUMBER", [](const Value& v) {
    return v.kind == kind::integer || v.kind == kind::number;
  });
}

Value* fnISTEXT(Value* /*result*/, Value* x) {
  return classify(x, L"ISTEXT", [](const Value& v) { return v.kind == kind::text; });
}

Value* fnISNONTEXT(Value* /*result*/, Value* x) {
  FunctionCall call(*x);
  return booleanResult(call, x->kind != kind::text);
}

Value* fnISREF(Value* /*result*/, Value* x) {
  return classify(x, L"ISREF", [](const Value& v) { return v.location != nullptr; });
}

Value* fnISNA(Value* /*result*/, Value* x) {
  return classify(x, L"ISNA", [](const Value& v) { return isErrorCode(v, errorvalue::na); });
}

Value* fnISOMITTED(Value* /*result*/, Value* x) {
  FunctionCall call(*x);
  return booleanResult(call, x->kind == kind::missing);
}

Value* fnEXIST(Value* /*result*/, Value* x) {
  FunctionCall call(*x);
  return booleanResult(call, !isErrorCode(*x, errorvalue::na));
}

Value* fnISERR(Value* /*result*/, Value* x) {
  return nanClassification(x, x->kind == kind::error && !isErrorCode(*x, errorvalue::na),
                           L"ISERR");
}

Value* fnISERROR(Value* /*result*/, Value* x) {
  return nanClassification(x, x->kind == kind::error, L"ISERROR");
}

Value* fnISEVEN(Value* /*result*/, Value* x) { return parity(x, false, L"ISEVEN"); }

Value* fnISODD(Value* /*result*/, Value* x) { return parity(x, true, L"ISODD"); }

}  // namespace kelvo
