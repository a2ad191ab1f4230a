/*
 * Computes aggregates over a list or over the arguments themselves. elementsOf first gathers
 * pointers to the elements without copying them, so the arguments must stay in place until the
 * result is built. From there extreme keeps a running value for max and min, fold accumulates for
 * sum, product and mean, and stddev hands the pointers on; median and mode instead copy the
 * elements into plain doubles through plainNumbers. Input that does not fit ends in the FEEL null,
 * and each result is delivered through the FunctionCall of its function.
 */
#include "kelvomod/decision/feel/FeelStatisticFunctions.h"

#include "kelvomod/decision/feel/FeelBuiltinFrame.h"
#include "kelvomod/functions/statistics/ExtremeOfValues.h"
#include "kelvomod/functions/statistics/ValueVariance.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/WorksheetOrderStatistics.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {
namespace {

using Elements = std::vector<const Value*>;

// The elements of an aggregate; false for a single table argument.
bool elementsOf(std::int32_t count, const Value* args, Elements& elements) {
  // Only a lone list is opened up. A list among several arguments stays one element, and its kind
  // is then judged by the caller.
  if (count == 1 && isFeelList(args[0])) {
    const ValueArray& list = *args[0].array;
    if (list.columns > 1) return false;
    for (std::int32_t r = 0; r < list.rows; ++r) elements.push_back(&list.at(r, 0));
    return true;
  }
  for (std::int32_t i = 0; i < count; ++i) elements.push_back(&args[i]);
  return true;
}

// The kinds that the runtime operators combine.
bool isValueKind(ValueKind k) { return k >= kind::integer && k <= kind::error; }

// Used where the elements are passed on as a whole, so that the kinds are checked before the
// calculation instead of during it as in fold.
bool allValueKinds(const Elements& elements) {
  for (const Value* e : elements)
    if (!isValueKind(e->kind)) return false;
  return true;
}

// Works for max and min alike. The loop visits the first element again although running already
// holds it: that pass checks its kind, so a single element of an unsupported kind gives null
// instead of being returned.
Value* extreme(std::int32_t count, Value* args, Context* ctx, bool greatest) {
  FunctionCall call(ctx);
  Elements elements;
  if (!elementsOf(count, args, elements) || elements.empty()) return feelNullResult(call);
  const ValueKind first = elements[0]->kind;
  Value running(ctx);
  running.assign(*elements[0]);
  for (const Value* e : elements) {
    // Kinds up to kind::number may be mixed here, so integer 3 and number 4.5 can be compared. As
    // soon as either side lies beyond kind::number, both must be of the same kind.
    if ((first > kind::number || e->kind > kind::number) && e->kind != first)
      return feelNullResult(call);
    if (isValueKind(e->kind)) {
      Value* element = const_cast<Value*>(e);
      running.assign(greatest ? *maxOfValues(nullptr, element, &running)
                              : *minOfValues(nullptr, element, &running));
    } else if (e->kind == kind::text) {
      // The comparison is strict, so among equal elements the earlier one stays in running.
      if (greatest ? e->text > running.text : e->text < running.text) running.assign(*e);
    } else if (isFeelTemporalKind(e->kind)) {
      if (greatest ? e->number > running.number : e->number < running.number) running.assign(*e);
    } else {
      return feelNullResult(call);
    }
  }
  return call.copyOf(running);
}

// The runtime sum (or product) of the elements into total; false when an
// element is of a kind the operators do not take.
bool fold(const Elements& elements, bool product, Value& total) {
  // Starts from the neutral value of the operation: for 2, 3, 4 the product runs 1, 2, 6, 24 and
  // the sum 0, 2, 5, 9. With no elements this start value is the total, so callers that want null
  // for an empty list must test for it themselves.
  total.setNumber(product ? 1 : 0);
  for (const Value* e : elements) {
    // Error values count as value kinds, so they go to the operators and do not end the loop here.
    if (!isValueKind(e->kind)) return false;
    total.assign(product ? multiply(total, *e) : add(total, *e));
  }
  return true;
}

// The elements of median and mode as plain numbers; false for an error
// argument or an element that is not numeric.
bool plainNumbers(std::int32_t count, const Value* args, std::vector<double>& numbers) {
  if (feelFirstError(count, args)) return false;
  Elements elements;
  if (!elementsOf(count, args, elements)) return false;
  for (const Value* e : elements) {
    if (!isFeelNumeric(*e)) return false;
    numbers.push_back(e->number);
  }
  return true;
}

}  // namespace

Value* feelMax(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return extreme(count, args, ctx, true);
}

Value* feelMin(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return extreme(count, args, ctx, false);
}

Value* feelSum(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  Elements elements;
  Value total(ctx);
  // An empty list is let through and sums to 0, while a call with no arguments gives null. The
  // product and the mean give null in both cases.
  if (count < 1 || !elementsOf(count, args, elements) || !fold(elements, false, total))
    return feelNullResult(call);
  return call.copyOf(total);
}

Value* feelProduct(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  Elements elements;
  Value total(ctx);
  if (!elementsOf(count, args, elements) || elements.empty() || !fold(elements, true, total))
    return feelNullResult(call);
  return call.copyOf(total);
}

Value* feelMean(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  Elements elements;
  Value total(ctx);
  if (!elementsOf(count, args, elements) || elements.empty() || !fold(elements, false, total))
    return feelNullResult(call);
  // Divides the folded sum by the element count with the runtime operator: 2, 4 and 9 give 15 / 3
  // = 5. The empty check above keeps the divisor from being 0.
  return call.copyOf(divide(total, static_cast<double>(elements.size())));
}

Value* feelStddev(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  Elements elements;
  // A sample deviation divides by the count less one, so a single element has none and gives null.
  if (!elementsOf(count, args, elements) || elements.size() < 2 || !allValueKinds(elements))
    return feelNullResult(call);
  return standardDeviationOfValues(call, elements, VarianceKind::sample);
}

Value* feelMedian(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"median")) return call.result();
  std::vector<double> numbers;
  if (!plainNumbers(count, args, numbers) || numbers.empty()) return feelNullResult(call);
  const double median =
      trialMedian(ctx, static_cast<std::int32_t>(numbers.size()), numbers.data(), true);
  return feelKindResult(call, kind::number, median);
}

Value* feelMode(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"mode")) return call.result();
  std::vector<double> numbers;
  if (!plainNumbers(count, args, numbers) || numbers.empty()) return feelNullResult(call);
  std::unique_ptr<double[]> modes;
  const double found =
      trialModes(ctx, static_cast<std::int32_t>(numbers.size()), numbers.data(), modes, true);
  // Written as a negated comparison so that a NaN count is refused too, before the cast to an
  // integer.
  if (!(found >= 1) || !modes) return feelNullResult(call);
  const auto n = static_cast<std::int32_t>(found);
  // A single mode is returned as a number; two or more become a one-column list.
  if (n == 1) return call.number(modes[0]);
  Value out(ctx);
  if (!out.makeArray(n, 1)) return feelNullResult(call);
  for (std::int32_t i = 0; i < n; ++i) out.array->at(i, 0).setNumber(modes[i]);
  return call.copyOf(out);
}

}  // namespace kelvo
