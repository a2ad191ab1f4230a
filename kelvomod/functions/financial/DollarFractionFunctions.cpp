#include "kelvomod/functions/financial/DollarFractionFunctions.h"

#include "kelvomod/functions/date/DateArguments.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// The smallest power of ten above a whole denominator g of 1 or more.
double powerOfTenAbove(double g) {
  double p = 10;
  while (p <= g) p *= 10;
  return p;
}

// The shared frame of the two conversions: the analysis and dependency
// operations, the error arguments, the kinds, then the fraction's checks.
// Null with x and fraction read, else the call's result.
Value* openDollarFraction(FunctionCall& call, Value& dollar, Value& fraction, const wchar_t* name,
                          double& x, double& f) {
  if (openTwoDateArguments(dollar, fraction, name)) return call.result();
  if (!readPlainNumbers(1, &dollar, &x) || !readPlainNumbers(1, &fraction, &f))
    return call.error(errorvalue::value);
  if (f < 0) return call.error(errorvalue::num);
  if (f == 0) return call.error(errorvalue::div0);
  return nullptr;
}

}  // namespace

Value* fnDOLLARDE(Value* /*result*/, Value* dollar, Value* fraction, Context* context) {
  FunctionCall call(context);
  double x = 0, f = 0;
  if (Value* done = openDollarFraction(call, *dollar, *fraction, L"DOLLARDE", x, f)) return done;
  if (f == 1) return call.number(x);
  const double g = std::trunc(f);
  if (g == 0) return call.error(errorvalue::div0);
  const double whole = std::trunc(x);
  return call.number((x - whole) * powerOfTenAbove(g) / g + whole);
}

Value* fnDOLLARFR(Value* /*result*/, Value* dollar, Value* fraction, Context* context) {
  FunctionCall call(context);
  double x = 0, f = 0;
  if (Value* done = openDollarFraction(call, *dollar, *fraction, L"DOLLARFR", x, f)) return done;
  if (f == 1) return call.number(x);
  const double g = std::trunc(f);
  const double whole = std::trunc(x);
  if (g == 0) return call.number(whole);
  return call.number((x - whole) * g / powerOfTenAbove(g) + whole);
}

}  // namespace kelvo
