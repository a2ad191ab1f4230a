// Fitting the candidates: one family (with the shift search), one metalog
// of k terms, and the choice of the best over a candidate set.

#include <algorithm>
#include <cmath>

#include "kelvomod/distributions/fit/CFitDist.h"
#include "kelvomod/numeric/solvers/StatusRootFinders.h"

namespace kelvo {
namespace {

// Fits candidates and picks the best. fitBest restores the unshifted data before each one, has
// fitCandidate or fitMetalogCandidate fit and test it, and keeps the better one through
// keepBetter. During a shift search the objectives get the fitter as a void pointer and find the
// distribution in currentCandidate, so prepareCandidate has to run before searchShift. Trials
// alter both the data and the candidate, so both are settled again once the search ends. status
// describes the latest attempt, not the candidate that fitBest returns.
constexpr double kLeastConfidence = 0.9;
constexpr double kGreatestConfidence = 0.99;
constexpr double kMetalogConfidence = 0.9;
constexpr std::int32_t kObjectiveFailed = 1;

// Families whose shift search starts at the mean: they are centred rather
// than bounded below.
bool searchesFromMean(DistKind kind) {
  return kind == dist_kind::cauchy || kind == dist_kind::erf || kind == dist_kind::laplace ||
         kind == dist_kind::logistic || kind == dist_kind::student;
}

// The figure that ranks candidates: the plain Kolmogorov-Smirnov statistic
// for continuous data, the chi-square statistic otherwise.
double rankingScore(const CDist& candidate, bool continuous) {
  return continuous ? candidate.fit.kolmogorovSmirnov : candidate.fit.chiSquare;
}

// Keeps the challenger when its score beats the kept candidate's.
template <typename Candidate>
void keepBetter(std::unique_ptr<CDist>& best, std::unique_ptr<Candidate> challenger,
                bool continuous) {
  if (!challenger) return;
  // A first challenger is kept whatever its score, even NaN. Rejected candidates compete too,
  // since status is not consulted here.
  if (!best) {
    best = std::move(challenger);
    return;
  }
  if (fitScoreBeats(rankingScore(*challenger, continuous), rankingScore(*best, continuous)))
    best = std::move(challenger);
}

}  // namespace

bool fitScoreBeats(double offered, double kept) {
  if (std::isnan(offered)) return false;
  return std::isnan(kept) || kept > offered;
}

// NaN is handled before std::clamp, whose comparisons cannot order it. A confidence of 0.5 becomes
// 0.9, 0.95 stays and 1.0 becomes 0.99.
void CFitDist::prepareCandidate(CDist& candidate, double confidence) {
  // No level (NaN) is the lowest level.
  candidate.fit.fitConfidence = std::isnan(confidence)
                                    ? kLeastConfidence
                                    : std::clamp(confidence, kLeastConfidence, kGreatestConfidence);
  currentCandidate = &candidate;
}

bool CFitDist::searchShift(const CDist& candidate,
                           std::int32_t (*objective)(void*, double, double*)) {
  double a = searchesFromMean(candidate.kind) ? mean : lowerBoundEstimate;
  // A discrete candidate is offered only for integral spacing, where the estimate is min; a step
  // of 1.0 from there keeps shifted values whole, as 0.5 and 1.5 shifted by -0.5 become 1 and 2.
  double b = a - (candidate.isContinuous ? 0.01 : 1.0);
  double c = 0.0, fa = 0.0, fb = 0.0, fc = 0.0;
  const int integerMode = candidate.isContinuous ? 0 : 1;
  // On failure a trial shift may still be applied; fitBest removes it before its next fit.
  if (bracketMinimumStatus(a, b, c, fa, fb, fc, this, objective, integerMode) != 0) return false;
  // The objective scored the shift capped at the estimate; that is the one
  // to keep.
  applyShift(std::fmin(b, lowerBoundEstimate));
  return true;
}

// Only ever changes status to rejected, so callers set fitted beforehand. A statistic equal to its
// critical value passes.
void CFitDist::applyCriterion(const CDist& candidate, FitCriterion criterion) {
  const FitStatistics& fit = candidate.fit;
  double statistic = 0.0;
  double critical = 0.0;
  if (criterion == fit_criterion::chiSquare) {
    statistic = fit.chiSquare;
    critical = fit.chiSquareCritical;
  } else if (criterion == fit_criterion::kolmogorovSmirnov) {
    statistic = fit.kolmogorovSmirnovAdjusted;
    critical = fit.kolmogorovSmirnovCritical;
  } else if (criterion == fit_criterion::andersonDarling) {
    statistic = fit.andersonDarlingAdjusted;
    critical = fit.andersonDarlingCritical;
  } else {
    return;  // the likelihood criteria are always computed and reject nothing
  }
  // A test that failed left NaN: the candidate is rejected.
  if (!(statistic <= critical)) status = FitStatus::rejected;
}

std::unique_ptr<CDist> CFitDist::fitCandidate(DistKind kind, double confidence,
                                              FitCriterion criterion, bool shiftSearch) {
  if (!hasData()) {
    status = FitStatus::badData;
    return nullptr;
  }
  // Checked before the factory is called, because createFitCandidate answers an unknown code with
  // a uniform distribution, not null.
  if (!isFittableFamily(kind)) {
    status = FitStatus::notFittable;
    return nullptr;
  }
  std::unique_ptr<CDist> candidate = createFitCandidate(kind);
  if (!candidate->isContinuous && !integralSpacing) {
    status = FitStatus::notIntegral;
    return nullptr;
  }
  prepareCandidate(*candidate, confidence);
  const double level = candidate->fit.fitConfidence;
  if (shiftSearch && candidate->allowsShiftFit && !searchShift(*candidate, fitShiftObjective))
    return nullptr;
  candidate->shift = shift;
  if (!candidate->dataWithinSupport(n, data.data())) {
    status = FitStatus::badData;
    return nullptr;
  }
  // Needed even after a search, because the candidate still holds the parameters of the last
  // trial, which need not be at the shift kept.
  if (!candidate->fitFromData(n, data.data())) {
    status = FitStatus::fitFailed;
    return nullptr;
  }
  if (candidate->isContinuous) {
    status = runContinuousTests(*candidate, level) > 0 ? FitStatus::fitted : FitStatus::noTest;
    if (status == FitStatus::fitted) applyCriterion(*candidate, criterion);
  } else {
    FitStatistics& fit = candidate->fit;
    fit.kolmogorovSmirnov = fit.kolmogorovSmirnovAdjusted = CDist::kNaN;
    fit.kolmogorovSmirnovCritical = fit.kolmogorovSmirnovPValue = CDist::kNaN;
    fit.andersonDarling = fit.andersonDarlingAdjusted = fit.andersonDarlingCritical = CDist::kNaN;
    const bool chiSquareDone = chiSquareTest(*candidate, level);
    likelihoodCriteria(*candidate, level);
    // The criterion argument plays no part for a discrete family. A chi-square of 12.0 against a
    // critical 9.5 is rejected; a failed test still counts as fitted, but its NaN score loses to
    // any number in fitBest.
    status = chiSquareDone && fit.chiSquare > fit.chiSquareCritical ? FitStatus::rejected
                                                                    : FitStatus::fitted;
  }
  if (status == FitStatus::noTest) return nullptr;
  return candidate;
}

std::int32_t fitShiftObjective(void* context, double s, double* score) {
  auto& fitter = *static_cast<CFitDist*>(context);
  CDist& candidate = *fitter.currentCandidate;
  // With an estimate of 2.0, a trial of 2.5 is scored at 2.0, so searchShift has to cap the shift
  // it keeps in the same way.
  fitter.applyShift(std::fmin(s, fitter.lowerBoundEstimate));
  if (!candidate.fitFromData(fitter.n, fitter.data.data())) {
    fitter.status = FitStatus::fitFailed;
    return kObjectiveFailed;
  }
  const double level = candidate.fit.fitConfidence;
  const bool tested = candidate.isContinuous ? fitter.ksTest(candidate, level)
                                             : fitter.chiSquareTest(candidate, level);
  if (!tested) {
    fitter.status = FitStatus::noTest;
    return kObjectiveFailed;
  }
  *score =
      candidate.isContinuous ? candidate.fit.kolmogorovSmirnovAdjusted : candidate.fit.chiSquare;
  return 0;
}

bool CFitDist::fitMetalogEngine(std::int32_t terms) {
  if (!metalog) metalog = std::make_unique<CMetalog>();
  // The + 1 skips the unused element 0. positions must already be paired with data element by
  // element; a shift leaves that pairing intact.
  if (!metalog->fit(terms, n, positions.data() + 1, data.data() + 1, metalogLower, metalogUpper,
                    0) ||
      metalog->termCount() != terms) {
    status = FitStatus::fitFailed;
    return false;
  }
  return true;
}

std::int32_t fitMetalogShiftObjective(void* context, double s, double* score) {
  auto& fitter = *static_cast<CFitDist*>(context);
  // The cast relies on fitMetalogCandidate having made a CMetalogDist current before it passes
  // this objective to searchShift.
  auto& candidate = static_cast<CMetalogDist&>(*fitter.currentCandidate);
  fitter.applyShift(std::fmin(s, fitter.lowerBoundEstimate));
  if (!fitter.fitMetalogEngine(candidate.terms.count)) return kObjectiveFailed;
  candidate.loadCoefficients(candidate.terms.count, fitter.metalog->coefficients() + 1);
  if (!fitter.ksTest(candidate, candidate.fit.fitConfidence)) {
    fitter.status = FitStatus::noTest;
    return kObjectiveFailed;
  }
  *score = candidate.fit.kolmogorovSmirnovAdjusted;
  return 0;
}

std::unique_ptr<CMetalogDist> CFitDist::fitMetalogCandidate(std::int32_t terms, double confidence,
                                                            FitCriterion criterion,
                                                            bool shiftSearch) {
  // positions must have been filled for the present n, as fitBest does; otherwise the call ends
  // with badData.
  if (!hasData() || static_cast<std::int32_t>(positions.size()) != n + 1 || terms <= 1 ||
      terms > kMetalogMaxTerms) {
    status = FitStatus::badData;
    return nullptr;
  }
  if (!fitMetalogEngine(terms)) return nullptr;
  auto candidate = std::make_unique<CMetalogDist>(metalogLower, metalogUpper, terms,
                                                  metalog->coefficients() + 1);
  prepareCandidate(*candidate, confidence);
  const double level = candidate->fit.fitConfidence;
  if (shiftSearch && candidate->allowsShiftFit) {
    if (!searchShift(*candidate, fitMetalogShiftObjective)) return nullptr;
    candidate->shift = shift;
    if (!candidate->dataWithinSupport(n, data.data())) {
      status = FitStatus::badData;
      return nullptr;
    }
    // The search leaves the engine with the coefficients of its last trial; this fit replaces them
    // with those for the shift kept.
    if (!fitMetalogEngine(terms)) return nullptr;
    candidate->loadCoefficients(terms, metalog->coefficients() + 1);
  }
  candidate->shift = shift;
  runContinuousTests(*candidate, level);
  // The likelihood criteria always succeed, so the candidate is tested.
  status = FitStatus::fitted;
  applyCriterion(*candidate, criterion);
  return candidate;
}

std::unique_ptr<CDist> CFitDist::fitBest(bool continuous, double confidence, FitCriterion criterion,
                                         bool fullSet, bool skipMetalog) {
  candidateCount = 0;
  if (!continuous && !integralSpacing) return nullptr;
  if (continuous) {
    fullSet ? fullContinuousCandidates() : quickContinuousCandidates();
  } else {
    fullSet ? fullDiscreteCandidates() : quickDiscreteCandidates();
  }
  std::unique_ptr<CDist> best;
  for (std::int32_t i = 1; i <= candidateCount; ++i) {
    // Without this, a candidate that allows no shift search would be fitted to data still shifted
    // for the previous one.
    removeShift();
    keepBetter(best, fitCandidate(candidates[i], confidence, criterion, true), continuous);
  }
  if (fullSet && !skipMetalog && hasData()) {
    positions.assign(n + 1, 0.0);
    // Written through order, so that each position sits at the index of its data value. For n = 4
    // the positions are 0.125, 0.375, 0.625 and 0.875, strictly between 0 and 1.
    for (std::int32_t i = 1; i <= n; ++i) positions[order[i]] = (i - 0.5) / n;
    metalog = std::make_unique<CMetalog>();
    for (std::int32_t terms = 2; terms <= kMetalogMaxTerms; ++terms) {
      removeShift();
      keepBetter(best, fitMetalogCandidate(terms, kMetalogConfidence, criterion, false),
                 continuous);
    }
  }
  removeShift();
  // The losing candidates are destroyed and the winner passes to the caller, so this unowned
  // pointer must not outlast the call.
  currentCandidate = nullptr;
  return best;
}

}  // namespace kelvo
