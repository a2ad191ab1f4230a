#pragma once
// The Myerson distribution ("QorMyerson"): a normal distribution bent by a
// log transform so that pctBot, pct50 and pctTop are its totalTail/2, 1/2 and
// 1 - totalTail/2 quantiles. One end of its support is finite unless the
// tails are symmetric.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct MyersonMath {
  double count = 5;  // values that follow; never read
  double bottom = 0.0;
  double middle = 0.0;
  double top = 0.0;
  double tail = 0.5;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) when middle < bottom, middle > top or tail is not
  // inside (0, 1), or when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
  // kEvalOutOfRange (NaN) unless 0 < p < 1 and the tail ratio is positive.
  EvalStatus quantile(double p, double* out) const;
  // The support: -inf (+inf) on the side of the longer tail, else the
  // finite end middle - (top - middle)/(h - 1), h the tail ratio.
  double lowerEnd() const;
  double upperEnd() const;
  // (top - middle)/(middle - bottom) and the standard normal quantile g at
  // 1 - tail/2.
  double ratio() const { return (top - middle) / (middle - bottom); }
  double g() const;
};

class CMyersonDist : public CDist {
 public:
  CMyersonDist(double pctBot, double pct50, double pctTop, double totalTail);
  void setup(double pctBot, double pct50, double pctTop, double totalTail);

  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double pctBot = 0.0;
  double pct50 = 0.0;
  double pctTop = 0.0;
  double totalTail = 0.0;
};

}  // namespace kelvo
