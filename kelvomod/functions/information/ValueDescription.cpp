// TYPE, ERROR.TYPE, N, NA and COUNTBLANK: numbers that describe a value.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/information/InformationAnalysis.h"
#include "kelvomod/functions/information/InformationFunctions.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <array>
#include <utility>

namespace kelvo {
namespace {

Value* integerResult(FunctionCall& call, std::int32_t n) {
  call.scratch.setInteger(n);
  return call.result();
}

// N's number for an array element: booleans as 1 or 0, the kinds 3 to 24
// as they are, anything else 0.
void numberOfElement(Value& e) {
  // Booleans must be tested first: their kind lies below the integer kind, so the range test would
  // turn TRUE into 0.
  if (e.kind == kind::boolean)
    e.setInteger(e.number != 0 ? 1 : 0);
  else if (e.kind < kind::integer || e.kind > kind::error)
    e.setInteger(0);
}

bool isBlankElement(const Value& v) {
  // A text of length zero counts as blank; a text holding just a space does not.
  return v.kind == kind::empty || (v.kind == kind::text && v.text.empty());
}

}  // namespace

Value* fnERRORTYPE(Value* /*result*/, Value* x) {
  FunctionCall call(*x);
  if (x->kind == kind::error) {
    // The position in this table is the answer, so the order must not change: ref stands at index
    // 3 and gives 4, na at index 6 gives 7.
    static constexpr std::array<ErrorValueCode, 7> kNumbered = {
        errorvalue::null, errorvalue::div0, errorvalue::value, errorvalue::ref,
        errorvalue::name, errorvalue::num,  errorvalue::na};
    const ErrorValueCode code = errorValueFromNumber(x->number);
    for (std::size_t i = 0; i < kNumbered.size(); ++i)
      if (kNumbered[i] == code) return integerResult(call, static_cast<std::int32_t>(i) + 1);
    // An error whose code is not in the table gets #N/A, the same answer as an argument that is no
    // error at all.
    return call.error(errorvalue::na);
  }
  if (Value* analysed = informationAnalysisTail(call, *x, L"ERRORTYPE")) return analysed;
  return call.error(errorvalue::na);
}

Value* fnTYPE(Value* /*result*/, Value* x) {
  FunctionCall call(*x);
  // Trial vectors and dimensioned arrays are described as numbers (1), not as arrays (64). Kinds
  // without a case, kind::missing among them, go on to the analysis tail and end as #VALUE! when
  // it returns null.
  switch (x->kind) {
    case kind::empty:
    case kind::integer:
    case kind::number:
    case kind::trialVector:
    case kind::dimArray:
      return integerResult(call, 1);
    case kind::text:
      return integerResult(call, 2);
    case kind::boolean:
      return integerResult(call, 4);
    case kind::error:
      return integerResult(call, 16);
    case kind::array:
      return integerResult(call, 64);
    default:
      break;
  }
  if (Value* analysed = informationAnalysisTail(call, *x, L"TYPE")) return analysed;
  return call.error(errorvalue::value);
}

Value* fnN(Value* /*result*/, Value* x) {
  FunctionCall call(*x);
  // Errors lie inside the kept range, so an error argument comes back as that error and not as 0.
  const bool kept = (x->kind >= kind::boolean && x->kind <= kind::error) || x->kind == kind::array;
  if (!kept) return integerResult(call, 0);
  // A boolean is rebuilt as an integer here, because copyOf would pass it on with its boolean
  // kind.
  if (x->kind == kind::boolean) return integerResult(call, x->number != 0 ? 1 : 0);
  // The copy must come first, since the loop below rewrites the elements of the scratch Value's
  // array. The elements TRUE, empty and 2.5 become 1, 0 and 2.5, and an error element stays an
  // error.
  call.copyOf(*x);
  if (call.scratch.kind == kind::array && call.scratch.array) {
    ValueArray& a = *call.scratch.array;
    for (std::int32_t i = 0; i < a.rows; ++i)
      for (std::int32_t j = 0; j < a.columns; ++j) numberOfElement(a.at(i, j));
  }
  return call.result();
}

// The FunctionCall is a temporary, but the returned pointer refers to the thread's scratch Value,
// which does not end with it.
Value* fnNA(Value* /*result*/, Context* ctx) { return FunctionCall(ctx).error(errorvalue::na); }

Value* fnCOUNTBLANK(Value* /*result*/, Value* x) {
  FunctionCall call(*x);
  std::int32_t blanks = 0;
  // An argument of the array kind without an array takes the else branch and counts 0, since it is
  // neither empty nor a text.
  if (x->kind == kind::array && x->array) {
    for (std::int32_t i = 0; i < x->array->rows; ++i)
      for (std::int32_t j = 0; j < x->array->columns; ++j)
        blanks += isBlankElement(x->array->at(i, j)) ? 1 : 0;
  } else {
    // A single value counts as one cell, so the result is 1 or 0.
    blanks = isBlankElement(*x) ? 1 : 0;
  }
  return integerResult(call, blanks);
}

}  // namespace kelvo
