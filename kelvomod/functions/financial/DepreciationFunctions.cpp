#include "kelvomod/functions/financial/DepreciationFunctions.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/financial/CarriedValue.h"
#include "kelvomod/functions/financial/PeriodWalk.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/rounding/RoundingFunctions.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// The opening of DDB and VDB: the analysis and dependency operations, the
// first error argument, then the numbers of the arguments (booleans count
// as 0 and 1; any kind above the plain numbers is #VALUE!). Null with the
// numbers read, else the call's result.
Value* openDecliningBalance(FunctionCall& call, std::int32_t count, const Value* args,
                            const wchar_t* name, double* x) {
  if (Value* opened = openPlainFinancial(call, count, args, name)) return opened;
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i].kind > kind::number) return call.error(errorvalue::value);
    x[i] = args[i].kind <= kind::missing ? 0.0 : args[i].number;
  }
  return nullptr;
}

// The opening of DB: life, period and month (from the third argument on)
// as an analysis form make the call non-smooth, with cost and salvage
// combined into the result.
Value* openFixedDecliningBalance(FunctionCall& call, std::int32_t count, const Value* args) {
  const wchar_t* name = L"DB";
  if (analysisOverArguments(count - 2, args + 2, true, name)) {
    Intermediate combined = kept(call, call.scratch);
    for (std::int32_t i = 0; i < 2; ++i)
      if (combined.analysisCombine(args[i], name)) combined.assign(call.scratch);
    return call.copyOf(combined);
  }
  if (collectArgumentDependencies(count, args) || unionDependenciesOfArgs(count, args, false))
    return call.result();
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  return nullptr;
}

}  // namespace

Value* fnSLN(Value* /*result*/, Value* cost, Value* salvage, Value* life, Context* context) {
  FunctionCall call(context);
  Intermediate base = kept(call, subtract(*cost, *salvage));
  return call.copyOf(divide(base, *life));
}

Value* fnSYD(Value* /*result*/, Value* cost, Value* salvage, Value* life, Value* per,
             Context* context) {
  FunctionCall call(context);
  Intermediate lifePlus = kept(call, add(*life, 1.0));
  Intermediate digits = kept(call, multiply(lifePlus, *life));
  Intermediate remaining = kept(call, subtract(*life, *per));
  Intermediate remainingPlus = kept(call, add(remaining, 1.0));
  Intermediate weight = kept(call, multiply(remainingPlus, 2.0));
  Intermediate base = kept(call, subtract(*cost, *salvage));
  Intermediate weighted = kept(call, multiply(base, weight));
  return call.copyOf(divide(weighted, digits));
}

Value* fnDB(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openFixedDecliningBalance(call, count, args)) return opened;
  double x[3] = {0, 0, 12};
  if (!readPlainNumbers(std::min(count, 5) - 2, args + 2, x)) return call.error(errorvalue::value);
  if (!argumentPresent(count, args, 4)) x[2] = 12;
  const Value &cost = args[0], &salvage = args[1];
  const double life = x[0], period = x[1], month = std::trunc(x[2]);
  if (cost.compareWithNumber(0, relation::less)) return call.error(errorvalue::num);
  if (cost.compareWithNumber(0, relation::equal)) return call.number(0);
  if (salvage.compareWithNumber(0, relation::less)) return call.error(errorvalue::num);
  const double n = period > 0 && period < 1 ? 1 : std::trunc(period);
  const double lastPeriod = std::trunc(life + 1);
  if (n <= 0 || n > lastPeriod || life <= 0 || month < 1 || month > 12 || periodWalkTooLong(n))
    return call.error(errorvalue::num);
  Intermediate ratio = kept(call, divide(salvage, cost));
  Intermediate keptShare = kept(call, ratio.powReal(1 / life));
  Intermediate exactRate = kept(call, subtract(1.0, keptShare));
  // The rate is used rounded to three decimals.
  Value rateDigits(context);
  rateDigits.setNumber(3);
  Intermediate rate = kept(call, *fnROUND(nullptr, &exactRate, &rateDigits));
  Value total(context), depreciation(context);
  total.setNumber(0);
  for (double j = 1; j <= n; ++j) {
    Intermediate book = kept(call, subtract(cost, total));
    Intermediate full = kept(call, multiply(book, rate));
    if (j == 1) {
      Intermediate yearly = kept(call, multiply(cost, rate));
      depreciation.assign(multiply(yearly, month / 12));
    } else if (j == lastPeriod) {
      depreciation.assign(multiply(full, 1 - month / 12));
    } else {
      depreciation.assign(full);
    }
    total.assign(add(total, depreciation));
  }
  return call.copyOf(depreciation);
}

