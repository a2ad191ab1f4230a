// The Myerson functions: QorMyerson(pctBot, pct50, pctTop [, TotalTail]),
// whose optional total tail decides how many parameters the call has, and
// QorNormalSkew(low, high, skew), a Myerson distribution with a normal-like
// tail whose median lies between low and high by the skew.

#include "kelvomod/distributions/families/CMyersonDist.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"

namespace kelvo {
namespace {

using MyersonParameters = DistributionMember::Parameters;

constexpr double kDefaultTotalTail = 0.5;
// The two-sided tail of QorNormalSkew (near, not equal to, a normal
// distribution's beyond three standard deviations).
constexpr double kNormalSkewTail = 0.0026997961465112;
// QorNormalSkew registers its variable under a kind of its own.
constexpr DistKind kNormalSkewKind = 53;

// A fourth argument that is a number above 0 or a trial vector (in the
// registration pass also a degree map) is the total tail; otherwise the
// properties start there.
std::int32_t myersonParameterCount(std::int32_t argc, const Value* args, bool registration) {
  if (argc < 4) return 3;
  const Value& tail = args[3];
  const bool isTail = (tail.kind <= kind::number && tail.number > 0) ||
                      tail.kind == kind::trialVector ||
                      (registration && tail.kind == kind::degreeMap);
  return isTail ? 4 : 3;
}

DistributionMember myersonMember() {
  DistributionMember m =
      member_hooks::row<CMyersonDist, 4, &CVariateGenerator::drawMyerson,
                        &CVariateGenerator::sumMyerson>(1388, L"QorMyerson", dist_kind::myerson);
  m.minimumArguments = 3;
  m.check = DistributionMember::ParameterCheck::eachInTurn;
  m.countParameters = myersonParameterCount;
  m.startingValues[3] = kDefaultTotalTail;
  return m;
}

const DistributionMember kMyersonMember = myersonMember();

// The Myerson parameters of QorNormalSkew(low, high, skew): the median
// (high - low) (skew + 1) / 2 + low, in this order of evaluation.
MyersonParameters normalSkewAsMyerson(const MyersonParameters& p) {
  return {p[0], (p[1] - p[0]) * (p[2] + 1) * 0.5 + p[0], p[1], kNormalSkewTail, 0};
}

std::unique_ptr<CDist> makeNormalSkew(const MyersonParameters& p) {
  return member_hooks::make<CMyersonDist, 4>(normalSkewAsMyerson(p));
}

double drawNormalSkew(CVariateGenerator& g, const MyersonParameters& p, const DrawRequest& d) {
  return member_hooks::draw<&CVariateGenerator::drawMyerson, 4>(g, normalSkewAsMyerson(p), d);
}

double sumNormalSkew(CVariateGenerator& g, const MyersonParameters& p, const DrawRequest& d,
                     const CompoundRequest& c) {
  return member_hooks::sum<&CVariateGenerator::sumMyerson, 4>(g, normalSkewAsMyerson(p), d, c);
}

DistributionMember normalSkewMember() {
  DistributionMember m;
  m.code = 1389;
  m.name = L"QorNormalSkew";
  m.distKind = kNormalSkewKind;
  m.parameterCount = 3;
  m.minimumArguments = 3;
  m.check = DistributionMember::ParameterCheck::eachInTurn;
  m.make = makeNormalSkew;
  m.draw = drawNormalSkew;
  m.sum = sumNormalSkew;
  return m;
}

const DistributionMember kNormalSkewMember = normalSkewMember();

}  // namespace

Value* QorMyerson(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runDistributionFunction(kMyersonMember, variableIndex, count, args, ctx);
}

Value* QorNormalSkew(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runDistributionFunction(kNormalSkewMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
