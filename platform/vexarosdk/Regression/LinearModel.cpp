/*
 * Fits a linear model by QR least squares and derives its reports from what the fit leaves.
 * Estimator::fit turns row weights into row scales, runs leastSquares on the scaled design and
 * stores coefficients, unscaled covariance and sums of squares in a LinearFit. The model's reports
 * combine those with residualVariance, and those about single rows also with leverage.
 * Coefficients, covariance and design rows share one order, the intercept first when there is one,
 * so a change to one must be made in the others. Reports that need fit statistics call
 * residualDegrees, directly or through residualVariance, before they read the covariance.
 */
#include "platform/vexarosdk/Regression/LinearModel.h"

#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/special/StudentHelpers.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include "platform/lapack/Lapack.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro::Regression::LinearModel {
namespace {

// Columns whose QR diagonal falls below this share of the largest count as
// dependent.
constexpr double kLinearRankTolerance = 1e-10;
// The two-sided level of the reported intervals.
constexpr double kIntervalTail = 0.025;
// Fills report cells that have no value, such as the F of the Residual and Total rows.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const wchar_t* kInterceptTerm = L"(Intercept)";

// Results for the design as it was given: when its rows are scaled by root weights, sse is the
// weighted residual sum and the covariance is (X'WX)^-1.
struct LeastSquares {
  std::vector<double> coefficients;
  std::vector<double> unscaledCovariance;  // row-major, cols x cols
  double sse = 0.0;
};

// A least-squares design read where its columns are: a column of ones
// first when intercept, then the columns, each row multiplied by its scale
// (when there are scales).
struct Design {
  // Only pointers are held for the columns and scales, so their owners must outlive the Design.
  std::size_t rows = 0;
  bool intercept = false;
  std::vector<const double*> columns;  // each rows long
  const double* scales = nullptr;      // rows long, or null

