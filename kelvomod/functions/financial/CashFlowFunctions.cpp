/*
 * Discounts series of cash flows to a present value, or condenses them into one rate of return.
 * The functions share visitElements, which hands array elements one at a time to a lambda that
 * adds to running sums held in local Values. A flow's period or date follows from its position in
 * the walk, so the walking direction and the choice of skipped elements change the result. Each
 * arithmetic step is kept or assigned before the next one, because operations reuse the thread's
 * scratch Value.
 */
#include "kelvomod/functions/financial/CashFlowFunctions.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/financial/CarriedValue.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <functional>

namespace kelvo {
namespace {

// Visits the elements of an array, column by column or row by row; a
// visit returning false stops the walk.
bool visitElements(const Value& a, bool byColumn, const std::function<bool(const Value&)>& visit) {
  // The caller must have checked with isArrayValue that the array is there. For the rows 1, 2 and
  // 3, 4 the order is 1, 3, 2, 4 by column and 1, 2, 3, 4 by row. An empty array returns true
  // without a visit.
  const ValueArray& e = *a.array;
  if (byColumn) {
    for (std::int32_t c = 0; c < e.columns; ++c)
      for (std::int32_t r = 0; r < e.rows; ++r)
        if (!visit(e.at(r, c))) return false;
  } else {
    for (std::int32_t r = 0; r < e.rows; ++r)
      for (std::int32_t c = 0; c < e.columns; ++c)
        if (!visit(e.at(r, c))) return false;
  }
  return true;
}

// An array kind with a null pointer does not count as an array, which protects the dereference in
// visitElements.
bool isArrayValue(const Value& v) { return v.kind == kind::array && v.array; }

// The flows NPV counts as periods: missing arguments and the kinds from the
// integers to the errors.
bool countsAsFlow(const Value& v) {
  return v.kind == kind::missing || (v.kind >= kind::integer && v.kind <= kind::error);
}

// The flows XNPV takes: the integers to the analysis kinds.
bool isDatedFlowKind(ValueKind k) { return k >= kind::integer && k <= kind::degreeMap; }

}  // namespace

// Keeps a running discount factor instead of computing powers. At a rate of 0.1 the flows 110 and
// 121 meet the factors 0.9091 and 0.8264 and add 100 each, giving 200.
Value* fnNPV(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (count < 2) return call.error(errorvalue::na);
  Value sum(context), factor(context);
  sum.setNumber(0);
  factor.setNumber(1);
  Intermediate onePlus = kept(call, add(1.0, args[0]));
  Intermediate step = kept(call, divide(1.0, onePlus));
  auto discount = [&](const Value& flow) {
    // The factor moves on before it is used, so the first flow is already discounted by one
    // period; a skipped element does not reach this line and takes up no period.
    factor.assign(multiply(factor, step));
    Intermediate present = kept(call, multiply(factor, flow));
    sum.assign(add(sum, present));
    return true;
  };
  for (std::int32_t i = 1; i < count; ++i) {
    const Value& v = args[i];
    if (isArrayValue(v)) {
      // Skipped elements return true as well, since false would end the walk.
      visitElements(v, true, [&](const Value& e) { return !countsAsFlow(e) || discount(e); });
    } else if (countsAsFlow(v) || !v.location) {
      discount(v);
    }
  }
  return call.copyOf(sum);
}

Value* fnXNPV(Value* /*result*/, Value* rate, Value* values, Value* dates, Context* context) {
  FunctionCall call(context);
  const wchar_t* name = L"XNPV";
  if (analysisNonSmooth(*dates, true, name)) {
    // The scratch Value is copied before combining starts, because analysisCombine delivers its
    // results there too. On this path the inputs are merged and no discounting takes place.
    Intermediate combined = kept(call, call.scratch);
    auto combine = [&](const Value& v) {
      if (combined.analysisCombine(v, name)) combined.assign(call.scratch);
      return true;
    };
    combine(*rate);
    if (isArrayValue(*values))
      visitElements(*values, false, combine);
    else
      combine(*values);
    return call.copyOf(combined);
  }
  if (dependenciesOfThree(*rate, *values, *dates) ||
      unionDependenciesOfArgs(1, rate, dates->kind == kind::dependencySet))
    return call.result();
  // An error rate is returned as it is; this has to come before the kind test below, which answers
  // with #VALUE!.
  if (rate->kind == kind::error) return call.copyOf(*rate);
  if (rate->kind == kind::boolean || rate->kind > kind::error) return call.error(errorvalue::value);
  // A rate of exactly 0 is refused along with the negative ones.
  if (rate->compareWithNumber(0, relation::lessEqual)) return call.error(errorvalue::num);
  if (rate->testSamples(0, relation::lessEqual)) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::num);
  }
  const Value* refused = nullptr;
  std::int32_t n = 1;
  if (isArrayValue(*values)) {
    n = values->array->rows * values->array->columns;
    // Stops at the first element of an unsuitable kind. If that element is an error it becomes the
    // result, otherwise the result is #VALUE!.
    visitElements(*values, true, [&refused](const Value& e) {
      if (isDatedFlowKind(e.kind)) return true;
      refused = &e;
      return false;
    });
  } else if (!isDatedFlowKind(values->kind)) {
    refused = values;
  }
  if (refused)
    return refused->kind == kind::error ? call.copyOf(*refused) : call.error(errorvalue::value);
  NumberList serials;
  const Value* status = collectNumbers(*dates, 4, serials, context, false, 0);
  if (status->kind == kind::error) return call.copyOf(*status);
  // Flows and dates are paired by position, so their counts must agree; this also keeps the index
  // k within serials during the walk below.
  if (numberCount(serials) != n) return call.error(errorvalue::num);
  // A single flow falls on the first date, where the growth factor is (1 + rate)^0 = 1, so it is
  // returned undiscounted.
  if (!isArrayValue(*values)) return call.copyOf(*values);
  const double first = std::trunc(serials[1]);
  Intermediate onePlus = kept(call, add(1.0, *rate));
  Value sum(context);
  sum.setNumber(0);
  std::size_t k = 0;
  const bool inRange = visitElements(*values, true, [&](const Value& flow) {
    // k is raised before use because serials is read from index 1, as in the line that sets first.
    const double d = std::trunc(serials[++k]);
    // A date before the first one, or outside the serial range, ends the walk, and the partial sum
    // is dropped for #NUM!.
    if (d < 0 || d > kLastSerial || d < first) return false;
    // The exponent is in years of 365 days: a flow of 121 dated 730 days after the first at a rate
    // of 0.1 is divided by 1.21 and adds 100.
    Intermediate growth = kept(call, onePlus.powReal((d - first) / 365));
    Intermediate present = kept(call, divide(flow, growth));
    sum.assign(add(sum, present));
    return true;
  });
  if (!inRange) return call.error(errorvalue::num);
  return call.copyOf(sum);
}

