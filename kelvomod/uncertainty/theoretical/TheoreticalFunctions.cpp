#include "kelvomod/uncertainty/theoretical/TheoreticalFunctions.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/simulation/UncertainVarLookup.h"

#include <cmath>

namespace kelvo {
namespace {

// The property that a member reads of the distribution, at the second
// argument's number x for the two-argument members.
using TheoreticalProperty = double (*)(const CDist& d, double x);

// The common steps: settings present, the second argument a number (for
// two-argument members), the variable's kept distribution, a finite value.
Value* theoreticalValue(Context* ctx, std::int32_t count, const Value* args, bool takesNumber,
                        TheoreticalProperty property) {
  FunctionCall call(ctx);
  if (!ctx->simulation) return call.error(errorvalue::na);
  double x = 0;
  if (takesNumber) {
    if (count < 2 || args[1].kind > kind::number) return call.error(errorvalue::value);
    x = args[1].number;
  }
  if (count < 1 || !ctx->model) return call.error(errorvalue::na);
  const UncertainVar* variable = ctx->model->uncertainVarAt(uncertainVarIndexOf(ctx, args[0]));
  if (!variable || !variable->keptDist) return call.error(errorvalue::na);
  const double y = property(*variable->keptDist, x);
  if (!std::isfinite(y)) return call.error(errorvalue::na);
  return call.number(y);
}

double theoKurtosis(const CDist& d, double) { return d.kurtosis(); }
double theoMax(const CDist& d, double) { return d.supportUpper; }
double theoMean(const CDist& d, double) { return d.mean(); }
double theoMedian(const CDist& d, double) { return d.median(); }
double theoMin(const CDist& d, double) { return d.supportLower; }
double theoMode(const CDist& d, double) { return d.mode(); }
double theoRange(const CDist& d, double) { return d.supportUpper - d.supportLower; }
double theoSkewness(const CDist& d, double) { return d.skewness(); }
double theoStdDev(const CDist& d, double) { return std::sqrt(d.variance()); }
double theoVariance(const CDist& d, double) { return d.variance(); }
double theoPtoX(const CDist& d, double p) { return d.inverseCdf(p); }
double theoQtoX(const CDist& d, double q) { return d.inverseCdf(1 - q); }
double theoXtoP(const CDist& d, double x) { return d.cdf(x); }
double theoXtoQ(const CDist& d, double x) { return 1 - d.cdf(x); }
double theoXtoY(const CDist& d, double x) { return d.pdf(x); }

}  // namespace

Value* QorTheoKurtosis(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoKurtosis);
}
Value* QorTheoMax(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoMax);
}
Value* QorTheoMean(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoMean);
}
Value* QorTheoMedian(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoMedian);
}
Value* QorTheoMin(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoMin);
}
Value* QorTheoMode(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoMode);
}
Value* QorTheoPercentile(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, true, theoPtoX);
}
Value* QorTheoPercentileD(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, true, theoQtoX);
}
Value* QorTheoRange(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoRange);
}
Value* QorTheoSkewness(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoSkewness);
}
Value* QorTheoStdDev(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoStdDev);
}
Value* QorTheoTarget(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, true, theoXtoP);
}
Value* QorTheoTargetD(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, true, theoXtoQ);
}
Value* QorTheoVariance(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, false, theoVariance);
}
Value* QorTheoPtoX(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, true, theoPtoX);
}
Value* QorTheoQtoX(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, true, theoQtoX);
}
Value* QorTheoXtoP(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, true, theoXtoP);
}
Value* QorTheoXtoQ(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, true, theoXtoQ);
}
Value* QorTheoXtoY(Value*, std::int32_t count, Value* args, Context* ctx) {
  return theoreticalValue(ctx, count, args, true, theoXtoY);
}

}  // namespace kelvo
