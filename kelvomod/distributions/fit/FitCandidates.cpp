// The families that the fitter can create, and the candidate sets it tries.

#include <cmath>

#include "kelvomod/distributions/families/CBernoulliDist.h"
#include "kelvomod/distributions/families/CBetaDist.h"
#include "kelvomod/distributions/families/CBetaGeneralDist.h"
#include "kelvomod/distributions/families/CBinomialDist.h"
#include "kelvomod/distributions/families/CCauchyDist.h"
#include "kelvomod/distributions/families/CChiSqDist.h"
#include "kelvomod/distributions/families/CErfDist.h"
#include "kelvomod/distributions/families/CErlangDist.h"
#include "kelvomod/distributions/families/CExpoDist.h"
#include "kelvomod/distributions/families/CGammaDist.h"
#include "kelvomod/distributions/families/CGeomDist.h"
#include "kelvomod/distributions/families/CIntUniformDist.h"
#include "kelvomod/distributions/families/CInvGaussDist.h"
#include "kelvomod/distributions/families/CLaplaceDist.h"
#include "kelvomod/distributions/families/CLogLogisticDist.h"
#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/CLogarithmicDist.h"
#include "kelvomod/distributions/families/CLogisticDist.h"
#include "kelvomod/distributions/families/CMaxExtremeDist.h"
#include "kelvomod/distributions/families/CMinExtremeDist.h"
#include "kelvomod/distributions/families/CNegBinomialDist.h"
#include "kelvomod/distributions/families/CNormalDist.h"
#include "kelvomod/distributions/families/CParetoDist.h"
#include "kelvomod/distributions/families/CPearson5Dist.h"
#include "kelvomod/distributions/families/CPoissonDist.h"
#include "kelvomod/distributions/families/CRayleighDist.h"
#include "kelvomod/distributions/families/CStudentDist.h"
#include "kelvomod/distributions/families/CUniformDist.h"
#include "kelvomod/distributions/families/CWeibullDist.h"
#include "kelvomod/distributions/fit/CFitDist.h"