  std::size_t cols() const { return columns.size() + (intercept ? 1 : 0); }
  // Calls each(row, value) for every row of column col, in row order.
  template <class Each>
  void forEachValue(std::size_t col, Each each) const {
    // With an intercept, column 0 is the ones and column 1 is columns[0], hence the shift by one.
    // A null here stands for the ones, whose scaled values are the scales themselves. The four
    // loops keep these choices out of the per-row work.
    const double* values = intercept && col == 0 ? nullptr : columns[col - (intercept ? 1 : 0)];
    if (values && scales) {
      for (std::size_t row = 0; row < rows; ++row) each(row, values[row] * scales[row]);
    } else if (values) {
      for (std::size_t row = 0; row < rows; ++row) each(row, values[row]);
    } else if (scales) {
      for (std::size_t row = 0; row < rows; ++row) each(row, scales[row]);
    } else {
      for (std::size_t row = 0; row < rows; ++row) each(row, 1.0);
    }
  }
};

// y - A b over the design A.
std::vector<double> residuals(const Design& design, const std::vector<double>& y,
                              const std::vector<double>& b) {
  // Starts from y and subtracts one column at a time, so the design is read in column order and
  // never has to be built as a matrix.
  std::vector<double> r = y;
  for (std::size_t col = 0; col < b.size(); ++col) {
    design.forEachValue(
        col, [&r, coefficient = b[col]](std::size_t row, double x) { r[row] -= coefficient * x; });
  }
  return r;
}

// Householder QR of the design (blocked), made in the one copy of it; a
// diagonal of R that is tiny beside the largest means dependent columns.
// The solution gets one step of refinement on its residuals, which brings
// it to within rounding of the exact least-squares coefficients. The
// inputs are known to be finite, so LAPACKE's NaN scan is skipped (the
// _work forms).
LeastSquares leastSquares(const Design& original, const std::vector<double>& target) {
  const std::size_t rowCount = original.rows;
  const std::size_t colCount = original.cols();
  const lapack_int rows = static_cast<lapack_int>(rowCount);
  const lapack_int cols = static_cast<lapack_int>(colCount);
  // The code below reads a full cols x cols triangle R out of the factored design, which exists
  // only when there are at least as many rows as columns.
  if (rows < cols) throwBadModelInput("A linear model needs more rows than coefficients.");
  // The factorization overwrites this copy, with R on and above the diagonal and the Householder
  // vectors below it. The residuals further down therefore read the original design, not this one.
  std::vector<double> design(rowCount * colCount);
  for (std::size_t col = 0; col < colCount; ++col) {
    double* column = design.data() + col * rowCount;
    original.forEachValue(col, [column](std::size_t row, double x) { column[row] = x; });
  }
  std::vector<double> tau(colCount);
  double factorSize = 0.0;
  double applySize = 0.0;
  // A work size of -1 only asks LAPACK for its best workspace size, returned in the double;
  // nothing is factored yet. One buffer of the larger size then serves both routines, and the
  // extra element covers the cut when the double becomes an integer.
  LAPACKE_dgeqrf_work(LAPACK_COL_MAJOR, rows, cols, design.data(), rows, tau.data(), &factorSize,
                      -1);
  LAPACKE_dormqr_work(LAPACK_COL_MAJOR, 'L', 'T', rows, 1, cols, design.data(), rows, tau.data(),
                      design.data(), rows, &applySize, -1);
  std::vector<double> work(static_cast<std::size_t>(std::max(factorSize, applySize)) + 1);
  const lapack_int workSize = static_cast<lapack_int>(work.size());
  if (LAPACKE_dgeqrf_work(LAPACK_COL_MAJOR, rows, cols, design.data(), rows, tau.data(),
                          work.data(), workSize) != 0) {
    throwBadModelInput("The least-squares solution failed.");
  }
  double largest = 0.0;
  for (lapack_int k = 0; k < cols; ++k)
    largest = std::max(largest, std::fabs(design[k * rows + k]));
  for (lapack_int k = 0; k < cols; ++k) {
    // Written as a negated "greater than" so that a NaN diagonal fails too, as does an all-zero
    // design, where 0 > 0 is false. With a largest diagonal of 1000, a column needs more than 1e-7
    // to pass. This check must come before solve, which divides by these diagonals.
    if (!(std::fabs(design[k * rows + k]) > kLinearRankTolerance * largest)) {
      throwBadModelInput("The columns of the training data are collinear.");
    }
  }
  // The least-squares solution of A x = rhs: R x = (Q'rhs)[0, cols).
  const auto solve = [&](std::vector<double> rhs) {
    // rhs is taken by value because both calls overwrite it: first it becomes Q'rhs, all rows
    // long, then its leading cols entries become the solution. The rest is cut off by the resize.
    LAPACKE_dormqr_work(LAPACK_COL_MAJOR, 'L', 'T', rows, 1, cols, design.data(), rows, tau.data(),
                        rhs.data(), rows, work.data(), workSize);
    LAPACKE_dtrtrs_work(LAPACK_COL_MAJOR, 'U', 'N', 'N', cols, 1, design.data(), rows, rhs.data(),
                        rows);
    rhs.resize(colCount);
    return rhs;
  };
  LeastSquares result;
  result.coefficients = solve(target);
  // The refinement step: the residuals of the first solution are solved for as a new target,
  // reusing the same factorization, and the small result is added to the coefficients. The sse is
  // taken afterwards so that it belongs to the refined coefficients.
  const std::vector<double> correction = solve(residuals(original, target, result.coefficients));
  for (std::size_t k = 0; k < colCount; ++k) result.coefficients[k] += correction[k];
  for (double r : residuals(original, target, result.coefficients)) result.sse += r * r;
  // (X'X)^-1 = R^-1 R^-T.
  std::vector<double> inverse(colCount * colCount, 0.0);
  // Copies only the upper triangle, because the entries below the diagonal of the factored design
  // are Householder vectors and not part of R. The copy is column-major with cols rows, not the
  // design's row count.
  for (lapack_int col = 0; col < cols; ++col) {
    for (lapack_int row = 0; row <= col; ++row)
      inverse[col * colCount + row] = design[col * rows + row];
  }
  if (LAPACKE_dtrtri_work(LAPACK_COL_MAJOR, 'U', 'N', cols, inverse.data(), cols) != 0) {
    throwBadModelInput("The columns of the training data are collinear.");
  }
  result.unscaledCovariance.assign(colCount * colCount, 0.0);
  for (std::size_t i = 0; i < colCount; ++i) {
    for (std::size_t j = 0; j < colCount; ++j) {
      // Element (i, k) of R^-1 is inverse[k * colCount + i] and is zero for k < i, so the sum can
      // start at the larger of i and j. For R = [[2, 1], [0, 4]], R^-1 is [[0.5, -0.125], [0,
      // 0.25]] and the result is [[0.265625, -0.03125], [-0.03125, 0.0625]].
      double sum = 0.0;
      for (std::size_t k = std::max(i, j); k < colCount; ++k)
        sum += inverse[k * colCount + i] * inverse[k * colCount + j];
      result.unscaledCovariance[i * colCount + j] = sum;
    }
  }
  return result;
}

// Sum of squares about the mean (with an intercept) or about 0.
double totalSumOfSquares(const std::vector<double>& y, const std::vector<double>& weights,
                         bool intercept) {
  // For y = 1, 2, 6 with weights 1, 1, 2 the weighted mean is 15 / 4 = 3.75 and the sum is 20.75;
  // without an intercept it is 1 + 4 + 72 = 77. The choice must match the fitted model, since sst
  // - sse is read as the part the regression explains.
  double weightSum = 0.0;
  double weightedSum = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    weightSum += weights[i];
    weightedSum += weights[i] * y[i];
  }
  const double centre = intercept ? weightedSum / weightSum : 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) sum += weights[i] * (y[i] - centre) * (y[i] - centre);
  return sum;
}