Value* fnDDB(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  double x[5] = {0, 0, 0, 0, 2};
  if (Value* opened = openDecliningBalance(call, std::min(count, 5), args, L"DDB", x))
    return opened;
  if (!argumentPresent(count, args, 4)) x[4] = 2;
  const double cost = x[0], salvage = x[1], life = x[2], period = x[3], factor = x[4];
  if (cost < 0 || salvage < 0 || life <= 0 || period <= 0 || factor <= 0 || period > life)
    return call.error(errorvalue::num);
  if (cost <= salvage) {
    call.scratch.setInteger(0);
    return call.result();
  }
  const double depreciable = cost - salvage;
  // A life shorter than one period ends before the first whole period:
  // the first period's amount.
  if (life < 1) return call.number(std::min(cost * factor / life, depreciable));
  if (periodWalkTooLong(std::min(std::ceil(period), std::floor(life))))
    return call.error(errorvalue::num);
  double total = 0, d = 0;
  for (double j = 1; j <= life; ++j) {
    d = (cost - total) * factor / life;
    if (total + d > depreciable) d = depreciable - total;
    if (j >= period) break;
    total += d;
  }
  return call.number(d);
}

Value* fnVDB(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  double x[7] = {0, 0, 0, 0, 0, 2, 0};
  if (Value* opened = openDecliningBalance(call, std::min(count, 7), args, L"VDB", x))
    return opened;
  if (!argumentPresent(count, args, 5)) x[5] = 2;
  const double cost = x[0], salvage = x[1], life = x[2], start = x[3], end = x[4], factor = x[5];
  const bool noSwitch = argumentPresent(count, args, 6) && x[6] != 0;
  if (std::any_of(x, x + 6, [](double v) { return v < 0; }) || life <= 0 || start > life ||
      end > life || start > end)
    return call.error(errorvalue::num);
  if (life < 1) return call.number(0);
  if (periodWalkTooLong(std::ceil(end))) return call.error(errorvalue::num);
  const double nextToLast = std::trunc(life) - 1;
  const double depreciable = cost - salvage;
  double total = 0, sum = 0, d = 0;
  double nextToLastAmount = std::numeric_limits<double>::infinity();
  for (double j = 1; j <= life; ++j) {
    d = (cost - total) * factor / life;
    if (total + d > depreciable) d = depreciable - total;
    if (!noSwitch) {
      // The cumulative depreciation never falls below the straight line.
      const double shortfall = j * depreciable / life - (total + d);
      if (shortfall > 0) d += shortfall;
    }
    // A period cut by the start or the end counts its share in the sum;
    // the book value still loses the whole period's amount.
    const double whole = d;
    if (j - 1 < start && start < j) d *= j - start;
    if (j - 1 < end && end < j) d *= end - j + 1;
    if (j > start && j < nextToLast) sum += d;
    if (j == nextToLast)
      nextToLastAmount = d;
    else if (j >= end)
      break;
    total += whole;
  }
  if (!std::isinf(nextToLastAmount)) {
    // The last two periods share their average when the last one is larger.
    const double g = nextToLastAmount, h = d, average = (h + g) / 2;
    if (start < nextToLast && nextToLast <= end) sum += h > g ? average : g;
    if (start <= nextToLast && nextToLast < end) sum += h > g ? average : h;
  }
  return call.number(sum);
}

}  // namespace kelvo
