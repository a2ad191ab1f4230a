// The functions of the bounded families: QorTriangular, QorTriangGen, QorDblTriang,
// QorKumaraswamy, QorReciprocal, QorJohnsonSB, and QorUniform, which draws on
// the overlap of its interval and the truncation.

#include "kelvomod/distributions/base/BlockDraws.h"
#include "kelvomod/distributions/families/CDblTriangDist.h"
#include "kelvomod/distributions/families/CJohnsonSBDist.h"
#include "kelvomod/distributions/families/CKumaraswamyDist.h"
#include "kelvomod/distributions/families/CReciprocalDist.h"
#include "kelvomod/distributions/families/CTriGenDist.h"
#include "kelvomod/distributions/families/CTriangDist.h"
#include "kelvomod/distributions/families/CUniformDist.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

// Binds each bounded distribution to a constant DistributionMember row, and each worksheet
// function passes its row to runDistributionFunction, which does the work. Most rows name a
// CVariateGenerator draw and the matching sum; the uniform one uses hooks instead. The triangular
// row is additionally wrapped with a block draw, whose parameter count of 3 must agree with that
// of the row inside it.
const DistributionMember kTriangularMember = member_hooks::withBlockDraw(
    member_hooks::row<CTriangDist, 3, &CVariateGenerator::drawTriangular,
                      &CVariateGenerator::sumTriangular>(1335, L"QorTriangular", dist_kind::triang),
    member_hooks::drawBlock<&drawTriangularBlock, 3>);

// The number after the distribution class is the count of parameters, five here. It has to match
// the parameters that the draw and sum methods take ahead of the bounds.
const DistributionMember kTriangGenMember =
    member_hooks::row<CTriGenDist, 5, &CVariateGenerator::drawTriangGen,
                      &CVariateGenerator::sumTriangGen>(1336, L"QorTriangGen", dist_kind::triGen);

// Draw and sum are given as a pair and must belong to the same family, since nothing in the row
// ties them together beyond their signatures.
const DistributionMember kDblTriangMember =
    member_hooks::row<CDblTriangDist, 4, &CVariateGenerator::drawDblTriang,
                      &CVariateGenerator::sumDblTriang>(9403, L"QorDblTriang",
                                                        dist_kind::dblTriang);

const DistributionMember kKumaraswamyMember =
    member_hooks::row<CKumaraswamyDist, 4, &CVariateGenerator::drawKumaraswamy,
                      &CVariateGenerator::sumKumaraswamy>(9410, L"QorKumaraswamy",
                                                          dist_kind::kumaraswamy);

const DistributionMember kReciprocalMember =
    member_hooks::row<CReciprocalDist, 2, &CVariateGenerator::drawReciprocal,
                      &CVariateGenerator::sumReciprocal>(9414, L"QorReciprocal",
                                                         dist_kind::reciprocal);

const DistributionMember kJohnsonSBMember =
    member_hooks::row<CJohnsonSBDist, 4, &CVariateGenerator::drawJohnsonSB,
                      &CVariateGenerator::sumJohnsonSB>(9408, L"QorJohnsonSB",
                                                        dist_kind::johnsonSB);

// Uses hooks because the truncation is worked into the interval before drawing: 0 to 10 truncated
// to 4 to 20 leaves 4 to 10. Draw and sum take the same template flag so that both treat the
// interval alike.
const DistributionMember kUniformMember = member_hooks::rowWithHooks<CUniformDist, 2>(
    1337, L"QorUniform", dist_kind::uniform, member_hooks::uniformDraw<false>,
    member_hooks::uniformSum<false>);

}  // namespace

// Returns the wrapped row, so a caller that uses it gets the block draw as well.
const DistributionMember& continuous_member::triangular() { return kTriangularMember; }
const DistributionMember& continuous_member::uniform() { return kUniformMember; }

// The result pointer is not used; the value returned is the one that runDistributionFunction
// gives. The same holds for the functions below.
Value* QorTriangular(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runDistributionFunction(kTriangularMember, variableIndex, count, args, ctx);
}

Value* QorTriangGen(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kTriangGenMember, variableIndex, count, args, ctx);
}

Value* QorDblTriang(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kDblTriangMember, variableIndex, count, args, ctx);
}

Value* QorKumaraswamy(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runDistributionFunction(kKumaraswamyMember, variableIndex, count, args, ctx);
}

Value* QorReciprocal(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runDistributionFunction(kReciprocalMember, variableIndex, count, args, ctx);
}

Value* QorJohnsonSB(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kJohnsonSBMember, variableIndex, count, args, ctx);
}

// The handling of the overlap sits in the hooks of the row, so this entry needs no step of its
// own.
Value* QorUniform(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runDistributionFunction(kUniformMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
