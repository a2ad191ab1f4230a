/*
 * Computes error measures of forecasts and the residual sum of squares of linear fits. Each error
 * measure first passes its input through pairsOf, where lengths are checked, NaN is filtered and
 * empty data is refused, and then applies a formula from here or from kelvo. The one-series forms
 * take the same path by pairing each error with a forecast of zero. The fit functions all end in
 * residualOfProjection, which measures what an orthogonal basis of the predictors leaves of the
 * response and never computes coefficients.
 */
#include "platform/pellum/UtilForecastErrors.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/QR.h"

#include "kelvomod/numeric/forecast/SeriesStatistics.h"

#include <cmath>
#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

using Numbers = std::vector<double>;

// The actual values and forecasts, pairs holding NaN left out when asked.
struct Pairs {
  // The two lists are equally long and matched by index.
  Numbers actual, forecast;
};

Pairs pairsOf(const Vector& actual, const Vector& forecast, bool skipNaN) {
  if (actual.size() != forecast.size()) {
    throw Exception(std::to_string(actual.size()) + " actual values but " +
                        std::to_string(forecast.size()) + " forecasts.",
                    InvalidData);
  }
  Pairs pairs;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const double a = actual.items()[i], f = forecast.items()[i];
    // Both halves of a pair are dropped together, which keeps the remaining values matched.
    if (skipNaN && (std::isnan(a) || std::isnan(f))) continue;
    pairs.actual.push_back(a);
    pairs.forecast.push_back(f);
  }
  // Tested after the filter, so a series of nothing but NaN is refused too when skipNaN is set.
  // The means below rely on this to have a count above zero.
  if (pairs.actual.empty()) throw Exception("No values to evaluate.", InvalidData);
  return pairs;
}

Pairs errorPairs(const Vector& errors, bool skipNaN) {
  // With a forecast of zero, actual - forecast is the error itself, so every formula for pairs
  // also serves a list of errors.
  return pairsOf(errors, Vector(errors.size(), 0.0), skipNaN);
}

double errorSum(const Pairs& p) {
  double total = 0.0;
  for (std::size_t i = 0; i < p.actual.size(); ++i) total += p.actual[i] - p.forecast[i];
  return total;
}

double count(const Pairs& p) { return static_cast<double>(p.actual.size()); }
double meanError(const Pairs& p) { return errorSum(p) / count(p); }
// Takes the kelvo measure as a function pointer; the two lists convert to kelvo::Series at the
// call.
double series(const Pairs& p, double (*measure)(kelvo::Series, kelvo::Series)) {
  return measure(p.actual, p.forecast);
}
// Errors of 1, 2 and -1 sum to 2 and have a mean absolute error of 4/3, which gives a signal of
// 1.5. The sign shows the direction of the bias.
double trackingSignal(const Pairs& p) {
  return errorSum(p) / kelvo::meanAbsoluteError(p.actual, p.forecast);
}

// sum of squares of y less its projection on the columns of x.
double residualOfProjection(const Matrix& x, const Vector& y) {
  if (x.getNumRows() != static_cast<int>(y.size())) {
    throw Exception(std::to_string(x.getNumRows()) + " rows of predictors but " +
                        std::to_string(y.size()) + " responses.",
                    InvalidData);
  }
  // Rows must outnumber columns, and an intercept already counts as a column here: one predictor
  // with an intercept needs at least three rows.
  if (x.getNumRows() <= x.getNumCols())
    throw Exception("Too few rows to fit the predictors.", InvalidData);
  // The columns of q serve as an orthonormal basis for the columns of x, so the projection on each
  // is a plain dot product and the projections can be subtracted one after another.
  const Matrix q = QR(x).q();
  Numbers residual = y.items();
  for (int c = 0; c < q.getNumCols(); ++c) {
    double projection = 0.0;
    for (int r = 0; r < q.getNumRows(); ++r)
      projection += q(r, c) * y.items()[static_cast<std::size_t>(r)];
    for (int r = 0; r < q.getNumRows(); ++r)
      residual[static_cast<std::size_t>(r)] -= projection * q(r, c);
  }
  double total = 0.0;
  for (double e : residual) total += e * e;
  return total;
}