// The upper tail probability of F. A ratio that is not finite, such as one over a zero residual
// sum, gives NaN and not a probability.
double upperF(double df1, double df2, double f) {
  return std::isfinite(f) && df1 > 0 && df2 > 0 ? kelvo::fDistCdfUpper(df1, df2, f) : kNaN;
}

// The multiplier of the standard error in the 95% intervals, about 2.228 for 10 degrees of
// freedom. With no degrees of freedom left it is NaN, and so are the bounds built from it.
double upperTQuantile(double df) {
  return df > 0 ? kelvo::studentInvUpper(df, kIntervalTail) : kNaN;
}

// Checks the column count first, because column 0 is then read without a further test; what names
// the data in the error message.
std::vector<double> firstColumnNumbers(const DataFrame& Y, const char* what) {
  if (Y.getNumCols() == 0) throwBadModelInput(std::string("No ") + what + " column.");
  return numericValues(Y(Util::all, std::size_t{0}), what);
}

}  // namespace

// Tolerance is 1 - R² of a column regressed on the others, computed as sse / sst, and VIF is its
// inverse: a tolerance of 0.2 gives a VIF of 5. A lone column is regressed on the intercept only
// and gets about 1 for both. If the other columns are collinear among themselves, or one of them
// is constant beside the intercept, leastSquares throws and no report is made.
DataFrame varianceInflation(const DataFrame& X, const StringVector& colNames) {
  const NumericRows data = numericRows(modelColumns(X, colNames), "data to diagnose");
  std::vector<double> tolerances, factors;
  for (std::size_t col = 0; col < data.cols; ++col) {
    // The columns are read in place from data.values, which is column-major, so leaving one out
    // costs no copy of the rest.
    Design others{data.rows, true, {}, nullptr};
    for (std::size_t other = 0; other < data.cols; ++other) {
      if (other != col) others.columns.push_back(data.values.data() + other * data.rows);
    }
    const std::vector<double> y(data.values.begin() + col * data.rows,
                                data.values.begin() + (col + 1) * data.rows);
    const LeastSquares fit = leastSquares(others, y);
    const double tolerance =
        fit.sse / totalSumOfSquares(y, std::vector<double>(y.size(), 1.0), true);
    tolerances.push_back(tolerance);
    factors.push_back(1.0 / tolerance);
  }
  return withNumberColumns(textColumnFrame(L"predictor", colNames),
                           {{L"tolerance", tolerances}, {L"VIF", factors}});
}

DataFrame Model::getMulticollinearityDiagnostics(const DataFrame& X) const {
  return varianceInflation(X, fit_.colNames);
}

Model::Model(LinearFit fit) : fit_(std::move(fit)) {}

// Leaves rows at 0, which residualDegrees takes as the sign that there are no fit statistics. A
// given intercept is dropped when hasIntercept is false, so that the first coefficient is then the
// first slope.
Model::Model(StringVector colNames, bool hasIntercept, double intercept,
             const std::vector<double>& slopes) {
  fit_.colNames = std::move(colNames);
  fit_.hasIntercept = hasIntercept;
  if (hasIntercept) fit_.coefficients.push_back(intercept);
  fit_.coefficients.insert(fit_.coefficients.end(), slopes.begin(), slopes.end());
}

