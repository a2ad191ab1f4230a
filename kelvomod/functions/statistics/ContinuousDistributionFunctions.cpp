// The continuous families on plain numbers: beta, chi-square, F, gamma,
// lognormal, normal and Student t, with their inverses, GAUSS and PHI.
#include "kelvomod/distributions/families/BetaMath.h"
#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/GammaMath.h"
#include "kelvomod/distributions/families/PearsonMath.h"
#include "kelvomod/functions/statistics/DistributionArguments.h"
#include "kelvomod/functions/statistics/DistributionFunctions.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "kelvomod/numeric/special/NormalMath.h"
#include "kelvomod/numeric/special/StatusWrappers.h"
#include "kelvomod/numeric/special/StudentHelpers.h"
#include "kelvomod/runtime/Value.h"

#include <limits>

namespace kelvo {
namespace {

// Degrees of freedom of the chi-square and F functions: at least 1 and
// below 1e11 before they are cut.
bool degreesInRange(double df) { return df >= 1 && df < 1e11; }

// Both ends are included, so callers whose inverse has no finite value at 0 or 1 must treat those
// ends themselves. NaN fails both comparisons and is not a probability.
bool isProbability(double p) { return p >= 0 && p <= 1; }

// BETA.DIST (x, alpha, beta, cumulative, [A], [B]) and BETADIST (x, alpha,
// beta, [A], [B], always cumulative).
Value* betaCdfEntry(std::int32_t count, const Value* args, Context* ctx, bool withFlag) {
  // The flag moves the bounds by one place: with it A and B are a[4] and a[5], without it a[3] and
  // a[4].
  const std::int32_t at = withFlag ? 4 : 3;  // the position of A; B follows
  std::array<double, 6> defaults{0, 0, 0, 0, 0, 0};
  // The default interval is 0 to 1. Only B needs setting, in slot 5 with the flag and slot 4
  // without it, since A's default is already 0.
  defaults[at + 1] = 1;
  return distributionList(ctx, count, args, L"BETADIST", at, defaults,
                          [&](FunctionCall& call, const std::array<double, 6>& a) {
                            const double x = a[0], lower = a[at], upper = a[at + 1];
                            // x may lie on either bound, but the interval must have a positive
                            // width. With the default bounds x = 1 is accepted and x = 1.5 gives
                            // #NUM!.
                            if (a[1] <= 0 || a[2] <= 0 || lower > x || upper < x || lower >= upper)
                              return call.error(errorvalue::num);
                            BetaMath record;
                            record.alpha1 = a[1];
                            record.alpha2 = a[2];
                            record.lower = lower;
                            record.upper = upper;
                            // The condition groups as (!withFlag || a[3] != 0). Testing withFlag
                            // first matters because in BETADIST a[3] is the bound A, so its usual
                            // value 0 must not turn the result into a density.
                            record.cumulative = !withFlag || a[3] != 0 ? 1 : 0;
                            return evaluatedResult(call,
                                                   [&](double* out) { return record.cdf(x, out); });
                          });
}

}  // namespace

Value* fnBETA_DIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return betaCdfEntry(count, args, ctx, true);
}

Value* fnBETADIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return betaCdfEntry(count, args, ctx, false);
}

Value* fnBETAINV(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  // Slots 3 and 4 are the bounds A and B, which default to 0 and 1.
  return distributionList(ctx, count, args, L"BETAINV", 3, std::array<double, 5>{0, 0, 0, 0, 1},
                          [](FunctionCall& call, const std::array<double, 5>& a) {
                            const double p = a[0], lower = a[3], upper = a[4];
                            if (!isProbability(p) || a[1] <= 0 || a[2] <= 0 || lower >= upper)
                              return call.error(errorvalue::num);
                            // The ends of the probability range map exactly to the ends of the
                            // interval, so they are answered without running the inversion.
                            if (p == 0) return call.number(lower);
                            if (p == 1) return call.number(upper);
                            // The upper bound goes before the lower one in this call, the reverse
                            // of the worksheet order.
                            return finiteResult(call, betaInvScaled(a[1], a[2], p, upper, lower));
                          });
}

Value* fnCHIDIST(Value* /*result*/, Value* x, Value* df, Context* ctx) {
  FunctionCall call(ctx);
  // A non-null pointer means the call is already decided and must be returned unchanged. The
  // number fields of x and df are read only after this.
  if (Value* decided = openDistributionPair(call, *x, *df, L"CHIDIST")) return decided;
  if (x->number < 0 || !degreesInRange(df->number)) return call.error(errorvalue::num);
  // The degrees are cut after the range check, so 4.7 counts as 4, while 0.9 has already been
  // refused instead of becoming 0. The first element equals the number of values that follow it,
  // as in the other record arrays here.
  const double record[2] = {1, truncated(df->number)};
  return evaluatedResult(call,
                         [&](double* out) { return chiSquareTailStatus(record, x->number, out); });
}

