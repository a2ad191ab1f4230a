#pragma once
// The hypergeometric distribution ("QorHyperGeo"): successes in n draws
// without replacement from a population of M holding D successes. It does
// not fit data.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CHyperGeoDist : public CDist {
 public:
  CHyperGeoDist(double trials, double successes, double population);
  void setup(double trials, double successes, double population);

  // The support is [max(0, n + D - M), min(n, D)].
  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double trials = 0.0;
  double successes = 0.0;
  double population = 0.0;
};

}  // namespace kelvo