// Each row has the same order and length as the coefficients, as leverage needs to index the
// covariance.
std::vector<std::vector<double>> Model::designRows(const DataFrame& X) const {
  const NumericRows data = numericRows(modelColumns(X, fit_.colNames), "data to predict");
  std::vector<std::vector<double>> rows(data.rows);
  for (std::size_t row = 0; row < data.rows; ++row) {
    if (fit_.hasIntercept) rows[row].push_back(1.0);
    for (std::size_t col = 0; col < data.cols; ++col) rows[row].push_back(data.at(row, col));
  }
  return rows;
}

// Adds one column's share at a time to predictions that start at the intercept, or at 0 without
// one. With intercept 1 and slopes 2 and -1, the row (3, 4) gives 1 + 6 - 4 = 3.
DataFrame Model::predict(const DataFrame& features) const {
  const DataFrame columns = modelColumns(features, fit_.colNames);
  const NumericColumns data = numericColumns(columns, "data to predict");
  const std::size_t offset = fit_.hasIntercept ? 1 : 0;
  std::vector<double> predictions(data.rows, getIntercept());
  for (std::size_t col = 0; col < data.columns.size(); ++col) {
    const double* column = data.columns[col];
    const double slope = fit_.coefficients[col + offset];
    for (std::size_t row = 0; row < data.rows; ++row) predictions[row] += slope * column[row];
  }
  return numberColumnFrame(L"predictions", std::move(predictions));
}

std::vector<double> Model::getSlopes() const {
  return {fit_.coefficients.begin() + (fit_.hasIntercept ? 1 : 0), fit_.coefficients.end()};
}

StringVector Model::terms() const {
  StringVector names;
  if (fit_.hasIntercept) names.push_back(kInterceptTerm);
  for (const WString& name : fit_.colNames) names.push_back(name);
  return names;
}

DataFrame Model::coefficients() const {
  DataFrame frame = textColumnFrame(L"term", terms());
  frame.append(DataFrameColumn(L"coefficient", Vector(fit_.coefficients)));
  return frame;
}

// Rows less coefficients, the intercept counted: 10 rows with an intercept and two slopes leave 7.
// The subtraction is unsigned, but leastSquares refuses fewer rows than coefficients, so it can't
// wrap for a model from Estimator::fit.
std::size_t Model::residualDegrees() const {
  if (fit_.rows == 0)
    throwBadModelInput("The linear model holds no fit statistics: it was not fitted here.");
  return fit_.rows - fit_.coefficients.size();
}

double Model::residualVariance() const { return fit_.sse / static_cast<double>(residualDegrees()); }

// The row's length is used as the covariance's width, so it must equal the number of coefficients.
// Callers take residualVariance first, which throws for a model without fit statistics before the
// empty covariance could be indexed.
double Model::leverage(const std::vector<double>& row) const {
  const std::size_t size = row.size();
  double sum = 0.0;
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < size; ++j)
      sum += row[i] * fit_.unscaledCovariance[i * size + j] * row[j];
  }
  return sum;
}

// Each standard error is the root of s² times the covariance's diagonal element. With b = 3, s² =
// 4 and a diagonal of 0.25, the error is 1 and t is 3; at 10 degrees of freedom the bounds are
// about 0.77 and 5.23. The p-value doubles the upper tail of |t| as the test is two-sided.
DataFrame Model::getDetailedCoefficients() const {
  const double variance = residualVariance();
  const double degrees = static_cast<double>(residualDegrees());
  const double quantile = upperTQuantile(degrees);
  const std::size_t size = fit_.coefficients.size();
  std::vector<double> errors, tValues, pValues, lower, upper;
  for (std::size_t k = 0; k < size; ++k) {
    const double b = fit_.coefficients[k];
    const double error = std::sqrt(variance * fit_.unscaledCovariance[k * size + k]);
    const double t = b / error;
    errors.push_back(error);
    tValues.push_back(t);
    pValues.push_back(std::isfinite(t) ? 2.0 * kelvo::studentCdfUpper(degrees, std::fabs(t))
                                       : kNaN);
    lower.push_back(b - quantile * error);
    upper.push_back(b + quantile * error);
  }
  return withNumberColumns(coefficients(), {{L"standardError", errors},
                                        {L"tStatistic", tValues},
                                        {L"pValue", pValues},
                                        {L"lower95", lower},
                                        {L"upper95", upper}});
}

