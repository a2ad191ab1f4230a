// The fit functions: terms, the data and optionally the probabilities of
// the data (else the plotting positions of the sorted data) give the
// coefficients of the fitted metalog, coefficient 1 first, along a row when
// the formula fills one row of several cells, else down a column.

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/frame/CallingCells.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"
#include "kelvomod/uncertainty/metalog/MetalogFunctions.h"

#include <limits>

namespace kelvo {
namespace {

constexpr ErrorCode kErrorMetalogFit = 88;
constexpr CollectMode kFitCollectMode = 0;

// Both fits share this path: collect the data, check the arguments, run the engine, then copy the
// coefficients into the call's scratch array. The arguments are terms, data and, when argc is 3,
// probabilities. Each failure returns early with its own error value, so the order of the checks
// decides which one the formula shows when several apply.
Value* fitMetalog(bool constrained, const wchar_t* name, std::int32_t argc, Value* args,
                  Context* context) {
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  if (argc < 2 || argc > 3) {
    context->setError(kErrorWrongArgumentCount, name);
    return call.error(errorvalue::na);
  }
  NumberList data;
  Value* status = collectNumbers(args[1], kFitCollectMode, data, context, true, 0);
  if (status->kind == kind::error) {
    call.recordErrorAtSymbol(kErrorTypeMismatch);
    return status;
  }
  // Read ahead of the kind check on args[0] further down. The count reaches the engine only after
  // that check has passed, and an error in the data or the probabilities is reported before a
  // terms argument of the wrong kind.
  const std::int32_t terms = member_hooks::truncatedCount(args[0].number);
  NumberList probabilities;
  if (argc == 3) {
    status = collectNumbers(args[2], kFitCollectMode, probabilities, context, true, 0);
    if (status->kind == kind::error) {
      call.recordErrorAtSymbol(kErrorTypeMismatch);
      return status;
    }
    // The engine pairs p and x by position under one shared n, so unequal lengths end here with
    // the reference error.
    if (numberCount(probabilities) != numberCount(data)) {
      call.recordErrorAtSymbol(kErrorMetalogFit);
      return call.error(errorvalue::ref);
    }
  }
  if (args[0].kind > kind::number) {
    call.recordErrorAtSymbol(kErrorTypeMismatch);
    return call.error(errorvalue::value);
  }

  const std::int32_t n = numberCount(data);
  // The collected lists hold their first number at index 1, so the pointer skips slot 0. Empty
  // data gives null with n = 0.
  const double* x = n > 0 ? data.data() + 1 : nullptr;
  // Null tells the engine that no probabilities were given.
  const double* p = argc == 3 && n > 0 ? probabilities.data() + 1 : nullptr;
  CMetalog engine;
  // NaN passed as both bounds leaves the plain fit unbounded.
  constexpr double kOpen = std::numeric_limits<double>::quiet_NaN();
  const bool fitted = constrained ? engine.fitConstrained(terms, n, p, x)
                                  : engine.fit(terms, n, p, x, kOpen, kOpen, 0);
  // Success without coefficients counts as failure too, because the copy loop indexes the pointer
  // unchecked.
  if (!fitted || !engine.coefficients()) {
    call.recordErrorAtSymbol(kErrorMetalogFit);
    return call.error(errorvalue::num);
  }
  const std::int32_t k = engine.termCount();
  const bool alongRow = fillsOneRow(call.current);
  // Three coefficients make a 1 x 3 array along a row and a 3 x 1 array down a column.
  if (!call.scratch.makeArray(alongRow ? 1 : k, alongRow ? k : 1) || !call.scratch.array)
    return call.error(errorvalue::na);
  // The engine's coefficients also start at index 1, so cell i takes entry i + 1.
  for (std::int32_t i = 0; i < k; ++i)
    call.scratch.array->at(alongRow ? 0 : i, alongRow ? i : 0)
        .setNumber(engine.coefficients()[i + 1]);
  return call.result();
}

}  // namespace

Value* QorMetalogFit(Value*, std::int32_t count, Value* args, Context* ctx) {
  return fitMetalog(false, L"qor_metalog_fit", count, args, ctx);
}
Value* QorMetalog2Fit(Value*, std::int32_t count, Value* args, Context* ctx) {
  return fitMetalog(true, L"qor_metalog2_fit", count, args, ctx);
}

}  // namespace kelvo
