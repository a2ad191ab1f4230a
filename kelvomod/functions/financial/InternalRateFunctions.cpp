#include "kelvomod/functions/financial/InternalRateFunctions.h"

#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/numeric/solvers/EnclosingRoot.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo {
namespace {

// The years from the first date to each date, whole days over 365-day
// years as XNPV counts them, so that XNPV is 0 at XIRR's rate.
std::vector<double> yearsFromFirstDate(std::int32_t n, const double* dates) {
  std::vector<double> years(static_cast<std::size_t>(n), 0.0);
  for (std::int32_t i = 1; i < n; ++i)
    years[i] = (std::trunc(dates[i]) - std::trunc(dates[0])) / 365;
  return years;
}

// The present value at x of flows due after the given years.
double valueOverYears(double x, std::int32_t n, const double* flows, const double* years,
                      std::int32_t /*unused*/) {
  const double l = log1pSafe(x);
  double sum = flows[0];
  for (std::int32_t i = 1; i < n; ++i) sum += flows[i] * std::exp(-years[i] * l);
  return sum;
}

// The solver of both functions over an objective: 0 when the flows sum to
// 0, else the root in a bracket widened from guess ± 0.1, then from
// guess ± 0.01.
double solveCashFlowRate(PlainObjective f, std::int32_t n, const double* flows, const double* times,
                         std::int32_t flag, double guess) {
  if (f(0, n, flows, times, flag) == 0) return 0;
  for (double half : {0.1, 0.01}) {
    double lo = guess - half, hi = guess + half;
    if (expandRootBracket(lo, hi, f, n, flows, times, flag))
      return solveEnclosingRoot(lo, hi, f, n, flows, times, flag);
  }
  return kNoInternalRate;
}

bool hasSignChange(const NumberList& flows, bool zeroCountsNegative) {
  bool negative = false, positive = false;
  for (std::size_t i = 1; i < flows.size(); ++i) {
    negative = negative || flows[i] < 0 || (zeroCountsNegative && flows[i] == 0);
    positive = positive || flows[i] >= 0;
  }
  return negative && positive;
}

// The guess argument at i, 0.1 when absent (and, with missingIsAbsent, when
// it is a missing argument); false (#VALUE!) for a kind above the plain
// numbers.
bool readGuess(std::int32_t count, const Value* args, std::int32_t i, bool missingIsAbsent,
               double& guess) {
  guess = 0.1;
  if (i >= count || (missingIsAbsent && args[i].kind == kind::missing)) return true;
  if (args[i].kind > kind::number) return false;
  guess = args[i].kind <= kind::missing ? 0.0 : args[i].number;
  return true;
}

}  // namespace

double cashFlowValue(double x, std::int32_t n, const double* flows, const double* dates,
                     std::int32_t periodic) {
  if (periodic) {
    const double l = log1pSafe(x);
    double sum = 0;
    for (std::int32_t i = 0; i < n; ++i) sum += flows[i] * std::exp(-i * l);
    return sum;
  }
  return valueOverYears(x, n, flows, yearsFromFirstDate(n, dates).data(), 0);
}

double irrSolve(std::int32_t n, const double* flows, double guess) {
  return solveCashFlowRate(cashFlowValue, n, flows, nullptr, 1, guess);
}

// The years of the dates are counted once, not at every trial rate.
double xirrSolve(std::int32_t n, const double* flows, const double* dates, double guess) {
  return solveCashFlowRate(valueOverYears, n, flows, yearsFromFirstDate(n, dates).data(), 0, guess);
}

Value* fnIRR(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openPlainFinancial(call, count, args, L"IRR")) return opened;
  if (args[0].kind != kind::array) return call.error(errorvalue::num);
  double guess = 0.1;
  if (!readGuess(count, args, 1, true, guess)) return call.error(errorvalue::value);
  NumberList flows;
  const Value* status = collectNumbers(args[0], 0, flows, context, false, 0);
  if (status->kind == kind::error) return call.copyOf(*status);
  if (!hasSignChange(flows, true)) return call.error(errorvalue::num);
  const double rate = irrSolve(numberCount(flows), flows.data() + 1, guess);
  if (!std::isfinite(rate) || std::fabs(rate) > 1.7e308) return call.error(errorvalue::num);
  return call.number(rate);
}

Value* fnXIRR(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openPlainFinancial(call, count, args, L"XIRR")) return opened;
  if (args[0].kind != kind::array || args[1].kind != kind::array)
    return call.error(errorvalue::num);
  double guess = 0.1;
  if (!readGuess(count, args, 2, false, guess)) return call.error(errorvalue::value);
  NumberList flows, dates;
  const Value* status = collectNumbers(args[0], 1, flows, context, false, 0);
  if (status->kind == kind::error) return call.copyOf(*status);
  status = collectNumbers(args[1], 1, dates, context, false, 0);
  if (status->kind == kind::error) return call.copyOf(*status);
  const std::int32_t n = numberCount(flows);
  const bool datesInRange = std::all_of(dates.begin() + 1, dates.end(),
                                        [](double d) { return d >= 0 && d <= kLastSerial; });
  if (n != numberCount(dates) || n < 2 || !hasSignChange(flows, false) || !datesInRange)
    return call.error(errorvalue::num);
  const double rate = xirrSolve(n, flows.data() + 1, dates.data() + 1, guess);
  if (!std::isfinite(rate) || rate == kNoInternalRate) return call.error(errorvalue::num);
  return call.number(rate);
}

}  // namespace kelvo