Matrix withIntercept(const Matrix& x) {
  // The matrix starts filled with ones. Column 0 keeps them as the intercept, and the predictors
  // move one column to the right.
  Matrix design(x.getNumRows(), x.getNumCols() + 1, 1.0);
  for (int r = 0; r < x.getNumRows(); ++r) {
    for (int c = 0; c < x.getNumCols(); ++c) design(r, c + 1) = x(r, c);
  }
  return design;
}

}  // namespace

double cumulativeForecastError(const Vector& a, const Vector& f, bool skipNaN) {
  return errorSum(pairsOf(a, f, skipNaN));
}
double cumulativeForecastError(const Vector& e, bool skipNaN) {
  return errorSum(errorPairs(e, skipNaN));
}
double meanForecastError(const Vector& a, const Vector& f, bool skipNaN) {
  return meanError(pairsOf(a, f, skipNaN));
}
double meanForecastError(const Vector& e, bool skipNaN) {
  return meanError(errorPairs(e, skipNaN));
}
double sumOfSquaredErrors(const Vector& a, const Vector& f, bool skipNaN) {
  return series(pairsOf(a, f, skipNaN), kelvo::sumSquaredErrors);
}
double sumOfSquaredErrors(const Vector& e, bool skipNaN) {
  return series(errorPairs(e, skipNaN), kelvo::sumSquaredErrors);
}
double meanSquaredError(const Vector& a, const Vector& f, bool skipNaN) {
  return series(pairsOf(a, f, skipNaN), kelvo::meanSquaredError);
}
double meanSquaredError(const Vector& e, bool skipNaN) {
  return series(errorPairs(e, skipNaN), kelvo::meanSquaredError);
}
double meanAbsoluteDeviation(const Vector& a, const Vector& f, bool skipNaN) {
  return series(pairsOf(a, f, skipNaN), kelvo::meanAbsoluteError);
}
double meanAbsoluteDeviation(const Vector& e, bool skipNaN) {
  return series(errorPairs(e, skipNaN), kelvo::meanAbsoluteError);
}
double trackingSignalError(const Vector& a, const Vector& f, bool skipNaN) {
  return trackingSignal(pairsOf(a, f, skipNaN));
}
double trackingSignalError(const Vector& e, bool skipNaN) {
  return trackingSignal(errorPairs(e, skipNaN));
}

double meanAbsolutePercentageError(const Vector& a, const Vector& f, bool skipNaN) {
  const Pairs p = pairsOf(a, f, skipNaN);
  double total = 0.0;
  // Each error is divided by its own actual value, so 45 forecast for 50 and 120 for 100 give 0.1
  // and 0.2, hence 15 percent. An actual value of zero makes the result infinite, or NaN if its
  // forecast is zero too. The actual values are needed here, so there is no form that takes errors
  // alone.
  for (std::size_t i = 0; i < p.actual.size(); ++i)
    total += std::fabs((p.actual[i] - p.forecast[i]) / p.actual[i]);
  return 100.0 * total / count(p);
}

double residualSumOfSquares(const Matrix& x, const Vector& y, bool intercept) {
  return residualOfProjection(intercept ? withIntercept(x) : x, y);
}

double residualSumOfSquares(const Vector& x, const Vector& y, bool intercept) {
  // Treats the list as a matrix of one column, so the row checks of the matrix form apply here as
  // well.
  return residualSumOfSquares(Matrix(static_cast<int>(x.size()), 1, x), y, intercept);
}

double residualSumOfSquares(const Matrix& data) {
  if (data.getNumCols() < 2)
    throw Exception("A response column and at least one predictor are needed.", InvalidData);
  Matrix predictors(data.getNumRows(), data.getNumCols() - 1);
  Numbers response;
  // Splits each row: the last cell goes to the response and the cells before it to the predictors.
  for (int r = 0; r < data.getNumRows(); ++r) {
    for (int c = 0; c + 1 < data.getNumCols(); ++c) predictors(r, c) = data(r, c);
    response.push_back(data(r, data.getNumCols() - 1));
  }
  return residualSumOfSquares(predictors, Vector(std::move(response)), true);
}

}  // namespace Vexaro::Util
