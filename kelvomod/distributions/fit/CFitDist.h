#pragma once
// The distribution fitter: it holds a data sample (sorted through an index
// and summarised), fits one candidate distribution per family of a
// candidate set to it, optionally after shifting the data by a searched
// amount, scores every candidate with the goodness-of-fit tests, adds
// metalog fits of 2 to 16 terms, and hands back the best candidate.
//
// Arrays are 1-based (element 0 unused). A fitter serves one thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/CMetalogDist.h"
#include "kelvomod/distributions/metalog/CMetalog.h"

namespace kelvo {

// Outcome of the last candidate fit.
enum class FitStatus : std::int32_t {
  none = 0,
  fitted = 1,   // fitted and accepted by the criterion
  badData = 2,  // no data, data outside the support, bad term count
  sortFailed = 3,
  notFittable = 4,  // the family cannot be fitted or was not created
  notIntegral = 5,  // a discrete family offered for data without integral spacing
  fitFailed = 6,
  noTest = 7,    // no goodness-of-fit test could be computed
  rejected = 9,  // fitted but rejected by the criterion
};

// The test that accepts or rejects a candidate; 3 to 7 all mean the
// likelihood-based criteria.
using FitCriterion = std::int32_t;
namespace fit_criterion {
inline constexpr FitCriterion chiSquare = 0;
inline constexpr FitCriterion kolmogorovSmirnov = 1;
inline constexpr FitCriterion andersonDarling = 2;
inline constexpr FitCriterion likelihood = 3;
}  // namespace fit_criterion

inline constexpr std::int32_t kFitCandidateSlots = 22;

// A new distribution of the family with its default parameters; every
// code outside the fittable families gives a uniform distribution.
std::unique_ptr<CDist> createFitCandidate(DistKind kind);
bool isFittableFamily(DistKind kind);
// Whether a later candidate's score displaces the kept one's: only a
// strictly smaller number does, and any number displaces NaN (NaN ranks
// below every number).
bool fitScoreBeats(double offered, double kept);

class CFitDist {
 public:
  CFitDist();
  virtual ~CFitDist();
  CFitDist(const CFitDist&) = delete;
  CFitDist& operator=(const CFitDist&) = delete;

  // Takes count values (each repeated by its count when counts is given; a
  // count below 1 fails), 0-based when zeroBased is set, else 1-based;
  // truncate cuts every value toward zero. Fails (status badData) for fewer
  // than two values, a value that is not finite, or data without spread.
  bool setData(std::int32_t count, const double* values, const double* counts, bool zeroBased,
               bool truncate);

  // The best candidate of the continuous or discrete set (full or quick),
  // with metalog fits after the full set unless skipMetalog; null when none.
  std::unique_ptr<CDist> fitBest(bool continuous, double confidence, FitCriterion criterion,
                                 bool fullSet, bool skipMetalog);
  // One family fitted and tested; status tells the outcome. A candidate
  // rejected by the criterion is still returned.
  std::unique_ptr<CDist> fitCandidate(DistKind kind, double confidence, FitCriterion criterion,
                                      bool shiftSearch);
  std::unique_ptr<CMetalogDist> fitMetalogCandidate(std::int32_t terms, double confidence,
                                                    FitCriterion criterion, bool shiftSearch);

  // Append their set to the candidate list; the number appended.
  std::int32_t fullContinuousCandidates();
  std::int32_t fullDiscreteCandidates();
  std::int32_t quickContinuousCandidates();
  std::int32_t quickDiscreteCandidates();

  // Sets the data and the mode to their unshifted values minus s (so that
  // shifts never accumulate rounding); removeShift restores them.
  void applyShift(double s);
  void removeShift();
  // The start of the shift search from the smallest values.
  void estimateLowerBound();

  // The goodness-of-fit tests over the data: each writes its statistics
  // into the candidate (NaN when it fails) and tells whether it succeeded.
  bool chiSquareTest(CDist& candidate, double confidence);
  bool ksTest(CDist& candidate, double confidence);
  bool adTest(CDist& candidate, double confidence);
  bool likelihoodCriteria(CDist& candidate, double confidence);

  // The i-th smallest value.
  double sorted(std::int32_t i) const { return data[order[i]]; }

  std::vector<std::int32_t> order;
  bool integralSpacing = false;
  double mode;
  double mean;
  double median;
  double min;
  double max;
  double variance;
  double coefVariation;
  double dispersion;
  double skewness;
  double shift = 0.0;
  std::int32_t candidates[kFitCandidateSlots + 1] = {};
  std::int32_t candidateCount = 0;
  std::int32_t n = 0;
  std::vector<double> data;
  std::vector<double> positions;
  double metalogLower;
  double metalogUpper;
  double lowerBoundEstimate = 0.0;
  std::unique_ptr<CMetalog> metalog;
  CDist* currentCandidate = nullptr;
  FitStatus status = FitStatus::none;

 private:
  friend std::int32_t fitShiftObjective(void* fitter, double s, double* score);
  friend std::int32_t fitMetalogShiftObjective(void* fitter, double s, double* score);

  bool hasData() const;
  bool isSkewed() const;
  void addCandidate(DistKind kind);
  void computeSummary();
  void findMode(const double* counts, bool zeroBased, std::int32_t count);
  // Clamps the confidence into [0.9, 0.99] and makes the candidate current.
  void prepareCandidate(CDist& candidate, double confidence);
  // The shift search from the lower-bound estimate; false when the bracket
  // of the objective failed. The lowest-scoring shift stays applied.
  bool searchShift(const CDist& candidate, std::int32_t (*objective)(void*, double, double*));
  // F at every sorted value into cdfs[1..n]; false when one is not finite.
  bool sortedCdfs(const CDist& candidate, std::vector<double>& cdfs) const;
  void ksFromCdfs(CDist& candidate, const std::vector<double>& cdfs, double confidence);
  void adFromCdfs(CDist& candidate, const std::vector<double>& cdfs, double confidence);
  // The four tests of a continuous candidate; the number that succeeded
  // besides the likelihood criteria.
  std::int32_t runContinuousTests(CDist& candidate, double confidence);
  // Status rejected when the criterion's test failed or its statistic
  // exceeds its critical value.
  void applyCriterion(const CDist& candidate, FitCriterion criterion);
  // The engine fitted with the given terms to the data as they stand;
  // status fitFailed when that fails or gives another term count.
  bool fitMetalogEngine(std::int32_t terms);

  std::vector<double> unshiftedData_;
  double unshiftedMode_ = CDist::kNaN;
};

// The objectives of the shift search: 0 with the score (the adjusted
// Kolmogorov-Smirnov statistic, or the chi-square statistic of a discrete
// candidate), 1 when the fit or the test failed.
std::int32_t fitShiftObjective(void* fitter, double s, double* score);
std::int32_t fitMetalogShiftObjective(void* fitter, double s, double* score);

}  // namespace kelvo