Value* fnCHISQ_DIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"CHIDIST", 2, std::array<double, 3>{0, 0, 0},
                          [](FunctionCall& call, const std::array<double, 3>& a) {
                            const double x = a[0], df = a[1];
                            if (x <= 0) return call.number(0);
                            // Any nonzero flag selects the cumulative form. Both helpers take the
                            // degrees of freedom before x.
                            return finiteResult(
                                call, a[2] != 0 ? chiSquareCdf(df, x) : chiSquarePdf(df, x));
                          });
}

// upperTail decides which tail p measures: nonzero inverts the upper tail, zero the lower one.
Value* fnCHIINV(Value* /*result*/, Value* p, Value* df, Context* ctx, std::int32_t upperTail) {
  FunctionCall call(ctx);
  if (Value* decided = openDistributionPair(call, *p, *df, L"CHIINV")) return decided;
  const double q = p->number;
  // Zero is refused but 1 is accepted, and the case of 1 is settled below before any inversion.
  if (q <= 0 || q > 1 || !degreesInRange(df->number)) return call.error(errorvalue::num);
  const double n = truncated(df->number);
  // A chi-square variable is never negative, so all its probability lies above 0 and the
  // upper-tail answer for 1 is 0. The lower-tail answer would be infinite, and the largest finite
  // double stands in for it.
  if (q == 1) return call.number(upperTail ? 0 : std::numeric_limits<double>::max());
  return finiteResult(call, upperTail ? chiSquareInvUpper(n, q) : chiSquareInv(n, q));
}

Value* fnFDIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"FDIST", 3, std::array<double, 3>{0, 0, 0},
                          [](FunctionCall& call, const std::array<double, 3>& a) {
                            // x = 0 is allowed. Both degrees are checked before they are cut, so
                            // 0.5 is an error and 1.9 becomes 1.
                            if (a[0] < 0 || !degreesInRange(a[1]) || !degreesInRange(a[2]))
                              return call.error(errorvalue::num);
                            // The numerator degrees come before the denominator degrees; the F
                            // distribution is not symmetric in them, so swapping the two changes
                            // the result.
                            const double record[3] = {2, truncated(a[1]), truncated(a[2])};
                            return evaluatedResult(
                                call, [&](double* out) { return fTailStatus(record, a[0], out); });
                          });
}

Value* fnF_DIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"FDIST", 3, std::array<double, 4>{0, 0, 0, 0},
                          [](FunctionCall& call, const std::array<double, 4>& a) {
                            if (a[0] < 0 || !degreesInRange(a[1]) || !degreesInRange(a[2]))
                              return call.error(errorvalue::num);
                            // Unlike fnFDIST, which asks for the tail probability, this goes
                            // through cdf with a flag that chooses between the cumulative and the
                            // density form.
                            FMath record;
                            record.df1 = truncated(a[1]);
                            record.df2 = truncated(a[2]);
                            record.cumulative = a[3] != 0 ? 1 : 0;
                            return evaluatedResult(
                                call, [&](double* out) { return record.cdf(a[0], out); });
                          });
}

namespace {

// FINV (upper tail) and F.INV (lower tail).
Value* fInverseEntry(std::int32_t count, const Value* args, Context* ctx, bool upperTail) {
  // p and the degrees are checked and cut the same way for both functions; upperTail changes only
  // the answers at 0 and 1 and the helper that is called.
  return distributionList(ctx, count, args, L"FINV", 3, std::array<double, 3>{0, 0, 0},
                          [&](FunctionCall& call, const std::array<double, 3>& a) {
                            const double p = a[0];
                            if (!isProbability(p) || !degreesInRange(a[1]) || !degreesInRange(a[2]))
                              return call.error(errorvalue::num);
                            const double d1 = truncated(a[1]), d2 = truncated(a[2]);
                            const double largest = std::numeric_limits<double>::max();
                            // The two ends mirror each other by tail. For p = 0, FINV gives the
                            // largest double and F.INV gives 0; for p = 1 it is the other way
                            // round. The largest double takes the place of infinity, and the
                            // helpers are called only for p strictly between 0 and 1.
                            if (p == 0) return call.number(upperTail ? largest : 0);
                            if (p == 1) return call.number(upperTail ? 0 : largest);
                            return finiteResult(
                                call, upperTail ? fDistInvUpper(d1, d2, p) : fDistInv(d1, d2, p));
                          });
}

}  // namespace

Value* fnFINV(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return fInverseEntry(count, args, ctx, true);
}

