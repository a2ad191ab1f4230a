// The lognormal family functions: QorLogNormal, QorLognorm2, QorJohnsonSU,
// QorInvNormal and QorFatigueLife.

#include "kelvomod/distributions/base/BlockDraws.h"
#include "kelvomod/distributions/families/CFatigueDist.h"
#include "kelvomod/distributions/families/CInvGaussDist.h"
#include "kelvomod/distributions/families/CJohnsonSUDist.h"
#include "kelvomod/distributions/families/CLogNorm2Dist.h"
#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

// withBlockDraw takes the finished row and adds a hook that draws in blocks. The row then has two
// ways to draw one distribution, so a change to how drawLogNormal treats its parameters must be
// matched in drawLogNormalBlock, and the 2 must agree in both places.
const DistributionMember kLogNormalMember = member_hooks::withBlockDraw(
    member_hooks::row<CLogNormalDist, 2, &CVariateGenerator::drawLogNormal,
                      &CVariateGenerator::sumLogNormal>(1322, L"QorLogNormal",
                                                        dist_kind::logNormal),
    member_hooks::drawBlock<&drawLogNormalBlock, 2>);

// Has its own class and generator methods, and no block hook is added as for kLogNormalMember. The
// reported name is spelled with a small n, unlike the C++ function; it is a separate string, so
// renaming the function does not change it.
const DistributionMember kLogNorm2Member =
    member_hooks::row<CLogNorm2Dist, 2, &CVariateGenerator::drawLogNorm2,
                      &CVariateGenerator::sumLogNorm2>(1323, L"QorLognorm2", dist_kind::logNorm2);

// Four parameters, the most in the lognormal family, so the hooks work with p[0] to p[3].
const DistributionMember kJohnsonSUMember =
    member_hooks::row<CJohnsonSUDist, 4, &CVariateGenerator::drawJohnsonSU,
                      &CVariateGenerator::sumJohnsonSU>(9409, L"QorJohnsonSU",
                                                        dist_kind::johnsonSU);

// Inverse normal and inverse Gaussian are two names for one distribution, which is why the
// reported name differs from the class, the methods and the kind.
const DistributionMember kInvNormalMember =
    member_hooks::row<CInvGaussDist, 2, &CVariateGenerator::drawInvGaussian,
                      &CVariateGenerator::sumInvGaussian>(1319, L"QorInvNormal",
                                                          dist_kind::invGauss);

// The 3 must stay in step with the parameters that drawFatigueLife and sumFatigueLife take.
const DistributionMember kFatigueLifeMember =
    member_hooks::row<CFatigueDist, 3, &CVariateGenerator::drawFatigueLife,
                      &CVariateGenerator::sumFatigueLife>(9404, L"QorFatigueLife",
                                                          dist_kind::fatigue);

}  // namespace

// The rows of QorLogNorm2 and QorJohnsonSU have no accessor, so other entries cannot draw with
// them. Exposing one needs a declaration in ContinuousMembers.h first, because a qualified
// definition cannot add a name to the namespace.
const DistributionMember& continuous_member::fatigueLife() { return kFatigueLifeMember; }
const DistributionMember& continuous_member::invNormal() { return kInvNormalMember; }
// The row returned includes the block hook.
const DistributionMember& continuous_member::logNormal() { return kLogNormalMember; }

Value* QorLogNormal(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kLogNormalMember, variableIndex, count, args, ctx);
}

Value* QorLogNorm2(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runDistributionFunction(kLogNorm2Member, variableIndex, count, args, ctx);
}

Value* QorJohnsonSU(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kJohnsonSUMember, variableIndex, count, args, ctx);
}

Value* QorInvNormal(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kInvNormalMember, variableIndex, count, args, ctx);
}

Value* QorFatigueLife(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runDistributionFunction(kFatigueLifeMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