// With sst 100, sse 20, two columns and 10 residual degrees, the regression sum is 80, the mean
// squares are 40 and 2, and F is 20. The total degrees come to rows - 1 with an intercept and to
// rows without one.
DataFrame Model::getANOVA() const {
  const double residualDf = static_cast<double>(residualDegrees());
  const double regressionDf = static_cast<double>(fit_.colNames.size());
  const double totalDf = residualDf + regressionDf;
  const double ssr = fit_.sst - fit_.sse;
  const double msr = ssr / regressionDf;
  const double mse = fit_.sse / residualDf;
  const double f = msr / mse;
  return withNumberColumns(textColumnFrame(L"source", {L"Regression", L"Residual", L"Total"}),
                       {{L"df", {regressionDf, residualDf, totalDf}},
                        {L"sumOfSquares", {ssr, fit_.sse, fit_.sst}},
                        {L"meanSquare", {msr, mse, kNaN}},
                        {L"F", {f, kNaN, kNaN}},
                        {L"pValue", {upperF(regressionDf, residualDf, f), kNaN, kNaN}}});
}

// Built column by column, with rows and columns both in the order of terms().
DataFrame Model::getVarianceCovariance() const {
  const StringVector names = terms();
  const double variance = residualVariance();
  DataFrame frame = textColumnFrame(L"term", names);
  for (std::size_t col = 0; col < names.size(); ++col) {
    std::vector<double> column;
    for (std::size_t row = 0; row < names.size(); ++row) {
      column.push_back(variance * fit_.unscaledCovariance[row * names.size() + col]);
    }
    frame.append(DataFrameColumn(names[col], Vector(std::move(column))));
  }
  return frame;
}

// No other status can occur, because a fit with dependent columns throws instead of dropping one.
DataFrame Model::getPredictorScreeningInfo() const {
  DataFrame frame = textColumnFrame(L"predictor", fit_.colNames);
  frame.append(
      DataFrameColumn(L"status", StringVector(fit_.colNames.size(), WString(L"included"))));
  return frame;
}

// Scores the coefficients on the given data, so its sums and degrees come from those rows and not
// from the stored fit, and every row counts equally whatever the training weights were.
DataFrame Model::getRegressionSummary(const DataFrame& data) const {
  const std::vector<double> actual = numericValues(data(Util::all, fit_.targetName), "target");
  const std::vector<double> predicted =
      numericValues(predict(data)(Util::all, std::size_t{0}), "predictions");
  const double n = static_cast<double>(actual.size());
  const double p = static_cast<double>(fit_.coefficients.size());
  double sse = 0.0;
  for (std::size_t i = 0; i < actual.size(); ++i)
    sse += (actual[i] - predicted[i]) * (actual[i] - predicted[i]);
  const double sst =
      totalSumOfSquares(actual, std::vector<double>(actual.size(), 1.0), fit_.hasIntercept);
  const double r2 = 1.0 - sse / sst;
  const double totalDf = fit_.hasIntercept ? n - 1 : n;
  const double regressionDf = static_cast<double>(fit_.colNames.size());
  const double f = ((sst - sse) / regressionDf) / (sse / (n - p));
  // The values must stay in the order of the statistic names. Adjusted R² charges for the
  // coefficients: r2 = 0.8 with 13 rows, 3 coefficients and an intercept gives 1 - 0.2 * 12 / 10 =
  // 0.76.
  return withNumberColumns(textColumnFrame(L"statistic", {L"r2", L"adjustedR2", L"standardError",
                                                          L"F", L"pValue", L"rows"}),
                           {{L"value",
                             {r2, 1.0 - (1.0 - r2) * totalDf / (n - p), std::sqrt(sse / (n - p)), f,
                              upperF(regressionDf, n - p, f), n}}});
}

