// The power-law and heavy-tailed family functions: QorPareto, QorPareto2, QorBurr12,
// QorDagum, QorFrechet, QorLogLogistic, QorWeibull and QorRayleigh.

#include "kelvomod/distributions/families/CBurrDist.h"
#include "kelvomod/distributions/families/CDagumDist.h"
#include "kelvomod/distributions/families/CFrechetDist.h"
#include "kelvomod/distributions/families/CLogLogisticDist.h"
#include "kelvomod/distributions/families/CPareto2Dist.h"
#include "kelvomod/distributions/families/CParetoDist.h"
#include "kelvomod/distributions/families/CRayleighDist.h"
#include "kelvomod/distributions/families/CWeibullDist.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

// Class, draw method and sum method must all belong to the same distribution. Many rows here have
// equal parameter counts, so a method taken from a neighbouring row could compile and give
// variates that do not match the class.
const DistributionMember kParetoMember =
    member_hooks::row<CParetoDist, 2, &CVariateGenerator::drawPareto,
                      &CVariateGenerator::sumPareto>(1326, L"QorPareto", dist_kind::pareto);

// Kept apart from kParetoMember in class, methods, code and kind, although both take two
// parameters, so a change to one does not reach the other.
const DistributionMember kPareto2Member =
    member_hooks::row<CPareto2Dist, 2, &CVariateGenerator::drawPareto2,
                      &CVariateGenerator::sumPareto2>(1327, L"QorPareto2", dist_kind::pareto2);

// Four parameters, so the hooks work with p[0] to p[3]. The row has no accessor and is used by
// QorBurr12 alone.
const DistributionMember kBurr12Member =
    member_hooks::row<CBurrDist, 4, &CVariateGenerator::drawBurr, &CVariateGenerator::sumBurr>(
        9401, L"QorBurr12", dist_kind::burr);

// Same parameter count as the Burr row, and likewise without an accessor.
const DistributionMember kDagumMember =
    member_hooks::row<CDagumDist, 4, &CVariateGenerator::drawDagum, &CVariateGenerator::sumDagum>(
        9402, L"QorDagum", dist_kind::dagum);

// Three parameters, one more than the Weibull row.
const DistributionMember kFrechetMember =
    member_hooks::row<CFrechetDist, 3, &CVariateGenerator::drawFrechet,
                      &CVariateGenerator::sumFrechet>(9406, L"QorFrechet", dist_kind::frechet);

const DistributionMember kLogLogisticMember =
    member_hooks::row<CLogLogisticDist, 3, &CVariateGenerator::drawLogLogistic,
                      &CVariateGenerator::sumLogLogistic>(1321, L"QorLogLogistic",
                                                          dist_kind::logLogistic);

// With two parameters the row has no separate shift parameter; a shift reaches the generator
// through the draw request, as in the hooks written out for the other families.
const DistributionMember kWeibullMember =
    member_hooks::row<CWeibullDist, 2, &CVariateGenerator::drawWeibull,
                      &CVariateGenerator::sumWeibull>(1338, L"QorWeibull", dist_kind::weibull);

// A Rayleigh distribution is a Weibull with shape 2 and a scale larger by the square root of 2, so
// a Rayleigh scale of 10 matches a Weibull scale of about 14.14. It still has its own row, so that
// its own class, code and kind are used.
const DistributionMember kRayleighMember =
    member_hooks::row<CRayleighDist, 1, &CVariateGenerator::drawRayleigh,
                      &CVariateGenerator::sumRayleigh>(1332, L"QorRayleigh", dist_kind::rayleigh);

}  // namespace

// These accessors are the only way for other source files to reach the rows, which have internal
// linkage. QorBurr12 and QorDagum have none.
const DistributionMember& continuous_member::frechet() { return kFrechetMember; }
const DistributionMember& continuous_member::logLogistic() { return kLogLogisticMember; }
const DistributionMember& continuous_member::pareto() { return kParetoMember; }
const DistributionMember& continuous_member::pareto2() { return kPareto2Member; }
const DistributionMember& continuous_member::rayleigh() { return kRayleighMember; }
// Returns the same object that QorWeibull runs with, so a change to the row affects that function
// and the entries that borrow it alike.
const DistributionMember& continuous_member::weibull() { return kWeibullMember; }

Value* QorPareto(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx) {
  return runDistributionFunction(kParetoMember, variableIndex, count, args, ctx);
}

Value* QorPareto2(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runDistributionFunction(kPareto2Member, variableIndex, count, args, ctx);
}

// The row's name, not this function's, is what the frame receives, so the two have to be kept in
// step by hand when either is renamed.
Value* QorBurr12(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx) {
  return runDistributionFunction(kBurr12Member, variableIndex, count, args, ctx);
}

Value* QorDagum(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                Context* ctx) {
  return runDistributionFunction(kDagumMember, variableIndex, count, args, ctx);
}

Value* QorFrechet(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runDistributionFunction(kFrechetMember, variableIndex, count, args, ctx);
}

Value* QorLogLogistic(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runDistributionFunction(kLogLogisticMember, variableIndex, count, args, ctx);
}

Value* QorWeibull(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runDistributionFunction(kWeibullMember, variableIndex, count, args, ctx);
}

// Only the choice of row sets this function apart from the others in the family; a change to its
// parameters belongs in kRayleighMember.
Value* QorRayleigh(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runDistributionFunction(kRayleighMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
