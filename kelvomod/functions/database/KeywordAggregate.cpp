// aggregateByKeyword: the aggregate of a selection named by a keyword, for
// DSELECT and SELECT.
#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/database/DatabaseFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/RunningExtreme.h"
#include "kelvomod/functions/statistics/ValueVariance.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace kelvo {
namespace {

// The whole keyword must match one of the names: "Avg" matches "avg", but "avgs" does not.
bool keywordIsOneOf(std::wstring_view keyword, std::initializer_list<std::wstring_view> names) {
  for (std::wstring_view name : names)
    if (equalsFoldedAtoZ(keyword, name)) return true;
  return false;
}

// Folds the list from first to last into one running value; the caller has already ruled out an
// empty list.
Value* keywordTotal(FunctionCall& call, const std::vector<const Value*>& list, Accumulation how) {
  RunningTotal total(call.context, how);
  for (const Value* v : list) total.combine(*v);
  return call.copyOf(total.value());
}

Value* keywordExtreme(FunctionCall& call, const std::vector<const Value*>& list,
                      const Extreme& extreme) {
  RunningExtreme running(call.context, extreme);
  for (const Value* v : list) running.take(*v);
  return call.copyOf(running.value());
}

}  // namespace

Value* aggregateByKeyword(const std::vector<const Value*>& list, const wchar_t* keyword,
                          Context* ctx) {
  FunctionCall call(ctx);
  // The null test has to come before the string_view is built, because building one from a null
  // pointer is undefined. Ruling out the empty list also protects front(), back() and the division
  // by the list size further down.
  if (!keyword || list.empty()) return call.number(std::numeric_limits<double>::quiet_NaN());
  const std::wstring_view name(keyword);
  if (keywordIsOneOf(name, {L"average", L"avg", L"mean"})) {
    RunningTotal sum(call.context, Accumulation::sum);
    for (const Value* v : list) sum.combine(*v);
    // The divisor counts every element, whatever its kind: 2, 4 and 9 give 15 / 3 = 5, and a text
    // among the cells would still add one to the divisor.
    return call.copyOf(divide(sum.value(), static_cast<double>(list.size())));
  }
  if (keywordIsOneOf(name, {L"sum"})) return keywordTotal(call, list, Accumulation::sum);
  if (keywordIsOneOf(name, {L"product"})) return keywordTotal(call, list, Accumulation::product);
  if (keywordIsOneOf(name, {L"count"})) {
    // The size of the list, not the number of numeric elements in it.
    call.scratch.setInteger(static_cast<std::int32_t>(list.size()));
    return call.result();
  }
  // First and last go by position in the list, not by value, and hand on the element itself with
  // no arithmetic.
  if (keywordIsOneOf(name, {L"first"})) return call.copyOf(*list.front());
  if (keywordIsOneOf(name, {L"last"})) return call.copyOf(*list.back());
  if (keywordIsOneOf(name, {L"max"})) return keywordExtreme(call, list, kMaximum);
  if (keywordIsOneOf(name, {L"min"})) return keywordExtreme(call, list, kMinimum);
  if (keywordIsOneOf(name, {L"stdev"}))
    return standardDeviationOfValues(call, list, VarianceKind::sample);
  if (keywordIsOneOf(name, {L"var", L"variance"}))
    return varianceOfValues(call, list, VarianceKind::sample);
  // Reached when a keyword is given but matches no name; a null keyword has already left with NaN.
  return call.error(errorvalue::na);
}

}  // namespace kelvo
