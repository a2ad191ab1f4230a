// The count family functions: QorBernoulli and QorBinomial (drawn as
// binomials), QorGeometric, QorNegBinomial (whose draws take the successes
// as a whole number), QorHyperGeo (whose parameters are whole numbers
// wherever they are read), QorLogarithmic and QorPoisson.

#include "kelvomod/distributions/families/CBernoulliDist.h"
#include "kelvomod/distributions/families/CBinomialDist.h"
#include "kelvomod/distributions/families/CGeomDist.h"
#include "kelvomod/distributions/families/CHyperGeoDist.h"
#include "kelvomod/distributions/families/CLogarithmicDist.h"
#include "kelvomod/distributions/families/CNegBinomialDist.h"
#include "kelvomod/distributions/families/CPoissonDist.h"
#include "kelvomod/uncertainty/discrete/DiscreteDistributionFunctions.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

using CountParameters = DistributionMember::Parameters;
using member_hooks::truncatedCount;

// The binomial operations take (prob, trials): QorBinomial(trials, prob),
// and QorBernoulli(prob) as one trial.
template <bool OneTrial>
double drawBinomialForm(CVariateGenerator& g, const CountParameters& p, const DrawRequest& d) {
  // The worksheet order is turned round here: QorBinomial(10, 0.3) arrives as p[0] = 10 and p[1] =
  // 0.3 and is drawn with prob 0.3 and trials 10. QorBernoulli(0.3) has a single parameter, so
  // p[1] must not be read for it, and trials is fixed at 1.
  const double prob = OneTrial ? p[0] : p[1];
  const double trials = OneTrial ? 1.0 : p[0];
  return g.drawBinomial(prob, trials, d.lower, d.upper, d.shift, d.u, d.shiftedBounds);
}

// The compound counterpart of drawBinomialForm. It maps the parameters in the same way, so a
// change of order in one has to be made in the other, or single draws and sums would follow
// different distributions.
template <bool OneTrial>
double sumBinomialForm(CVariateGenerator& g, const CountParameters& p, const DrawRequest& d,
                       const CompoundRequest& c) {
  const double prob = OneTrial ? p[0] : p[1];
  const double trials = OneTrial ? 1.0 : p[0];
  return g.sumBinomial(prob, trials, d.lower, d.upper, d.shift, d.u, c.countIsPlain, c.count,
                       c.deductible, c.limit, d.shiftedBounds);
}

// The number after the class is how many parameters the function takes: 1 here and 2 for the
// binomial. It has to agree with the elements of p that the hooks read.
const DistributionMember kBernoulliMember = member_hooks::rowWithHooks<CBernoulliDist, 1>(
    1381, L"QorBernoulli", dist_kind::bernoulli, drawBinomialForm<true>, sumBinomialForm<true>);
const DistributionMember kBinomialMember = member_hooks::rowWithHooks<CBinomialDist, 2>(
    1304, L"QorBinomial", dist_kind::binomial, drawBinomialForm<false>, sumBinomialForm<false>);

// The geometric, logarithmic and Poisson rows name the generator's own members as template
// arguments. With a single parameter there is no order to change and nothing to round, so they
// need no hooks of their own.
const DistributionMember kGeometricMember =
    member_hooks::row<CGeomDist, 1, &CVariateGenerator::drawGeometric,
                      &CVariateGenerator::sumGeometric, true>(1315, L"QorGeometric",
                                                              dist_kind::geom);
const DistributionMember kLogarithmicMember =
    member_hooks::row<CLogarithmicDist, 1, &CVariateGenerator::drawLogarithmic,
                      &CVariateGenerator::sumLogarithmic>(1384, L"QorLogarithmic",
                                                          dist_kind::logarithmic);
const DistributionMember kPoissonMember =
    member_hooks::row<CPoissonDist, 1, &CVariateGenerator::drawPoisson,
                      &CVariateGenerator::sumPoisson, true>(1331, L"QorPoisson",
                                                            dist_kind::poisson);

// QorNegBinomial(suc, prob): the class keeps suc as given, the operations
// take (prob, suc as a whole number).
double drawNegBinomialWhole(CVariateGenerator& g, const CountParameters& p, const DrawRequest& d) {
  // p[0] is suc and p[1] is prob, so the two change places on the way to the generator. Only suc
  // goes through truncatedCount; prob has to keep its fraction.
  return g.drawNegBinomial(p[1], truncatedCount(p[0]), d.lower, d.upper, d.shift, d.u,
                           d.shiftedBounds);
}

