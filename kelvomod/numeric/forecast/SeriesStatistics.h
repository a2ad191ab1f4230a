#pragma once
// Statistics over series of doubles (0-based), as the forecast engine uses
// them: means, covariances, the least-squares line and fit errors. Two-series
// functions take the length of the first.

#include <span>

namespace kelvo {

using Series = std::span<const double>;

double seriesMean(Series x);
double seriesCovariance(Series x, Series y);  // 0 when n < 2
double seriesVariance(Series x);

struct LinearFit {
  double intercept;
  double slope;
};
// Slope 0 when the variance of t is below 2^-52.
LinearFit linearRegression(Series t, Series y);

double sumSquaredErrors(Series y, Series f);
double meanSquaredError(Series y, Series f);
double rootMeanSquaredError(Series y, Series f);
double meanAbsoluteError(Series y, Series f);
double meanAbsoluteScaledError(Series y, Series f);
double smapeError(Series y, Series f);  // symmetric mean absolute percentage error

// timeline[1] - timeline[0].
double timelineStep(Series timeline);

}  // namespace kelvo
