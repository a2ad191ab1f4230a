// The gamma family functions: QorGamma, QorErlang, QorExponential and QorChiSquare
// (whose draws take the degrees of freedom as a whole number).

#include "kelvomod/distributions/families/CErlangDist.h"
#include "kelvomod/distributions/families/CExpoDist.h"
#include "kelvomod/distributions/families/CGammaDist.h"
#include "kelvomod/distributions/families/CChiSqDist.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

// The 2 is the number of parameters the row works with, so it must change together with the
// argument lists of drawGamma and sumGamma. The closing true is set for this row and the two below
// it, while the lognormal and power-law rows leave that template argument out.
const DistributionMember kGammaMember =
    member_hooks::row<CGammaDist, 2, &CVariateGenerator::drawGamma, &CVariateGenerator::sumGamma,
                      true>(1313, L"QorGamma", dist_kind::gamma);

// Erlang has its own class and generator methods and does not go through the gamma row. No
// accessor exposes this row, so QorErlang is its only user.
const DistributionMember kErlangMember =
    member_hooks::row<CErlangDist, 2, &CVariateGenerator::drawErlang, &CVariateGenerator::sumErlang,
                      true>(1310, L"QorErlang", dist_kind::erlang);

// The parameter count is 1, so the hooks have only p[0] to work with.
const DistributionMember kExponentialMember =
    member_hooks::row<CExpoDist, 1, &CVariateGenerator::drawExponential,
                      &CVariateGenerator::sumExponential, true>(1311, L"QorExponential",
                                                                dist_kind::expo);

// The draws take the degrees of freedom truncated to a whole number; the
// class keeps them as given.
double drawChiSquareWhole(CVariateGenerator& g, const DistributionMember::Parameters& p,
                          const DrawRequest& d) {
  // With 4.7 degrees of freedom the generator receives 4, while the CChiSqDist object still holds
  // 4.7.
  return g.drawChiSquare(member_hooks::truncatedCount(p[0]), d.lower, d.upper, d.shift, d.u,
                         d.shiftedBounds);
}

double sumChiSquareWhole(CVariateGenerator& g, const DistributionMember::Parameters& p,
                         const DrawRequest& d, const CompoundRequest& c) {
  // The sum has to truncate just as drawChiSquareWhole does, or single draws and sums would follow
  // different degrees of freedom. Here countIsPlain goes before count, whereas sumCauchy takes it
  // last.
  return g.sumChiSquare(member_hooks::truncatedCount(p[0]), d.lower, d.upper, d.shift, d.u,
                        c.countIsPlain, c.count, c.deductible, c.limit, d.shiftedBounds);
}

// The hooks are passed as functions because row, which binds the generator's methods directly,
// leaves no place for the truncation.
const DistributionMember kChiSquareMember = member_hooks::rowWithHooks<CChiSqDist, 1>(
    1305, L"QorChiSquare", dist_kind::chiSq, drawChiSquareWhole, sumChiSquareWhole);

}  // namespace

// An entry that draws through this reference gets the truncating hooks too, since they belong to
// the row and not to QorChiSquare.
const DistributionMember& continuous_member::chiSquare() { return kChiSquareMember; }
const DistributionMember& continuous_member::exponential() { return kExponentialMember; }
const DistributionMember& continuous_member::gamma() { return kGammaMember; }

Value* QorGamma(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                Context* ctx) {
  return runDistributionFunction(kGammaMember, variableIndex, count, args, ctx);
}

Value* QorErlang(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx) {
  return runDistributionFunction(kErlangMember, variableIndex, count, args, ctx);
}

Value* QorExponential(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runDistributionFunction(kExponentialMember, variableIndex, count, args, ctx);
}

Value* QorChiSquare(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kChiSquareMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