// Makes suc whole exactly as the single draw does, so that a fractional suc means the same count
// in both.
double sumNegBinomialWhole(CVariateGenerator& g, const CountParameters& p, const DrawRequest& d,
                           const CompoundRequest& c) {
  return g.sumNegBinomial(p[1], truncatedCount(p[0]), d.lower, d.upper, d.shift, d.u,
                          c.countIsPlain, c.count, c.deductible, c.limit, d.shiftedBounds);
}

// No make is replaced here, unlike in the hypergeometric row, so the distribution object still
// sees a fractional suc that the draws and sums do not.
const DistributionMember kNegBinomialMember = member_hooks::rowWithHooks<CNegBinomialDist, 2>(
    1324, L"QorNegBinomial", dist_kind::negBinomial, drawNegBinomialWhole, sumNegBinomialWhole);

// QorHyperGeo(trials, suc, pop): every parameter a whole number, for the
// class as for the operations.
std::unique_ptr<CDist> makeHyperGeoWhole(const CountParameters& p) {
  // All three parameters are made whole before the object is built. The draw and sum hooks do the
  // same, so the object and the drawn values describe one distribution even when the arguments
  // have fractions.
  return std::make_unique<CHyperGeoDist>(truncatedCount(p[0]), truncatedCount(p[1]),
                                         truncatedCount(p[2]));
}

// The parameters keep the order of the worksheet function, trials, suc, pop, with no swap as in
// the binomial forms.
double drawHyperGeoWhole(CVariateGenerator& g, const CountParameters& p, const DrawRequest& d) {
  return g.drawHyperGeometric(truncatedCount(p[0]), truncatedCount(p[1]), truncatedCount(p[2]),
                              d.lower, d.upper, d.shift, d.u, d.shiftedBounds);
}

// Must treat the parameters as makeHyperGeoWhole and drawHyperGeoWhole do; the three are to be
// changed together.
double sumHyperGeoWhole(CVariateGenerator& g, const CountParameters& p, const DrawRequest& d,
                        const CompoundRequest& c) {
  return g.sumHyperGeometric(truncatedCount(p[0]), truncatedCount(p[1]), truncatedCount(p[2]),
                             d.lower, d.upper, d.shift, d.u, c.count, c.deductible, c.limit,
                             d.shiftedBounds);
}

// Built in a function because two fields of the finished row have to be replaced before it becomes
// constant.
DistributionMember hyperGeoMember() {
  DistributionMember m = member_hooks::rowWithHooks<CHyperGeoDist, 3>(
      1317, L"QorHyperGeo", dist_kind::hyperGeo, drawHyperGeoWhole, sumHyperGeoWhole);
  // Replaces the maker that rowWithHooks set up for CHyperGeoDist, so that the class receives
  // whole numbers too.
  m.make = makeHyperGeoWhole;
  // Selects the eachInTurn parameter check for this row; the other rows here keep the one their
  // builder gives them.
  m.check = DistributionMember::ParameterCheck::eachInTurn;
  return m;
}

const DistributionMember kHyperGeoMember = hyperGeoMember();

}  // namespace

// This entry and those below only pick their row. The result pointer goes unused, and callers must
// take the returned Value.
Value* QorBernoulli(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kBernoulliMember, variableIndex, count, args, ctx);
}

Value* QorBinomial(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runDistributionFunction(kBinomialMember, variableIndex, count, args, ctx);
}

Value* QorGeometric(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runDistributionFunction(kGeometricMember, variableIndex, count, args, ctx);
}

Value* QorHyperGeo(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runDistributionFunction(kHyperGeoMember, variableIndex, count, args, ctx);
}

Value* QorLogarithmic(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runDistributionFunction(kLogarithmicMember, variableIndex, count, args, ctx);
}

Value* QorNegBinomial(Value* /*result*/, std::int32_t variableIndex, std::int32_t count,
                      Value* args, Context* ctx) {
  return runDistributionFunction(kNegBinomialMember, variableIndex, count, args, ctx);
}

Value* QorPoisson(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runDistributionFunction(kPoissonMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