Value* fnF_INV(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return fInverseEntry(count, args, ctx, false);
}

Value* fnGAMMADIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"GAMMADIST", 4, std::array<double, 4>{0, 0, 0, 0},
                          [](FunctionCall& call, const std::array<double, 4>& a) {
                            // x may be 0, but shape and scale must be strictly positive.
                            if (a[0] < 0 || a[1] <= 0 || a[2] <= 0)
                              return call.error(errorvalue::num);
                            GammaMath record;
                            record.shape = a[1];
                            record.scale = a[2];
                            // The flag is reduced to 1 or 0, so flags such as -1 or 5 mean
                            // cumulative just as 1 does.
                            record.cumulative = a[3] != 0 ? 1 : 0;
                            return evaluatedResult(
                                call, [&](double* out) { return record.cdf(a[0], out); });
                          });
}

Value* fnGAMMAINV(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"GAMMAINV", 3, std::array<double, 3>{0, 0, 0},
                          [](FunctionCall& call, const std::array<double, 3>& a) {
                            // There is no shortcut for p = 0 or p = 1 as in fInverseEntry, so both
                            // ends go on to gammaInvScaled.
                            if (!isProbability(a[0]) || a[1] <= 0 || a[2] <= 0)
                              return call.error(errorvalue::num);
                            // The probability comes last here although it is the first worksheet
                            // argument.
                            return finiteResult(call, gammaInvScaled(a[1], a[2], a[0]));
                          });
}

namespace {

// LOGNORM.DIST (with the flag) and LOGNORMDIST (always cumulative).
Value* logNormalEntry(std::int32_t count, const Value* args, Context* ctx, bool withFlag) {
  return distributionList(ctx, count, args, L"LOGNORMDIST", 3, std::array<double, 4>{0, 0, 0, 0},
                          [&](FunctionCall& call, const std::array<double, 4>& a) {
                            // The logarithm of x is needed, so x = 0 is refused as well as
                            // negative x. The mean a[1] is a mean of logarithms and may have any
                            // sign.
                            if (a[0] <= 0 || a[2] <= 0) return call.error(errorvalue::num);
                            LogNormalMath record;
                            record.mu = a[1];
                            record.sigma = a[2];
                            // LOGNORMDIST has no flag argument and slot 3 stays at its default 0;
                            // without the !withFlag test it would return the density.
                            record.cumulative = !withFlag || a[3] != 0 ? 1 : 0;
                            return evaluatedResult(
                                call, [&](double* out) { return record.cdf(a[0], out); });
                          });
}

}  // namespace

Value* fnLOGNORM_DIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return logNormalEntry(count, args, ctx, true);
}

Value* fnLOGNORMDIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return logNormalEntry(count, args, ctx, false);
}

Value* fnNORMDIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"NORMDIST", 4, std::array<double, 4>{0, 0, 0, 0},
                          [](FunctionCall& call, const std::array<double, 4>& a) {
                            // Only the standard deviation is restricted; x and the mean may be any
                            // numbers.
                            if (a[2] <= 0) return call.error(errorvalue::num);
                            NormalMath record;
                            record.mean = a[1];
                            record.stdev = a[2];
                            record.cumulative = a[3] != 0 ? 1 : 0;
                            return evaluatedResult(
                                call, [&](double* out) { return record.cdf(a[0], out); });
                          });
}

Value* fnNORMINV(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"NORMINV", 3, std::array<double, 3>{0, 0, 0},
                          [](FunctionCall& call, const std::array<double, 3>& a) {
                            // Both ends are excluded because the normal quantile is infinite at 0
                            // and at 1.
                            if (a[0] <= 0 || a[0] >= 1 || a[2] <= 0)
                              return call.error(errorvalue::num);
                            double z = 0;
                            if (normalStdInvClamped(a[0], &z) != kEvalOk)
                              return call.error(errorvalue::num);
                            // The standard quantile is stretched and shifted: p = 0.975 gives z of
                            // about 1.96, so mean 100 and standard deviation 15 give about 129.4.
                            return finiteResult(call, a[1] + a[2] * z);
                          });
}

Value* fnNORM_S_DIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"NORMSDIST", 2, std::array<double, 2>{0, 0},
                          [](FunctionCall& call, const std::array<double, 2>& a) {
                            // The flag is passed on as given, not reduced to 0 or 1 as in
                            // fnNORMDIST, so normalStdCdfOrPdf reads it directly.
                            const double record[2] = {1, a[1]};
                            return evaluatedResult(call, [&](double* out) {
                              return normalStdCdfOrPdf(record, a[0], out);
                            });
                          });
}