Value* fnMIRR(Value* /*result*/, Value* values, Value* financeRate, Value* reinvestRate,
              Context* context) {
  FunctionCall call(context);
  if (financeRate->kind > kind::error || reinvestRate->kind > kind::error)
    return call.error(errorvalue::value);
  Intermediate financeGrowth = kept(call, add(1.0, *financeRate));
  Intermediate reinvestGrowth = kept(call, add(1.0, *reinvestRate));
  Intermediate reinvestDiscount = kept(call, divide(1.0, reinvestGrowth));
  // The outflows' value at the first period, the k-th flow discounted k - 1
  // times: a finance rate of -100% leaves an outflow of the first period as
  // it is and makes a later one a division by zero.
  Value negative(context), positive(context);
  negative.setNumber(0);
  positive.setNumber(0);
  std::int32_t k = 0;
  auto take = [&](const Value& flow) {
    // Other kinds, missing values included, are passed over without using up a period.
    if (flow.kind < kind::integer || flow.kind > kind::error) return true;
    ++k;
    // A flow of 0 takes the other branch: it adds nothing but still counts as a period.
    if (flow.compareWithNumber(0, relation::less)) {
      Intermediate growth = kept(call, financeGrowth.powInt(k - 1));
      Intermediate present = kept(call, divide(flow, growth));
      negative.assign(add(negative, present));
    } else {
      Intermediate discount = kept(call, reinvestDiscount.powInt(k));
      Intermediate present = kept(call, multiply(discount, flow));
      positive.assign(add(positive, present));
    }
    return true;
  };
  // A single value is a series of one flow.
  if (isArrayValue(*values)) {
    if (values->array->rows < 1) return call.error(errorvalue::div0);
    visitElements(*values, false, take);
  } else {
    take(*values);
  }
  // The root divides by k - 1 and the ratio by negative, so at least two flows and a nonzero
  // outflow total are needed.
  if (k < 2 || negative.compareWithNumber(0, relation::equal)) return call.error(errorvalue::div0);
  Intermediate grown = kept(call, reinvestGrowth.powInt(k));
  Intermediate future = kept(call, multiply(positive, grown));
  // The outflow total is below zero; the sign change makes the ratio positive for the logarithm.
  Intermediate futureNegated = kept(call, future.negate());
  Intermediate ratio = kept(call, divide(futureNegated, negative));
  Intermediate logRatio = kept(call, *fnLN(nullptr, &ratio));
  // Dividing the logarithm by k - 1 and taking the exponential gives the (k - 1)-th root, one step
  // for each interval between flows.
  Intermediate perPeriod = kept(call, divide(logRatio, static_cast<double>(k - 1)));
  Intermediate growth = kept(call, *fnEXP(nullptr, &perPeriod));
  return call.copyOf(subtract(growth, 1.0));
}

}  // namespace kelvo
