#include "kelvomod/functions/financial/RateFunction.h"

#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/numeric/solvers/StatusRootFinders.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// The parameter block of the rate solver: the count of the parameters that
// follow, then nper, pmt, pv, fv, type and guess.
constexpr int kRateParameters = 6;

// The annuity identity at the trial rate x: zero at the rate sought.
std::int32_t rateObjective(void* context, double x, double* y) {
  const double* block = static_cast<const double*>(context);
  const double nper = block[1], pmt = block[2], pv = block[3], fv = block[4], type = block[5];
  if (x == 0) {
    *y = pmt * nper + pv + fv;
  } else {
    const double growth = std::pow(1 + x, nper);
    const double payment = type != 0 ? (1 + x) * pmt : pmt;
    *y = (growth - 1) * payment / x + growth * pv + fv;
  }
  return std::isfinite(*y) ? 0 : static_cast<std::int32_t>(errorvalue::num);
}

// An optional argument counts as absent when the call stops before it or
// when it is a missing argument.
double optionalNumber(std::int32_t count, const Value* args, std::int32_t i, double absent) {
  if (i >= count || args[i].kind == kind::missing) return absent;
  return args[i].kind == kind::empty ? 0.0 : args[i].number;
}

}  // namespace

Value* fnRATE(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openPlainFinancial(call, count, args, L"RATE")) return opened;
  if (count < 3) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind > kind::number) return call.error(errorvalue::value);
  const double guess = optionalNumber(count, args, 5, 0.1);
  double block[kRateParameters + 1] = {kRateParameters,
                                       optionalNumber(count, args, 0, 0),
                                       optionalNumber(count, args, 1, 0),
                                       optionalNumber(count, args, 2, 0),
                                       optionalNumber(count, args, 3, 0),
                                       optionalNumber(count, args, 4, 0),
                                       guess};
  double lo = guess - 0.1, hi = guess + 0.1, root = 0;
  std::int32_t status = bracketRootCheck(lo, hi, block, rateObjective);
  if (status == 0) status = solveBrentStatus(lo, hi, block, rateObjective, 0, root);
  if (status != 0) return call.error(static_cast<ErrorValueCode>(statusToErrorValue(status)));
  return call.number(root);
}

}  // namespace kelvo