Value* fnNORMSDIST(Value* /*result*/, Value* z, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* decided = openDistributionSingle(call, *z, L"NORMSDIST")) return decided;
  // Mean 0 and standard deviation 1 make this the standard normal, so z = 0 gives 0.5.
  return finiteResult(call, normalCdf(z->number, 0, 1));
}

Value* fnNORMSINV(Value* /*result*/, Value* p, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* decided = openDistributionSingle(call, *p, L"NORMSINV")) return decided;
  // p is not checked against 0 and 1 here; the status of normalStdInvClamped goes to
  // evaluatedResult together with the value. NORMINV tests p itself before it calls the same
  // helper.
  return evaluatedResult(call, [&](double* out) { return normalStdInvClamped(p->number, out); });
}

Value* fnTDIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
               std::int32_t twoTailed) {
  // twoTailed only supplies the default of the third argument, 2 or 1 tails; a third argument that
  // is given replaces it.
  return distributionList(
      ctx, count, args, L"TDIST", 2, std::array<double, 3>{0, 0, twoTailed ? 2.0 : 1.0},
      [](FunctionCall& call, const std::array<double, 3>& a) {
        // Here the values are cut first and tested afterwards: df = 1.9 passes as 1, df = 0.9
        // becomes 0 and fails, and tails = 2.5 counts as 2.
        const double df = truncated(a[1]);
        const double tails = truncated(a[2]);
        if (df < 1 || (tails != 1 && tails != 2)) return call.error(errorvalue::num);
        // A two-tailed probability exists only for x >= 0.
        if (tails == 2 && a[0] < 0) return call.error(errorvalue::num);
        const double record[3] = {2, df, tails};
        return evaluatedResult(call,
                               [&](double* out) { return studentTailStatus(record, a[0], out); });
      });
}

Value* fnT_DIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"TDIST", 2, std::array<double, 3>{0, 0, 0},
                          [](FunctionCall& call, const std::array<double, 3>& a) {
                            const double df = truncated(a[1]);
                            // Only the lower limit is tested, without the 1e11 ceiling of the
                            // chi-square and F functions. Negative x needs no check because the t
                            // distribution covers the whole line.
                            if (df < 1) return call.error(errorvalue::num);
                            StudentMath record;
                            record.df = df;
                            record.cumulative = a[2] != 0 ? 1 : 0;
                            return evaluatedResult(
                                call, [&](double* out) { return record.cdf(a[0], out); });
                          });
}

namespace {

// TINV (two-tailed, upper) and T.INV (left-tailed).
Value* studentInverseEntry(Value* p, Value* df, Context* ctx, bool twoTailed) {
  // Both functions share the checks and part only at the choice of tail. The degrees are cut
  // before they are compared with 1, as in TDIST.
  FunctionCall call(ctx);
  if (Value* decided = openDistributionPair(call, *p, *df, L"TINV")) return decided;
  const double q = p->number;
  const double n = truncated(df->number);
  if (!isProbability(q) || n < 1) return call.error(errorvalue::num);
  // The left-tailed case must leave before the q == 1 shortcut, which holds only for two tails.
  if (!twoTailed) return finiteResult(call, studentInv(n, q));
  // Two tails that together hold all the probability meet at the centre of the distribution, which
  // is 0.
  if (q == 1) return call.number(0);
  // q covers both tails, so half of it belongs to the upper one: q = 0.05 with 10 degrees looks up
  // 0.025 and gives about 2.228.
  return finiteResult(call, studentInvUpper(n, q / 2));
}

}  // namespace

Value* fnTINV(Value* /*result*/, Value* p, Value* df, Context* ctx) {
  return studentInverseEntry(p, df, ctx, true);
}

Value* fnT_INV(Value* /*result*/, Value* p, Value* df, Context* ctx) {
  return studentInverseEntry(p, df, ctx, false);
}

Value* fnGAUSS(Value* /*result*/, Value* z) {
  // There is no Context parameter, so the call is built from the argument itself.
  FunctionCall call(*z);
  if (Value* decided = openDistributionSingle(call, *z, L"GAUSS")) return decided;
  // Subtracting 0.5 leaves the probability between the mean and z: z = 1 gives about 0.8413 - 0.5
  // = 0.3413, z = 0 gives 0, and negative z gives a negative result.
  return finiteResult(call, normalCdf(z->number, 0, 1) - 0.5);
}

Value* fnPHI(Value* /*result*/, Value* z) {
  FunctionCall call(*z);
  if (Value* decided = openDistributionSingle(call, *z, L"PHI")) return decided;
  // This is the height of the standard normal density, not a probability: z = 0 gives about
  // 0.3989, and z and -z give the same value.
  return finiteResult(call, normalPdf(z->number, 0, 1));
}

}  // namespace kelvo
