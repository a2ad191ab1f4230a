/*
 * Screens the arguments of a lookup call by their kinds while a structure analysis runs. The six
 * checks follow one path: test count and mode, offer arguments to openArgumentList, let an error
 * argument become the result, then answer #VALUE! for unfit kinds. The first step that sets a
 * result ends the check with true, so an error argument wins over #VALUE!. The count test comes
 * first because the later reads of args rely on it.
 */
#include "kelvomod/functions/lookup/LookupAnalysisChecks.h"

#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// The calling thread runs a model-structure analysis on the single-thread
// state.
bool inStructureAnalysis(Context* ctx) {
  if (!ctx || ctx->threadCount > 0) return false;
  std::int32_t* mode = nullptr;
  ctx->threadState(&mode, nullptr);
  // The mode is compared with kind values, so this test relies on the order of the enumeration: a
  // kind inserted between these two would count as an analysis mode.
  return mode && *mode >= kind::dimensionList && *mode <= kind::dependencySet;
}

// The error kind is not among the scalar kinds, so an error argument fails this test and makes a
// call not plain.
bool isScalarArgument(const Value& v) { return isScalarNumberKind(v.kind); }
bool isScalarOrText(const Value& v) { return isScalarNumberKind(v.kind) || v.kind == kind::text; }
// An array kind without storage does not count as an array, which lets the scans below dereference
// it unchecked.
bool isArrayArgument(const Value& v) { return v.kind == kind::array && v.array; }

// Whether the first column (firstColumn set) or first row of an array holds
// an element that is neither scalar nor text.
bool searchedLineHoldsOther(const Value& array, bool firstColumn) {
  // A single value answers false here, so callers that must refuse one test isOtherSingle as well.
  if (!isArrayArgument(array)) return false;
  const std::int32_t n = firstColumn ? array.array->rows : array.array->columns;
  for (std::int32_t i = 0; i < n; ++i)
    if (!isScalarOrText(firstColumn ? array.array->at(i, 0) : array.array->at(0, i))) return true;
  return false;
}

// Whether any element of an array is neither scalar nor text.
bool arrayHoldsOther(const Value& array) {
  if (!isArrayArgument(array)) return false;
  for (std::int32_t i = 0; i < array.array->rows; ++i)
    for (std::int32_t j = 0; j < array.array->columns; ++j)
      if (!isScalarOrText(array.array->at(i, j))) return true;
  return false;
}

// A lookup argument that is neither an array nor scalar nor text.
bool isOtherSingle(const Value& v) { return !isArrayArgument(v) && !isScalarOrText(v); }

// The first error argument as the call's result.
bool firstErrorIsResult(std::int32_t count, const Value* args, Context* ctx) {
  const Value* error = firstErrorArgument(count, args);
  if (!error) return false;
  FunctionCall(ctx).copyOf(*error);
  return true;
}

// Answers true in every case, so a caller can write "refused && valueErrorIsResult(ctx)" and have
// the error set only on refusal.
bool valueErrorIsResult(Context* ctx) {
  FunctionCall(ctx).error(errorvalue::value);
  return true;
}

}  // namespace

bool lookupTableAnalysisCheck(std::int32_t count, const Value* args, Context* ctx,
                              bool firstColumn) {
  if (count < 3 || !inStructureAnalysis(ctx)) return false;
  const bool plain = isScalarOrText(args[0]) && isArrayArgument(args[1]) &&
                     isScalarArgument(args[2]) && !searchedLineHoldsOther(args[1], firstColumn);
  // A plain call skips this opening; a text index, for one, is not plain and is offered first,
  // then ends as #VALUE! below.
  if (!plain && openArgumentList(count, args, false, L"LOOKUP")) return true;
  if (count >= 4 && !isScalarArgument(args[3]) && openArgumentList(count, args, true, L"LOOKUP"))
    return true;
  if (firstErrorIsResult(count, args, ctx)) return true;
  if (isScalarOrText(args[0]) && !isScalarArgument(args[2])) return valueErrorIsResult(ctx);
  // The count is tested first because args[3] exists only from four arguments on.
  if (count == 3 || isScalarArgument(args[3])) return false;
  return valueErrorIsResult(ctx);
}

