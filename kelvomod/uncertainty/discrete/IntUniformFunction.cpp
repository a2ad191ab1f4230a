// QorIntUniform(lower, upper): whole numbers drawn on the overlap of the
// interval and the truncation, moved by the shift.

#include "kelvomod/distributions/families/CIntUniformDist.h"
#include "kelvomod/uncertainty/discrete/DiscreteDistributionFunctions.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

const DistributionMember kIntUniformMember = member_hooks::rowWithHooks<CIntUniformDist, 2>(
    1318, L"QorIntUniform", dist_kind::intUniform, member_hooks::uniformDraw<true>,
    member_hooks::uniformSum<true>);

}  // namespace

Value* QorIntUniform(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runDistributionFunction(kIntUniformMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
