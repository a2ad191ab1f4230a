// The Pearson family functions: QorPearson5, QorPearson6, QorFDist and QorStudent
// (whose draws take the degrees of freedom as a whole number).

#include "kelvomod/distributions/families/CFDist.h"
#include "kelvomod/distributions/families/CPearson5Dist.h"
#include "kelvomod/distributions/families/CPearson6Dist.h"
#include "kelvomod/distributions/families/CStudentDist.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

// Two parameters, against three for kPearson6Member, so the two rows cannot share hooks.
const DistributionMember kPearson5Member =
    member_hooks::row<CPearson5Dist, 2, &CVariateGenerator::drawPearson5,
                      &CVariateGenerator::sumPearson5>(1328, L"QorPearson5", dist_kind::pearson5);

const DistributionMember kPearson6Member =
    member_hooks::row<CPearson6Dist, 3, &CVariateGenerator::drawPearson6,
                      &CVariateGenerator::sumPearson6>(1329, L"QorPearson6", dist_kind::pearson6);

// No accessor exposes this row, so it serves QorFDist alone.
const DistributionMember kFDistMember =
    member_hooks::row<CFDist, 2, &CVariateGenerator::drawF, &CVariateGenerator::sumF>(
        9405, L"QorFDist", dist_kind::f);

// The draws take the degrees of freedom truncated to a whole number; the
// class keeps them as given.
double drawStudentWhole(CVariateGenerator& g, const DistributionMember::Parameters& p,
                        const DrawRequest& d) {
  // Truncation drops the fraction and does not round: 7.9 degrees of freedom are drawn as 7, while
  // the CStudentDist object keeps 7.9.
  return g.drawStudent(member_hooks::truncatedCount(p[0]), d.lower, d.upper, d.shift, d.u,
                       d.shiftedBounds);
}

double sumStudentWhole(CVariateGenerator& g, const DistributionMember::Parameters& p,
                       const DrawRequest& d, const CompoundRequest& c) {
  // Truncates the same way as drawStudentWhole, so that a sum is made of variates with the same
  // degrees of freedom as a single draw. The arguments follow the order of sumChiSquare, with
  // countIsPlain ahead of count.
  return g.sumStudent(member_hooks::truncatedCount(p[0]), d.lower, d.upper, d.shift, d.u,
                      c.countIsPlain, c.count, c.deductible, c.limit, d.shiftedBounds);
}

// Built with rowWithHooks because the truncation has to happen between the row's parameters and
// the generator. The class is given separately and is not affected by it.
const DistributionMember kStudentMember = member_hooks::rowWithHooks<CStudentDist, 1>(
    1334, L"QorStudent", dist_kind::student, drawStudentWhole, sumStudentWhole);

}  // namespace

// The accessors return references to constants that last for the whole run. A static initializer
// in another source file should not read through them, because the order in which source files set
// up such constants is not fixed.
const DistributionMember& continuous_member::pearson5() { return kPearson5Member; }
const DistributionMember& continuous_member::pearson6() { return kPearson6Member; }
// Entries that draw through this row truncate the degrees of freedom as QorStudent does, since the
// hooks come with it.
const DistributionMember& continuous_member::student() { return kStudentMember; }

Value* QorPearson5(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runDistributionFunction(kPearson5Member, variableIndex, count, args, ctx);
}

Value* QorPearson6(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runDistributionFunction(kPearson6Member, variableIndex, count, args, ctx);
}

Value* QorFDist(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                Context* ctx) {
  return runDistributionFunction(kFDistMember, variableIndex, count, args, ctx);
}

// Passes the arguments on as given; the degrees of freedom are cut to a whole number only later,
// inside the draw and sum hooks.
Value* QorStudent(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runDistributionFunction(kStudentMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
