#pragma once
// The distribution functions on plain numbers: the beta, binomial,
// chi-square, F, gamma, hypergeometric, lognormal, normal and Student t
// families with their inverses, the critical binomial value, GAUSS, PHI,
// PERMUT and PERMUTATIONA. Each reads its arguments in one of the shapes of
// DistributionArguments.h, checks their ranges (#NUM!), and evaluates a
// distribution evaluator record or a special function. Each returns the
// Value that holds its result, the calling thread's scratch Value; result
// is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// BETA.DIST(x, alpha, beta, cumulative, [A = 0], [B = 1]).
Value* fnBETA_DIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// BETADIST(x, alpha, beta, [A = 0], [B = 1]), always cumulative.
Value* fnBETADIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// BETAINV(p, alpha, beta, [A = 0], [B = 1]).
Value* fnBETAINV(Value* result, std::int32_t count, Value* args, Context* ctx);
// BINOM.DIST.RANGE(trials, p, s, [s2 = s]).
Value* fnBINOM_DIST_RANGE(Value* result, std::int32_t count, Value* args);
// BINOMDIST(k, n, p, cumulative).
Value* fnBINOMDIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// CHIDIST(x, df): the upper tail.
Value* fnCHIDIST(Value* result, Value* x, Value* df, Context* ctx);
// CHISQ.DIST(x, df, [cumulative = 0]).
Value* fnCHISQ_DIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// CHIINV(p, df) with upperTail set, CHISQ.INV(p, df) with it clear.
Value* fnCHIINV(Value* result, Value* p, Value* df, Context* ctx, std::int32_t upperTail);
// CRITBINOM(trials, p, alpha).
Value* fnCRITBINOM(Value* result, std::int32_t count, Value* args, Context* ctx);
// FDIST(x, d1, d2): the upper tail.
Value* fnFDIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// F.DIST(x, d1, d2, [cumulative = 0]).
Value* fnF_DIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// FINV(p, d1, d2): the x above which the probability is p.
Value* fnFINV(Value* result, std::int32_t count, Value* args, Context* ctx);
// F.INV(p, d1, d2): the x below which the probability is p.
Value* fnF_INV(Value* result, std::int32_t count, Value* args, Context* ctx);
// GAMMADIST(x, alpha, beta, cumulative).
Value* fnGAMMADIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// GAMMAINV(p, alpha, beta).
Value* fnGAMMAINV(Value* result, std::int32_t count, Value* args, Context* ctx);
// HYPGEOMDIST(k, n, K, N, [cumulative = 0]).
Value* fnHYPGEOMDIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// LOGNORM.DIST(x, mean, sd, [cumulative = 0]).
Value* fnLOGNORM_DIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// LOGNORMDIST(x, mean, sd), always cumulative.
Value* fnLOGNORMDIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// NORMDIST(x, mean, sd, cumulative).
Value* fnNORMDIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// NORMINV(p, mean, sd).
Value* fnNORMINV(Value* result, std::int32_t count, Value* args, Context* ctx);
// NORM.S.DIST(z, cumulative).
Value* fnNORM_S_DIST(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnNORMSDIST(Value* result, Value* z, Context* ctx);
Value* fnNORMSINV(Value* result, Value* p, Context* ctx);
// TDIST(x, df, tails), T.DIST.RT(x, df) and, with twoTailed set,
// T.DIST.2T(x, df).
Value* fnTDIST(Value* result, std::int32_t count, Value* args, Context* ctx,
               std::int32_t twoTailed);
// T.DIST(x, df, [cumulative = 0]).
Value* fnT_DIST(Value* result, std::int32_t count, Value* args, Context* ctx);
// TINV(p, df): the two-tailed inverse.
Value* fnTINV(Value* result, Value* p, Value* df, Context* ctx);
// T.INV(p, df): the left-tailed inverse.
Value* fnT_INV(Value* result, Value* p, Value* df, Context* ctx);
Value* fnGAUSS(Value* result, Value* z);
Value* fnPHI(Value* result, Value* z);
Value* fnPERMUT(Value* result, Value* n, Value* k, Context* ctx);
Value* fnPERMUTATIONA(Value* result, Value* n, Value* k);

}  // namespace kelvo