// Uses closed forms in place of a refit without each row, which assumes that data holds the rows
// of the fit. With e = 1, s = 1, h = 0.75, 10 residual degrees and 3 coefficients, the studentized
// residual is 2, the deleted one 2 * sqrt(9 / 6), about 2.449, and Cook's distance 4 * 0.75 / (3 *
// 0.25) = 4.
DataFrame Model::getInfluenceDiagnostics(const DataFrame& data) const {
  const std::vector<double> actual = numericValues(data(Util::all, fit_.targetName), "target");
  const std::vector<std::vector<double>> rows = designRows(data);
  const std::vector<double> predicted =
      numericValues(predict(data)(Util::all, std::size_t{0}), "predictions");
  const double s = std::sqrt(residualVariance());
  const double degrees = static_cast<double>(residualDegrees());
  const double p = static_cast<double>(fit_.coefficients.size());
  std::vector<double> leverages, residuals, studentized, deleted, cooks;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double h = leverage(rows[i]);
    const double e = actual[i] - predicted[i];
    const double r = e / (s * std::sqrt(1.0 - h));
    leverages.push_back(h);
    residuals.push_back(e);
    studentized.push_back(r);
    deleted.push_back(r * std::sqrt((degrees - 1.0) / (degrees - r * r)));
    cooks.push_back(r * r * h / (p * (1.0 - h)));
  }
  return withNumberColumns({}, {{L"leverage", leverages},
                            {L"residual", residuals},
                            {L"studentizedResidual", studentized},
                            {L"deletedStudentizedResidual", deleted},
                            {L"cooksDistance", cooks}});
}

DataFrame Model::getDetailedResiduals(const DataFrame& X, const DataFrame& Y) const {
  const std::vector<double> actual = firstColumnNumbers(Y, "target");
  const std::vector<double> predicted =
      numericValues(predict(X)(Util::all, std::size_t{0}), "predictions");
  if (actual.size() != predicted.size())
    throwBadModelInput("The target and the data have different row counts.");
  // s comes from the training fit even when X holds other rows. The standardized residual is
  // divided by s alone, unlike the studentized one, which also allows for leverage.
  const double s = std::sqrt(residualVariance());
  std::vector<double> residuals, standardized;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    residuals.push_back(actual[i] - predicted[i]);
    standardized.push_back(residuals.back() / s);
  }
  return withNumberColumns({}, {{L"actual", actual},
                            {L"predicted", predicted},
                            {L"residual", residuals},
                            {L"standardizedResidual", standardized}});
}

DataFrame Model::getTrainingIntervals(const DataFrame& X) {
  const std::vector<std::vector<double>> rows = designRows(X);
  const std::vector<double> predicted =
      numericValues(predict(X)(Util::all, std::size_t{0}), "predictions");
  const double variance = residualVariance();
  const double quantile = upperTQuantile(static_cast<double>(residualDegrees()));
  std::vector<double> errors, confidenceLower, confidenceUpper, predictionLower, predictionUpper;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The mean's variance is s²h; a single new observation adds its own s², so prediction bounds
    // are always the wider ones. With s² = 4 and h = 0.25 the two errors are 1 and about 2.236.
    const double h = leverage(rows[i]);
    const double meanError = std::sqrt(variance * h);
    const double pointError = std::sqrt(variance * (1.0 + h));
    errors.push_back(meanError);
    confidenceLower.push_back(predicted[i] - quantile * meanError);
    confidenceUpper.push_back(predicted[i] + quantile * meanError);
    predictionLower.push_back(predicted[i] - quantile * pointError);
    predictionUpper.push_back(predicted[i] + quantile * pointError);
  }
  return withNumberColumns({}, {{L"predicted", predicted},
                            {L"standardError", errors},
                            {L"confidenceLower", confidenceLower},
                            {L"confidenceUpper", confidenceUpper},
                            {L"predictionLower", predictionLower},
                            {L"predictionUpper", predictionUpper}});
}

// Puts "actual" in front of the interval columns. The rows of X and Y are paired by position, so
// the counts must agree.
DataFrame Model::getNewIntervals(const DataFrame& X, const DataFrame& Y) {
  const std::vector<double> actual = firstColumnNumbers(Y, "target");
  DataFrame intervals = getTrainingIntervals(X);
  if (actual.size() != intervals.getNumRows())
    throwBadModelInput("The target and the data have different row counts.");
  DataFrame frame = withNumberColumns({}, {{L"actual", actual}});
  for (std::size_t col = 0; col < intervals.getNumCols(); ++col)
    frame.append(intervals(Util::all, col));
  return frame;
}

