// The beta family functions: QorBeta, QorBetaGen, and QorPert and QorBetaSubj, whose
// generalised-beta shapes are derived from their parameters on every read.

#include "kelvomod/distributions/families/CBetaDist.h"
#include "kelvomod/distributions/families/CBetaGeneralDist.h"
#include "kelvomod/distributions/families/CBetaSubjDist.h"
#include "kelvomod/distributions/families/CPertDist.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

// Describes each beta-type distribution as a constant DistributionMember row and runs its
// worksheet function through runDistributionFunction with that row. Two rows name
// CVariateGenerator methods directly, as their parameters can be passed on unchanged. The other
// two use the hook templates below, which first derive a DerivedBetaShapes from the parameters and
// then call the generalised-beta draw or sum. No shapes are stored between calls, so draw and sum
// agree as long as both use the same shape function.
const DistributionMember kBetaMember =
    member_hooks::row<CBetaDist, 2, &CVariateGenerator::drawBeta, &CVariateGenerator::sumBeta>(
        1301, L"QorBeta", dist_kind::beta);

const DistributionMember kBetaGenMember =
    member_hooks::row<CBetaGeneralDist, 4, &CVariateGenerator::drawBetaGeneral,
                      &CVariateGenerator::sumBetaGeneral>(1302, L"QorBetaGen",
                                                          dist_kind::betaGeneral);

// The generalised-beta shapes that QorPert and QorBetaSubj sample with, and
// their interval [p[0], p[last]].
struct DerivedBetaShapes {
  // Both shapes stay 0 when the interval has no width; the drawing code then receives 0, 0 and two
  // equal ends.
  double alpha1 = 0;
  double alpha2 = 0;
  double min = 0;
  double max = 0;
};

// QorPert(min, likely, max): m = (4 likely + min + max) / 6, shapes
// 6 (m - min) / (max - min) and 6 (max - m) / (max - min); both 0 when min
// equals max.
DerivedBetaShapes pertShapes(const DistributionMember::Parameters& p) {
  DerivedBetaShapes s{0, 0, p[0], p[2]};
  // Avoids dividing by a zero width. For 0, 5 and 10 the steps below give m = 30 / 6 = 5 and both
  // shapes 3.
  if (p[0] == p[2]) return s;
  const double m = (p[1] * 4 + p[0] + p[2]) / 6;
  s.alpha1 = (m - p[0]) * 6 / (p[2] - p[0]);
  s.alpha2 = (p[2] - m) * 6 / (p[2] - p[0]);
  return s;
}

// QorBetaSubj(min, likely, mean, max), in this order of evaluation.
DerivedBetaShapes betaSubjShapes(const DistributionMember::Parameters& p) {
  DerivedBetaShapes s{0, 0, p[0], p[3]};
  if (p[0] == p[3]) return s;
  // For 0, 4, 4.5 and 10 the midpoint is 5, so this is 1 * 9 / 0.5 / 10 = 1.8. The grouping is
  // kept as it stands because another order could round differently and change the samples.
  s.alpha1 = ((p[0] + p[3]) * 0.5 - p[1]) * ((p[2] - p[0]) * 2) / (p[2] - p[1]) / (p[3] - p[0]);
  // Needs alpha1, so it must follow the line above. In the same example it is 5.5 * 1.8 / 4.5 =
  // 2.2, and 1.8 / (1.8 + 2.2) of the width gives back the mean 4.5.
  s.alpha2 = (p[3] - p[2]) * s.alpha1 / (p[2] - p[0]);
  return s;
}

// A PERT whose likely value lies outside [min, max] samples NaN.
bool pertLikelyOutside(const DistributionMember::Parameters& p) {
  // A likely value equal to an end is accepted: 0, 0 and 10 give the shapes 1 and 5.
  return p[0] > p[1] || p[1] > p[2];
}

// The shape function is a template argument, so each instantiation is an ordinary function that
// can be stored in a row as a hook.
template <DerivedBetaShapes (*Shapes)(const DistributionMember::Parameters&), bool IsPert>
double drawDerivedBeta(CVariateGenerator& g, const DistributionMember::Parameters& p,
                       const DrawRequest& d) {
  const DerivedBetaShapes s = Shapes(p);
  const double x = g.drawBetaGeneral(s.alpha1, s.alpha2, s.min, s.max, d.lower, d.upper, d.shift,
                                     d.u, d.shiftedBounds);
  // The draw above is made even when its result is dropped here. IsPert keeps the test away from
  // QorBetaSubj, where p[2] is the mean and not the maximum.
  return IsPert && pertLikelyOutside(p) ? DistributionMember::kNaN : x;
}

// The compound counterpart of drawDerivedBeta: it also passes the count, deductible and limit, and
// a likely value outside the interval turns the whole sum into NaN.
template <DerivedBetaShapes (*Shapes)(const DistributionMember::Parameters&), bool IsPert>
double sumDerivedBeta(CVariateGenerator& g, const DistributionMember::Parameters& p,
                      const DrawRequest& d, const CompoundRequest& c) {
  const DerivedBetaShapes s = Shapes(p);
  const double x = g.sumBetaGeneral(s.alpha1, s.alpha2, s.min, s.max, d.lower, d.upper, d.shift,
                                    d.u, c.count, c.deductible, c.limit, d.shiftedBounds);
  return IsPert && pertLikelyOutside(p) ? DistributionMember::kNaN : x;
}

// The draw and sum hooks must name the same shape function and flag, or single draws and sums
// would follow different distributions.
const DistributionMember kPertMember = member_hooks::rowWithHooks<CPertDist, 3>(
    1330, L"QorPert", dist_kind::pert, drawDerivedBeta<pertShapes, true>,
    sumDerivedBeta<pertShapes, true>);
const DistributionMember kBetaSubjMember = member_hooks::rowWithHooks<CBetaSubjDist, 4>(
    1303, L"QorBetaSubj", dist_kind::betaSubj, drawDerivedBeta<betaSubjShapes, false>,
    sumDerivedBeta<betaSubjShapes, false>);

}  // namespace

// Hands out a reference to the row itself, so that other code can use the distribution without
// going through the worksheet function.
const DistributionMember& continuous_member::betaGeneral() { return kBetaGenMember; }
const DistributionMember& continuous_member::pert() { return kPertMember; }

Value* QorBeta(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
               Context* ctx) {
  return runDistributionFunction(kBetaMember, variableIndex, count, args, ctx);
}

Value* QorBetaGen(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runDistributionFunction(kBetaGenMember, variableIndex, count, args, ctx);
}

Value* QorPert(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
               Context* ctx) {
  return runDistributionFunction(kPertMember, variableIndex, count, args, ctx);
}

Value* QorBetaSubj(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runDistributionFunction(kBetaSubjMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
