#pragma once
// Forecast and fit errors. The two-series forms take the actual values and
// the forecasts (equally long); the one-series forms take the errors
// themselves (actual - forecast). With skipNaN set, a pair (or an error)
// holding NaN is left out; otherwise it makes the measure NaN. No values
// throw Vexaro::Exception.

#include "platform/pellum/Matrix.h"
#include "platform/pellum/Vector.h"

namespace Vexaro::Util {

// sum e, sum e / n, sum e^2, sum e^2 / n, sum |e| / n and the tracking
// signal sum e / (sum |e| / n).
double cumulativeForecastError(const Vector& actual, const Vector& forecast, bool skipNaN = false);
double cumulativeForecastError(const Vector& errors, bool skipNaN = false);
double meanForecastError(const Vector& actual, const Vector& forecast, bool skipNaN = false);
double meanForecastError(const Vector& errors, bool skipNaN = false);
double sumOfSquaredErrors(const Vector& actual, const Vector& forecast, bool skipNaN = false);
double sumOfSquaredErrors(const Vector& errors, bool skipNaN = false);
double meanSquaredError(const Vector& actual, const Vector& forecast, bool skipNaN = false);
double meanSquaredError(const Vector& errors, bool skipNaN = false);
double meanAbsoluteDeviation(const Vector& actual, const Vector& forecast, bool skipNaN = false);
double meanAbsoluteDeviation(const Vector& errors, bool skipNaN = false);
double trackingSignalError(const Vector& actual, const Vector& forecast, bool skipNaN = false);
double trackingSignalError(const Vector& errors, bool skipNaN = false);
// 100 sum |e / actual| / n.
double meanAbsolutePercentageError(const Vector& actual, const Vector& forecast,
                                   bool skipNaN = false);

// The residual sum of squares of the least-squares fit of y on the columns
// of x (with an intercept column when intercept is set), on one predictor
// x, or of the matrix's last column on the others with an intercept.
double residualSumOfSquares(const Matrix& x, const Vector& y, bool intercept = true);
double residualSumOfSquares(const Vector& x, const Vector& y, bool intercept = true);
double residualSumOfSquares(const Matrix& data);

}  // namespace Vexaro::Util
