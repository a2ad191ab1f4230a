/*
 * Draws normal variables through a row written out field by field, where the other families mostly
 * use the row helpers.
 */
#include "kelvomod/distributions/families/CNormalDist.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

// Designated initializers must follow the order in which DistributionMember declares its fields,
// and fields left out keep their defaults. The sum goes through plainSum, not the sum adapter that
// QorNormalSkew uses.
const DistributionMember kNormalMember = {
    .code = 1325,
    .name = L"QorNormal",
    .distKind = dist_kind::normal,
    .parameterCount = 2,
    .minimumArguments = 2,
    .check = DistributionMember::ParameterCheck::errorsBeforeProperties,
    .make = member_hooks::make<CNormalDist, 2>,
    .draw = member_hooks::draw<&CVariateGenerator::drawNormal, 2>,
    .sum = member_hooks::plainSum<&CVariateGenerator::sumNormal, 2>,
};

}  // namespace

const DistributionMember& continuous_member::normal() { return kNormalMember; }

Value* QorNormal(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx) {
  return runDistributionFunction(kNormalMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