namespace kelvo {
namespace {

// Kind numbers, in the order in which they fill the candidate slots. isFittableFamily searches
// this set too, so a kind added here becomes fittable as well; give it a case in
// createFitCandidate, since a kind without one is built as a uniform.
constexpr DistKind kFullContinuousSet[] = {2,  4,  7,  8,  15, 16, 17, 18, 25, 26, 28,
                                           29, 30, 32, 33, 36, 37, 39, 43, 47, 50, 52};
constexpr DistKind kFullDiscreteSet[] = {1, 6, 20, 24, 27, 35, 42};

}  // namespace

// Gives a default-constructed object of the family, for the fitter to work on. The result is never
// null: the uniform has no case of its own and shares the default with unknown kinds, so a caller
// that must reject a kind has to ask isFittableFamily first.
std::unique_ptr<CDist> createFitCandidate(DistKind kind) {
  switch (kind) {
    case dist_kind::bernoulli:
      return std::make_unique<CBernoulliDist>();
    case dist_kind::beta:
      return std::make_unique<CBetaDist>();
    case dist_kind::betaGeneral:
      return std::make_unique<CBetaGeneralDist>();
    case dist_kind::binomial:
      return std::make_unique<CBinomialDist>();
    case dist_kind::cauchy:
      return std::make_unique<CCauchyDist>();
    case dist_kind::chiSq:
      return std::make_unique<CChiSqDist>();
    case dist_kind::erf:
      return std::make_unique<CErfDist>();
    case dist_kind::erlang:
      return std::make_unique<CErlangDist>();
    case dist_kind::expo:
      return std::make_unique<CExpoDist>();
    case dist_kind::gamma:
      return std::make_unique<CGammaDist>();
    case dist_kind::geom:
      return std::make_unique<CGeomDist>();
    case dist_kind::intUniform:
      return std::make_unique<CIntUniformDist>();
    case dist_kind::invGauss:
      return std::make_unique<CInvGaussDist>();
    case dist_kind::laplace:
      return std::make_unique<CLaplaceDist>();
    case dist_kind::logarithmic:
      return std::make_unique<CLogarithmicDist>();
    case dist_kind::logistic:
      return std::make_unique<CLogisticDist>();
    case dist_kind::logLogistic:
      return std::make_unique<CLogLogisticDist>();
    case dist_kind::logNormal:
      return std::make_unique<CLogNormalDist>();
    case dist_kind::maxExtreme:
      return std::make_unique<CMaxExtremeDist>();
    case dist_kind::minExtreme:
      return std::make_unique<CMinExtremeDist>();
    case dist_kind::negBinomial:
      return std::make_unique<CNegBinomialDist>();
    case dist_kind::normal:
      return std::make_unique<CNormalDist>();
    case dist_kind::pareto:
      return std::make_unique<CParetoDist>();
    case dist_kind::pearson5:
      return std::make_unique<CPearson5Dist>();
    case dist_kind::poisson:
      return std::make_unique<CPoissonDist>();
    case dist_kind::rayleigh:
      return std::make_unique<CRayleighDist>();
    case dist_kind::student:
      return std::make_unique<CStudentDist>();
    case dist_kind::weibull:
      return std::make_unique<CWeibullDist>();
    default:
      return std::make_unique<CUniformDist>();
  }
}

// Membership in the two full sets decides, not the switch above: a kind with its own case there
// but in neither set is not fittable.
bool isFittableFamily(DistKind kind) {
  for (DistKind k : kFullContinuousSet)
    if (k == kind) return true;
  for (DistKind k : kFullDiscreteSet)
    if (k == kind) return true;
  return false;
}

// Slots count from 1: with candidateCount at 3 the kind goes into candidates[4], and slot 0 is not
// written. Once kFitCandidateSlots are in use further kinds are dropped without a signal, and
// duplicates are not filtered out.
void CFitDist::addCandidate(DistKind kind) {
  if (candidateCount < kFitCandidateSlots) candidates[++candidateCount] = kind;
}

// Needs both signs of asymmetry: a mean more than 5 % away from the median, and a skewness beyond
// 0.2 in either direction. Mean 10, median 9 and skewness 0.5 give a gap of 0.1 and true; median
// 9.8 gives 0.02 and false whatever the skewness. When mean and median are both 0 the quotient is
// NaN, which compares false, so the sample counts as not skewed.
bool CFitDist::isSkewed() const {
  return std::fabs((mean - median) / mean) > 0.05 && std::fabs(skewness) > 0.2;
}

std::int32_t CFitDist::fullContinuousCandidates() {
  const std::int32_t before = candidateCount;
  for (DistKind kind : kFullContinuousSet) addCandidate(kind);
  // The difference counts what was really added, which is less than the size of the set if the
  // slots ran out.
  return candidateCount - before;
}

std::int32_t CFitDist::fullDiscreteCandidates() {
  const std::int32_t before = candidateCount;
  for (DistKind kind : kFullDiscreteSet) addCandidate(kind);
  return candidateCount - before;
}

// Chooses a few families from the summary figures of the sample, which must be computed before the
// call. With range 3, no skew and a coefVariation of 0.5 it adds uniform, normal, gamma and
// Weibull and returns 4.
std::int32_t CFitDist::quickContinuousCandidates() {
  const std::int32_t before = candidateCount;
  if (max - min <= 1.0) addCandidate(dist_kind::beta);
  if (!isSkewed()) {
    addCandidate(dist_kind::uniform);
    addCandidate(dist_kind::normal);
  }
  // An exponential has a coefficient of variation of exactly 1, so it takes the band from 0.8 to
  // 1.2, both ends included. A NaN fails both comparisons and also ends there.
  if (coefVariation > 1.2) {
    addCandidate(dist_kind::logNormal);
  } else if (coefVariation < 0.8) {
    addCandidate(dist_kind::gamma);
    addCandidate(dist_kind::weibull);
  } else {
    addCandidate(dist_kind::expo);
  }
  return candidateCount - before;
}

std::int32_t CFitDist::quickDiscreteCandidates() {
  const std::int32_t before = candidateCount;
  // A range of exactly 1 means that integer data takes just two neighbouring values, such as 0 and
  // 1.
  if (max - min == 1.0) addCandidate(dist_kind::bernoulli);
  const bool skewed = isSkewed();
  if (!skewed) addCandidate(dist_kind::intUniform);
  // Exactly one of the three branches runs, so the list gets a count family even when the tests
  // above add nothing. The Poisson takes 0.8 to 1.2 inclusive, and NaN.
  if (dispersion > 1.2) {
    addCandidate(dist_kind::negBinomial);
    // isSkewed looks at the size of the skewness only, so the sign is tested here: a geometric
    // distribution has its long tail on the right and cannot follow left-skewed data.
    if (skewed && skewness > 0.0) addCandidate(dist_kind::geom);
  } else if (dispersion < 0.8) {
    addCandidate(dist_kind::binomial);
  } else {
    addCandidate(dist_kind::poisson);
  }
  return candidateCount - before;
}

}  // namespace kelvo