bool lookupVectorAnalysisCheck(std::int32_t count, const Value* args, Context* ctx) {
  if (count < 2 || !inStructureAnalysis(ctx)) return false;
  const Value& lookup = args[0];
  const Value& vector = args[1];
  // A square vector counts as vertical: 3 by 3 searches the first column, 2 by 5 the first row.
  const bool firstColumn = rowsOf(vector) >= columnsOf(vector);
  if (count >= 3) {
    // With a separate result vector only the lookup value and the searched vector are opened, yet
    // the error test below still covers every argument.
    if (openArgumentList(2, args, true, L"LOOKUP")) return true;
  } else if (!(isScalarOrText(lookup) && !searchedLineHoldsOther(vector, firstColumn)) &&
             openArgumentList(count, args, true, L"LOOKUP")) {
    return true;
  }
  if (firstErrorIsResult(count, args, ctx)) return true;
  if (!isScalarOrText(lookup)) return valueErrorIsResult(ctx);
  // The three-argument form refuses an unfit element anywhere in the vector, the two-argument form
  // only one in the searched line.
  const bool refused = (count >= 3 ? arrayHoldsOther(vector)
                                   : searchedLineHoldsOther(vector, firstColumn)) ||
                       isOtherSingle(vector);
  return refused && valueErrorIsResult(ctx);
}

bool matchAnalysisCheck(std::int32_t count, const Value* args, Context* ctx) {
  if (count < 2 || !inStructureAnalysis(ctx)) return false;
  if (openArgumentList(count, args, true, L"MATCH")) return true;
  if (firstErrorIsResult(count, args, ctx)) return true;
  // The table is judged only for a scalar or text lookup value; with any other lookup value just
  // the match type can still give #VALUE!.
  if (isScalarOrText(args[0]) && (arrayHoldsOther(args[1]) || isOtherSingle(args[1])))
    return valueErrorIsResult(ctx);
  if (count == 2 || isScalarArgument(args[2])) return false;
  return valueErrorIsResult(ctx);
}

bool xlookupAnalysisCheck(std::int32_t count, const Value* args, Context* ctx, bool vertical) {
  if (count < 3 || !inStructureAnalysis(ctx)) return false;
  const bool plain = isScalarOrText(args[0]) && isArrayArgument(args[1]) &&
                     isArrayArgument(args[2]) && !searchedLineHoldsOther(args[1], vertical);
  if (!plain && openArgumentList(count, args, true, L"XLOOKUP")) return true;
  // The modes are the fifth and sixth arguments, each tested only when passed. The fourth has no
  // kind test of its own.
  const bool modesNotScalar =
      (count > 4 && !isScalarArgument(args[4])) || (count > 5 && !isScalarArgument(args[5]));
  if (modesNotScalar && openArgumentList(count, args, true, L"XLOOKUP")) return true;
  if (firstErrorIsResult(count, args, ctx)) return true;
  return (!isScalarOrText(args[0]) || modesNotScalar) && valueErrorIsResult(ctx);
}

bool xmatchAnalysisCheck(std::int32_t count, const Value* args, Context* ctx) {
  if (count < 2 || !inStructureAnalysis(ctx)) return false;
  if (openArgumentList(count, args, true, L"XMATCH")) return true;
  if (firstErrorIsResult(count, args, ctx)) return true;
  if (!isScalarOrText(args[0])) return valueErrorIsResult(ctx);
  const bool modesNotScalar =
      (count > 2 && !isScalarArgument(args[2])) || (count > 3 && !isScalarArgument(args[3]));
  // Unlike the XLOOKUP check, this one also refuses for the searched array: one unfit element
  // anywhere in it gives #VALUE!.
  const bool refused = arrayHoldsOther(args[1]) || isOtherSingle(args[1]) || modesNotScalar;
  return refused && valueErrorIsResult(ctx);
}

bool compiledLookupAnalysisCheck(std::int32_t count, const Value* args, Context* ctx,
                                 bool firstColumn) {
  if (count < 4 || !inStructureAnalysis(ctx)) return false;
  // The index is args[3] here, since the key line and the table are separate arguments; the kind
  // of the table, args[2], is not tested.
  const bool plain = isScalarOrText(args[0]) && isArrayArgument(args[1]) &&
                     isScalarArgument(args[3]) && !searchedLineHoldsOther(args[1], firstColumn);
  if (!plain && openArgumentList(count, args, true, L"LOOKUP")) return true;
  const bool approximateNotScalar = count >= 5 && !isScalarArgument(args[4]);
  if (approximateNotScalar && openArgumentList(count, args, true, L"LOOKUP")) return true;
  if (firstErrorIsResult(count, args, ctx)) return true;
  const bool refused =
      !isScalarOrText(args[0]) || !isScalarArgument(args[3]) || approximateNotScalar;
  return refused && valueErrorIsResult(ctx);
}

}  // namespace kelvo
