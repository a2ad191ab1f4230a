// FACT, FACTDOUBLE, COMBIN, COMBINA and MULTINOMIAL.
#include "kelvomod/distributions/special/Factorials.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TextArgument.h"
#include "kelvomod/functions/information/InformationAnalysis.h"
#include "kelvomod/functions/integer/IntegerFunctions.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

constexpr double kLargestCount = 2147483647.0;

// A finite whole-number result; within the 32-bit range an integer.
Value* wholeResult(FunctionCall& call, double x) {
  if (!std::isfinite(x)) return call.error(errorvalue::num);
  if (std::fabs(x) <= kLargestCount) {
    call.scratch.setNumber(static_cast<double>(static_cast<std::int64_t>(x)));
    return call.result();
  }
  return call.number(x);
}

// The frame of FACT and FACTDOUBLE: errors pass, the analysis kinds go to
// the analysis operations, texts are converted; compute takes the scalar.
template <class Compute>
Value* oneWholeNumber(Value* x, const wchar_t* name, Compute compute) {
  FunctionCall call(*x);
  if (x->kind == kind::error) return call.copyOf(*x);
  if (isScalarNumberKind(x->kind)) return compute(call, x->number);
  if (Value* converted = applyToConvertedText(call, *x, [&](Value& v) {
        return isScalarNumberKind(v.kind) ? compute(call, v.number) : call.error(errorvalue::value);
      }))
    return converted;
  if (Value* analysed = informationAnalysisTail(call, *x, name)) return analysed;
  return call.error(errorvalue::value);
}

Value* factorialOf(FunctionCall& call, double x) {
  double value = 0;
  if (!factorialChecked(std::trunc(x), value)) return call.error(errorvalue::num);
  return wholeResult(call, value);
}

Value* doubleFactorialOf(FunctionCall& call, double x) {
  if (x < 0 || x >= 301) return call.error(errorvalue::num);
  const auto n = static_cast<std::int32_t>(x);
  if (n < 2) return call.number(1);
  if (n % 2 == 1) {
    double product = 1;
    for (std::int32_t f = (n + 1) / 2; f <= n; ++f) product = product * f / 2;
    return wholeResult(call, product * 2);
  }
  return wholeResult(call,
                     std::floor(std::pow(2.0, n / 2) * std::exp(std::lgamma(n / 2 + 1.0)) + 0.5));
}

// COMBIN (repetitions clear) and COMBINA (set) of two scalars.
Value* combinations(Value* n, Value* k, const wchar_t* name, bool repetitions) {
  FunctionCall call(*n);
  if (n->kind == kind::error) return call.copyOf(*n);
  if (k->kind == kind::error) return call.copyOf(*k);
  if (!isScalarNumberKind(n->kind) || !isScalarNumberKind(k->kind)) {
    if (Value* analysed =
            informationAnalysisTail(call, isScalarNumberKind(n->kind) ? *k : *n, name))
      return analysed;
    return call.error(errorvalue::value);
  }
  if (n->number < 0 || k->number < 0 || n->number < k->number) return call.error(errorvalue::num);
  const double bigN = std::trunc(n->number);
  const double bigK = std::trunc(k->number);
  if (repetitions && bigN == 0 && bigK == 0) return call.number(1);
  const double steps = repetitions ? bigK : bigN - bigK;
  double e = 1;
  for (double f = 1; f <= steps && std::isfinite(e); ++f)
    e = e * (repetitions ? bigN + f - 1 : bigK + f) / f;
  if (!std::isfinite(e)) {
    const double logValue =
        repetitions ? std::lgamma(bigN + bigK) - std::lgamma(bigN) - std::lgamma(bigK + 1)
                    : std::lgamma(bigN + 1) - std::lgamma(bigK + 1) - std::lgamma(bigN - bigK + 1);
    e = std::floor(std::exp(logValue) + 0.5);
  }
  return wholeResult(call, std::round(e));
}

}  // namespace

Value* fnFACT(Value* /*result*/, Value* x) { return oneWholeNumber(x, L"FACT", factorialOf); }

Value* fnFACTDOUBLE(Value* /*result*/, Value* x) {
  return oneWholeNumber(x, L"FACTDOUBLE", doubleFactorialOf);
}

Value* fnCOMBIN(Value* /*result*/, Value* n, Value* k) {
  return combinations(n, k, L"COMBIN", false);
}

Value* fnCOMBINA(Value* /*result*/, Value* n, Value* k) {
  return combinations(n, k, L"COMBINA", true);
}

Value* fnMULTINOMIAL(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"MULTINOMIAL")) return call.result();
  if (count <= 0) return call.error(errorvalue::na);
  double sum = 0;
  double product = 1;
  ErrorValueCode failure = 0;
  const auto take = [&](const Value& v) {
    if (v.kind == kind::error) {
      call.copyOf(v);
      return false;
    }
    if (v.kind == kind::boolean || v.kind > kind::number) {
      failure = errorvalue::value;
      return false;
    }
    double factor = 0;
    const double m = std::trunc(v.number);
    if (m < 0 || v.number >= kLargestCount || !factorialChecked(m, factor) ||
        !std::isfinite(product * factor)) {
      failure = errorvalue::num;
      return false;
    }
    sum += m;
    product *= factor;
    return true;
  };
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& arg = args[a];
    bool going = true;
    if (arg.kind == kind::array && arg.array) {
      for (std::int32_t i = 0; going && i < arg.array->rows; ++i)
        for (std::int32_t j = 0; going && j < arg.array->columns; ++j)
          going = take(arg.array->at(i, j));
    } else {
      going = take(arg);
    }
    if (!going) return failure ? call.error(failure) : call.result();
  }
  double total = 0;
  if (!factorialChecked(sum, total) || !std::isfinite(total)) return call.error(errorvalue::num);
  return wholeResult(call, std::round(total / product));
}

}  // namespace kelvo
