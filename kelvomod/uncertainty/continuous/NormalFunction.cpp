#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/CNormalDist.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"

namespace kelvo {
namespace {

using NormalParameters = DistributionMember::Parameters;

const DistributionMember kNormalMember = {
    .code = 1325,
    .name = L"QorNormal",
    .distKind = dist_kind::normal,
    .parameterCount = 2,
    .minimumArguments = 2,
    .errorsBeforeProperties = true,
    .make = [](const NormalParameters& p) -> std::unique_ptr<CDist> {
      return std::make_unique<CNormalDist>(p[0], p[1]);
    },
    .draw =
        [](CVariateGenerator& g, const NormalParameters& p, double lower, double upper,
           double shift, double u, bool shiftedBounds) {
          return g.drawNormal(p[0], p[1], lower, upper, shift, u, shiftedBounds);
        },
    .sum =
        [](CVariateGenerator& g, const NormalParameters& p, double lower, double upper,
           double shift, double u, bool countIsPlain, std::int32_t count, double deductible,
           double limit, bool shiftedBounds) {
          return g.sumNormal(p[0], p[1], lower, upper, shift, u, countIsPlain, count, deductible,
                             limit, shiftedBounds);
        },
};

}  // namespace

Value* QorNormal(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx) {
  return runDistributionFunction(kNormalMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
