// Cost of BESSELJ and BESSELY by order: small orders run the C library's
// recurrence over every order, orders from kBesselLargeOrder up the
// asymptotic path, whose cost depends only on the region of x (Debye's
// expansions alone, or the recurrence across the band around x = n).
#include <benchmark/benchmark.h>

#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

using kelvo::Context;
using kelvo::Value;

namespace {

using BesselWorksheetFunction = Value* (*)(Value*, Value*, Value*, Context*);

void besselLoop(benchmark::State& state, BesselWorksheetFunction f, double x, double n) {
  Context ctx;
  Value scratch{&ctx}, xValue{&ctx}, nValue{&ctx}, target{&ctx};
  ctx.scratchValue = &scratch;
  xValue.setNumber(x);
  nValue.setNumber(n);
  for (auto _ : state) {
    target.assign(*f(&target, &xValue, &nValue, &ctx));
    benchmark::DoNotOptimize(&target);
  }
  ctx.scratchValue = nullptr;
}

constexpr double kHighestOrder = 2147483647.0;

}  // namespace

BENCHMARK_CAPTURE(besselLoop, BESSELJ_order10, kelvo::fnBESSELJ, 12.5, 10);
BENCHMARK_CAPTURE(besselLoop, BESSELJ_order9999, kelvo::fnBESSELJ, 12000.5, 9999);
BENCHMARK_CAPTURE(besselLoop, BESSELJ_highestOrder_farAbove, kelvo::fnBESSELJ, 3e9, kHighestOrder);
BENCHMARK_CAPTURE(besselLoop, BESSELJ_highestOrder_atOrder, kelvo::fnBESSELJ, 2147483648.0,
                  kHighestOrder);
BENCHMARK_CAPTURE(besselLoop, BESSELJ_highestOrder_below, kelvo::fnBESSELJ, 2147400000.0,
                  kHighestOrder);
BENCHMARK_CAPTURE(besselLoop, BESSELY_order9999, kelvo::fnBESSELY, 12000.5, 9999);
BENCHMARK_CAPTURE(besselLoop, BESSELY_highestOrder_farAbove, kelvo::fnBESSELY, 3e9, kHighestOrder);
BENCHMARK_CAPTURE(besselLoop, BESSELY_highestOrder_atOrder, kelvo::fnBESSELY, 2147483648.0,
                  kHighestOrder);
