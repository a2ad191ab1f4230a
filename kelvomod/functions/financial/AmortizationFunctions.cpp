#include "kelvomod/functions/financial/AmortizationFunctions.h"

#include "kelvomod/functions/financial/DayCountBasis.h"
#include "kelvomod/functions/financial/PeriodWalk.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// The figures both schedules start from.
struct Amortization {
  double cost = 0, salvage = 0, rate = 0;
  double periods = 0;         // the period asked for, truncated
  double firstYearShare = 0;  // the year fraction from purchase to the first period's end
  double life = 0;            // ceil(1 / rate)
};

// The opening and the common checks. Null with the figures read, else the
// call's result (0 when nothing is left to depreciate in that period).
Value* openAmortization(FunctionCall& call, std::int32_t count, const Value* args,
                        const wchar_t* name, Amortization& a) {
  if (Value* opened = openPlainFinancial(call, count, args, name)) return opened;
  double x[7] = {0, 0, 0, 0, 0, 0, 0};
  if (count < 6 || count > 7 || !readPlainNumbers(count, args, x))
    return call.error(errorvalue::value);
  a.cost = x[0];
  a.salvage = x[3];
  a.rate = x[5];
  const double purchased = x[1], firstPeriod = x[2], period = x[4], basis = x[6];
  double days = 0, year = 0;
  if (a.cost <= 0 || a.salvage < 0 || a.salvage > a.cost || period < 0 || a.rate <= 0 ||
      std::trunc(basis) == 2 || !yearFraction(purchased, firstPeriod, basis, days, year))
    return call.error(errorvalue::num);
  a.firstYearShare = days / year;
  a.life = std::ceil(1 / a.rate);
  a.periods = std::trunc(period);
  if (a.salvage == a.cost || period > a.life) return call.number(0);
  if (periodWalkTooLong(a.periods)) return call.error(errorvalue::num);
  return nullptr;
}

// The degressive coefficient by the life in years.
double degressiveCoefficient(double life) {
  if (life <= 4) return 1.5;
  if (life <= 6) return 2;
  return 2.5;
}

double roundedHalfUp(double x) { return std::trunc(x + 0.5); }

}  // namespace

Value* fnAMORLINC(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  Amortization a;
  if (Value* done = openAmortization(call, count, args, L"AMORLINC", a)) return done;
  double firstRate = a.firstYearShare * a.rate;
  if (firstRate * a.cost == 0) firstRate = a.rate;
  const double first = std::min(a.cost - a.salvage, firstRate * a.cost);
  if (a.periods == 0) return call.number(first);
  double remaining = a.cost - a.salvage - first;
  double d = a.rate * a.cost;
  for (double i = 1; i <= a.periods; ++i) {
    d = std::min(remaining, d);
    remaining -= d;
  }
  return call.number(d);
}

Value* fnAMORDEGRC(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  Amortization a;
  if (Value* done = openAmortization(call, count, args, L"AMORDEGRC", a)) return done;
  double life = a.life;
  if (life < 3) return call.error(errorvalue::num);
  const double q = degressiveCoefficient(life) * a.rate;
  double firstRate = a.firstYearShare * q;
  if (firstRate * a.cost == 0)
    firstRate = q;
  else
    life += 1;  // the partial first year adds a period
  const double first = roundedHalfUp(std::min(a.cost - a.salvage, firstRate * a.cost));
  if (a.periods == 0) return call.number(first);
  double book = a.cost - first, d = first;
  bool lastTwoYears = false;
  for (double i = 1; i <= a.periods; ++i) {
    // The last years depreciate half, then the rest, of the book value.
    double rate = q;
    if (lastTwoYears) {
      rate = 1;
    } else if (life - i == 3) {
      rate = 0.5;
      lastTwoYears = true;
    }
    if (a.salvage > book) {
      d = 0;
      break;
    }
    d = rate * book;
    book -= d;
  }
  return call.number(roundedHalfUp(d));
}

}  // namespace kelvo