double Model::getEntranceTolerance() const { return kLinearRankTolerance; }

StringVector Model::getCategoricalFeaturesNames(const DataFrame& X) const {
  const StringVector& columns = X.getColNames();
  StringVector names;
  for (const WString& name : categoricalNames_) {
    if (std::find(columns.begin(), columns.end(), name) != columns.end()) names.push_back(name);
  }
  return names;
}

DataFrame Model::getCategoricalFeaturesInfo() const {
  return textColumnFrame(L"name", categoricalNames_);
}

DataFrameVector Model::toDataFrameVector() const {
  return DataFrameVector{getCoefficients(), getDetailedCoefficients(), getANOVA(),
                         getVarianceCovariance()};
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::REGRESSION, Kelvo::ModelAlgorithm::LINEAR_REGRESSION,
                    getName(), getModelName(), fit_.colNames);
  // The key is left out for a model without an intercept, so a reader can tell that from a fitted
  // intercept of 0.
  if (fit_.hasIntercept) document["intercept"] = web::json::value::number(getIntercept());
  document["coefficients"] = jsonNumbers(getSlopes());
  return serializedDocument(document);
}

// A regression through the origin is written with intercept 0, which predicts the same.
WString Model::modelPMML() const {
  return regressionPmml({getModelName(),
                         L"regression",
                         L"",
                         {{L"", getIntercept(), fit_.colNames, getSlopes(), {}}}});
}

WString Model::toKelvo() const { return L"{}"; }

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  // Runs before any data is read, so a categorical setting is refused even if the column's values
  // are numeric.
  categorical_.requireNone("linear model");
  const NumericColumns data = numericColumns(X, "training data");
  const std::vector<double> target = numericValues(y, "target");
  if (target.size() != data.rows)
    throwBadModelInput("The target and the training data have different row counts.");
  // Weighted least squares: every row scaled by the root of its weight.
  const std::vector<double> weights = weights_.forRows(data.rows);
  // A row of weight 4 with x = 3 and y = 5 becomes x = 6, y = 10 and an intercept cell of 2, so
  // its squared residual counts four times. The design applies the scales as it is read, and the
  // unscaled target is kept for sst.
  std::vector<double> scales(data.rows);
  std::vector<double> scaledTarget = target;
  for (std::size_t row = 0; row < data.rows; ++row) {
    scales[row] = std::sqrt(weights[row]);
    scaledTarget[row] *= scales[row];
  }
  LeastSquares solution =
      leastSquares(Design{data.rows, fitIntercept_, data.columns, scales.data()}, scaledTarget);
  LinearFit fit;
  fit.colNames = X.getColNames();
  fit.targetName = y.getColName();
  fit.hasIntercept = fitIntercept_;
  fit.coefficients = std::move(solution.coefficients);
  fit.unscaledCovariance = std::move(solution.unscaledCovariance);
  fit.sse = solution.sse;
  // Takes the raw target with the weights, not the scaled target: the mean must be the weighted
  // mean of y, and the sum is then on the same scale as the weighted sse.
  fit.sst = totalSumOfSquares(target, weights, fitIntercept_);
  fit.rows = data.rows;
  Model model(std::move(fit));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

// Puts the concrete model behind the shared interface, so fits through the base class give the
// same result as a direct fit.
std::shared_ptr<Supervised::Modelable> Estimator::internal_fit(const DataFrame& X,
                                                               const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

// Writes the settings that fromKelvoString reads back; a new setting has to be added to both.
WString Estimator::toKelvo() const {
  web::json::value document = web::json::value::object();
  document["fitIntercept"] = web::json::value::boolean(fitIntercept_);
  weights_.write(document);
  categorical_.write(document);
  return serializedDocument(document);
}

// Reads into a copy first, so that a bad value leaves the settings as
// they were.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  Estimator read = *this;
  settings.read(L"fitIntercept", read.fitIntercept_);
  read.weights_.read(settings.parameters());
  read.categorical_.read(settings.parameters());
  *this = read;
}

}  // namespace Vexaro::Regression::LinearModel
