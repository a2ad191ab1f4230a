#include "kelvomod/functions/financial/TreasuryBills.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/financial/CarriedValue.h"
#include "kelvomod/functions/financial/DayCountBasis.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>

namespace kelvo {
namespace {

// The opening and the checks of the three functions: the dates compared in
// the analysis modes with the third argument combined; the dependency
// operations; an error date; dates that are booleans or not plain numbers;
// then the amount at most 0 (its trials too) and the span of the bill,
// which must be at most one year. Null with the actual days of the span,
// else the call's result.
Value* openTreasuryBill(FunctionCall& call, const Value& settlement, const Value& maturity,
                        const Value& amount, const wchar_t* name, double& days) {
  if (settlement.analysisComparison(maturity, true, name)) {
    Intermediate compared = kept(call, call.scratch);
    if (compared.analysisCombine(amount, name)) return call.result();
    return call.copyOf(compared);
  }
  if (dependenciesOfThree(settlement, maturity, amount) ||
      unionDependenciesOfArgs(
          1, &settlement,
          settlement.kind == kind::dependencySet || maturity.kind == kind::dependencySet))
    return call.result();
  for (const Value* date : {&settlement, &maturity})
    if (date->kind == kind::error) return call.copyOf(*date);
  double s = 0, m = 0, year = 0;
  if (!readPlainNumbers(1, &settlement, &s) || !readPlainNumbers(1, &maturity, &m))
    return call.error(errorvalue::value);
  if (amountRefused(call, amount, relation::lessEqual, 0, false) || m <= s ||
      amountRefused(call, amount, relation::lessEqual, 0, true) ||
      !yearFraction(s, m, 2, days, year) || m > s + actualYearLength(s, m))
    return call.error(errorvalue::num);
  return nullptr;
}

// 1 − discount × DSM ÷ 360: the price per unit of face value.
Intermediate billPrice(FunctionCall& call, const Value& discount, double days) {
  Intermediate scaled = kept(call, multiply(discount, -days / 360));
  return kept(call, add(scaled, 1.0));
}

// The price's own floor: below 0.001 (any trial of it) is #NUM!.
bool belowLeastPrice(FunctionCall& call, const Value& price, double least) {
  return amountRefused(call, price, relation::less, least, true);
}

}  // namespace

Value* fnTBILLPRICE(Value* /*result*/, Value* settlement, Value* maturity, Value* discount,
                    Context* context) {
  FunctionCall call(context);
  double days = 0;
  if (Value* done = openTreasuryBill(call, *settlement, *maturity, *discount, L"TBILLPRICE", days))
    return done;
  Intermediate unit = billPrice(call, *discount, days);
  Intermediate price = kept(call, multiply(unit, 100.0));
  if (belowLeastPrice(call, price, 0.001)) return call.error(errorvalue::num);
  return call.copyOf(price);
}

Value* fnTBILLYIELD(Value* /*result*/, Value* settlement, Value* maturity, Value* pr,
                    Context* context) {
  FunctionCall call(context);
  double days = 0;
  if (Value* done = openTreasuryBill(call, *settlement, *maturity, *pr, L"TBILLYIELD", days))
    return done;
  Intermediate ratio = kept(call, divide(100.0, *pr));
  Intermediate gain = kept(call, subtract(ratio, 1.0));
  return call.copyOf(multiply(gain, 360 / days));
}

Value* fnTBILLEQ(Value* /*result*/, Value* settlement, Value* maturity, Value* discount,
                 Context* context) {
  FunctionCall call(context);
  double days = 0;
  if (Value* done = openTreasuryBill(call, *settlement, *maturity, *discount, L"TBILLEQ", days))
    return done;
  if (days <= 182) {
    // The money-market equivalent on a year of 365 days.
    Intermediate charged = kept(call, multiply(*discount, days));
    Intermediate remaining = kept(call, subtract(360.0, charged));
    Intermediate scale = kept(call, divide(365.0, remaining));
    return call.copyOf(multiply(scale, *discount));
  }
  // The semiannual bond yield that matches the price over a longer bill.
  Intermediate price = billPrice(call, *discount, days);
  if (belowLeastPrice(call, price, 0)) return call.error(errorvalue::num);
  const double m = std::min(days / 365, 1.0);
  Intermediate inverse = kept(call, divide(1.0, price));
  Intermediate lost = kept(call, subtract(1.0, inverse));
  Intermediate weighted = kept(call, multiply(2 * m - 1, lost));
  Intermediate radicand = kept(call, subtract(m * m, weighted));
  Intermediate root = kept(call, *fnSQRT(nullptr, &radicand));
  Intermediate doubled = kept(call, multiply(2.0, root));
  Intermediate numerator = kept(call, add(-2 * m, doubled));
  return call.copyOf(divide(numerator, 2 * m - 1));
}

}  // namespace kelvo
