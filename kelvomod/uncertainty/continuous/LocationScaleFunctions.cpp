// The location-scale family functions: QorLaplace, QorLogistic, QorHypSecant, QorErf,
// QorLevy, QorCauchy (whose sum of a plain count is one draw scaled) and the
// extreme-value entry of QorMaxExtreme and QorMinExtreme.

#include "kelvomod/distributions/families/CErfDist.h"
#include "kelvomod/distributions/families/CHypSecantDist.h"
#include "kelvomod/distributions/families/CLaplaceDist.h"
#include "kelvomod/distributions/families/CLevyDist.h"
#include "kelvomod/distributions/families/CLogisticDist.h"
#include "kelvomod/distributions/families/CCauchyDist.h"
#include "kelvomod/distributions/families/CMaxExtremeDist.h"
#include "kelvomod/distributions/families/CMinExtremeDist.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

// The template arguments fix the class, the parameter count and the two generator methods. The
// run-time arguments are the function's code, its reported name and the kind its variable is
// registered under.
const DistributionMember kLaplaceMember =
    member_hooks::row<CLaplaceDist, 2, &CVariateGenerator::drawLaplace,
                      &CVariateGenerator::sumLaplace>(1383, L"QorLaplace", dist_kind::laplace);

const DistributionMember kLogisticMember =
    member_hooks::row<CLogisticDist, 2, &CVariateGenerator::drawLogistic,
                      &CVariateGenerator::sumLogistic>(1320, L"QorLogistic", dist_kind::logistic);

const DistributionMember kHypSecantMember =
    member_hooks::row<CHypSecantDist, 2, &CVariateGenerator::drawHypSecant,
                      &CVariateGenerator::sumHypSecant>(9407, L"QorHypSecant",
                                                        dist_kind::hypSecant);

// This is the only row in the location-scale family with one parameter; the others have two.
const DistributionMember kErfMember =
    member_hooks::row<CErfDist, 1, &CVariateGenerator::drawErf, &CVariateGenerator::sumErf>(
        1309, L"QorErf", dist_kind::erf);

const DistributionMember kLevyMember =
    member_hooks::row<CLevyDist, 2, &CVariateGenerator::drawLevy, &CVariateGenerator::sumLevy>(
        9411, L"QorLevy", dist_kind::levy);

// A plain count lets the sum of Cauchy variates be one draw scaled by the
// count.
double sumCauchyShortcut(CVariateGenerator& g, const DistributionMember::Parameters& p,
                         const DrawRequest& d, const CompoundRequest& c) {
  // The shortcut rests on a property of the Cauchy distribution: the sum of n independent variates
  // has n times the location and n times the scale of one. Three variates with location 2 and
  // scale 1 sum to location 6 and scale 3, which is also the distribution of 3 times one draw.
  // countIsPlain goes last here, after shiftedBounds; keep that order, because a bool converts
  // silently to a number and a mix-up may still compile.
  return g.sumCauchy(p[0], p[1], d.lower, d.upper, d.shift, d.u, c.count, c.deductible, c.limit,
                     d.shiftedBounds, c.countIsPlain);
}

// Only the sum needs a hook of its own. Single draws use the stock draw adapter, the same one the
// normal row uses.
const DistributionMember kCauchyMember = member_hooks::rowWithHooks<CCauchyDist, 2>(
    1382, L"QorCauchy", dist_kind::cauchy, member_hooks::draw<&CVariateGenerator::drawCauchy, 2>,
    sumCauchyShortcut);

// A draw hook's parameters have no place for the minimum or maximum form, so the template argument
// fixes it at compile time and each form becomes a separate function.
template <bool Minimum>
double drawExtremeValueForm(CVariateGenerator& g, const DistributionMember::Parameters& p,
                            const DrawRequest& d) {
  // One generator method serves both forms; the flag goes between the two parameters and the
  // bounds.
  return g.drawExtremeValue(p[0], p[1], Minimum, d.lower, d.upper, d.shift, d.u, d.shiftedBounds);
}

// A row must use the same Minimum value here as in its draw hook. Pairing
// drawExtremeValueForm<true> with sumExtremeValueForm<false> would compile, yet single draws would
// be minima and sums would be made of maxima.
template <bool Minimum>
double sumExtremeValueForm(CVariateGenerator& g, const DistributionMember::Parameters& p,
                           const DrawRequest& d, const CompoundRequest& c) {
  // The count is passed without countIsPlain, so unlike sumCauchy this method is not told whether
  // the count is plain.
  return g.sumExtremeValue(p[0], p[1], Minimum, d.lower, d.upper, d.shift, d.u, c.count,
                           c.deductible, c.limit, d.shiftedBounds);
}

// Both forms report the name of the extreme-value entry.
const DistributionMember kMaxExtremeMember = member_hooks::rowWithHooks<CMaxExtremeDist, 2>(
    1385, L"QorExtValue", dist_kind::maxExtreme, drawExtremeValueForm<false>,
    sumExtremeValueForm<false>);
// Differs from the maximum row in its class, code, kind and the flag of both hooks. These belong
// together, and since the two rows report the same name, the code and the kind are what tell them
// apart.
const DistributionMember kMinExtremeMember = member_hooks::rowWithHooks<CMinExtremeDist, 2>(
    1386, L"QorExtValue", dist_kind::minExtreme, drawExtremeValueForm<true>,
    sumExtremeValueForm<true>);

}  // namespace

// Entries that draw through this row also get the single scaled draw for a plain count, because
// the shortcut sits in the row's sum hook and not in QorCauchy.
const DistributionMember& continuous_member::cauchy() { return kCauchyMember; }
const DistributionMember& continuous_member::erf() { return kErfMember; }
const DistributionMember& continuous_member::hypSecant() { return kHypSecantMember; }
const DistributionMember& continuous_member::laplace() { return kLaplaceMember; }
const DistributionMember& continuous_member::levy() { return kLevyMember; }
const DistributionMember& continuous_member::logistic() { return kLogisticMember; }
// Entries that use the accessors choose the form by calling maxExtreme or minExtreme, so they need
// no flag.
const DistributionMember& continuous_member::maxExtreme() { return kMaxExtremeMember; }
const DistributionMember& continuous_member::minExtreme() { return kMinExtremeMember; }

Value* QorLaplace(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runDistributionFunction(kLaplaceMember, variableIndex, count, args, ctx);
}

Value* QorLogistic(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runDistributionFunction(kLogisticMember, variableIndex, count, args, ctx);
}

Value* QorHypSecant(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kHypSecantMember, variableIndex, count, args, ctx);
}

Value* QorErf(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
              Context* ctx) {
  return runDistributionFunction(kErfMember, variableIndex, count, args, ctx);
}

Value* QorLevy(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
               Context* ctx) {
  return runDistributionFunction(kLevyMember, variableIndex, count, args, ctx);
}

Value* QorCauchy(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx) {
  return runDistributionFunction(kCauchyMember, variableIndex, count, args, ctx);
}

// The row, not the calling code, supplies the code and name used from here on: a QorMaxExtreme
// call under code 1312 runs with the row of code 1385.
Value* QorExtremeValue(Value* /*result*/, bool isMinimum, std::int32_t variableIndex,
                       std::int32_t count, Value* args, Context* ctx) {
  // Both operands are constants of the same type, so the conditional picks one of the rows without
  // copying it.
  return runDistributionFunction(isMinimum ? kMinExtremeMember : kMaxExtremeMember, variableIndex,
                                 count, args, ctx);
}

}  // namespace kelvo
