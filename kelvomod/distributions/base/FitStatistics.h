#pragma once
// The goodness-of-fit block of a distribution, written by the distribution
// fitter. NaN means that a value was not computed.

#include <limits>

namespace kelvo {

struct FitStatistics {
  static constexpr double none = std::numeric_limits<double>::quiet_NaN();

  double reserved = none;
  double fitConfidence = 0.0;  // confidence level of the tests, in [0.9, 0.99]
  double chiSquare = none;
  double chiSquareTested = none;
  double chiSquareCritical = none;
  double kolmogorovSmirnov = none;
  double kolmogorovSmirnovAdjusted = none;
  double kolmogorovSmirnovCritical = none;
  double kolmogorovSmirnovPValue = none;
  double andersonDarling = none;
  double andersonDarlingAdjusted = none;
  double andersonDarlingCritical = none;
  double negLogLikelihood = none;
  double negLogLikelihoodCopy = none;
  double aic = none;
  double aicc = none;
  double aicCopy = none;
  double aiccCopy = none;
  double bic = none;
  double bicc = none;
  double bicCopy = none;
  double biccCopy = none;
};

}  // namespace kelvo
