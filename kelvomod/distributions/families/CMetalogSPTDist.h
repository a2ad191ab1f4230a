#pragma once
// Metalog distribution of a symmetric percentile triplet ("QorMetalogSPT"):
// the three-term metalog through the quantiles low, median and high at the
// probabilities alpha, 1/2 and 1 - alpha, with an optional lower and an
// optional upper bound (NaN = open). An upper bound alone is not kept by the
// engine's triplet fit: the distribution is then the open triplet's, while
// its support ends at the bound.

#include <memory>

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/metalog/CMetalog.h"

namespace kelvo {

class CMetalogSPTDist : public CDist {
 public:
  // triplet: low, median, high.
  CMetalogSPTDist(double lower, double upper, const double* triplet, double alpha);
  void setup(double lower, double upper, const double* triplet, double alpha);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/families/MetalogDistOverrides.def"

  double lowerBound = kNaN;
  double upperBound = kNaN;
  double alpha = kNaN;
  double low = kNaN;
  double middle = kNaN;  // the median of the triplet
  double high = kNaN;
  std::unique_ptr<CMetalog> engine;
  // The last engine build, narrowed by isValid.
  mutable bool status = false;
};

}  // namespace kelvo
