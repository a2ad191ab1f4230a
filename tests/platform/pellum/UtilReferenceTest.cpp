/*
 * Runs a table of reference cases through the statistics and algebra functions and compares each
 * result with its stored number. A case names a measure, two samples and some arguments; sample
 * turns the sample names into lists, and measures turns the measure name into a function returning
 * one double. Functions that return a list or matrix are reduced to one element chosen by the
 * arguments. Matrix measures reshape a flat list through tenRows or gram first. A new measure
 * needs an entry in measures under the name used by its cases.
 */
#include "platform/pellum/UtilAlgebra.h"
#include "platform/pellum/UtilElementwise.h"
#include "platform/pellum/UtilForecastErrors.h"
#include "platform/pellum/UtilFrequencies.h"
#include "platform/pellum/UtilGroups.h"
#include "platform/pellum/UtilMatrixStatistics.h"
#include "platform/pellum/UtilSixSigma.h"
#include "platform/pellum/UtilStatistics.h"
#include "platform/pellum/UtilSymmetricAlgebra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Vexaro;

namespace {

// The members x and y are names of samples, not data; the empty name stands for an empty list, for
// measures that use fewer than two. The arguments are doubles even where the measure takes them as
// positions.
struct ReferenceCase {
  const char* measure;
  const char* x;
  const char* y;
  std::vector<double> arguments;
  double expected;
};

#include "UtilReferenceTable.inc"

// The map is built on the first call and lives until the program ends, so the returned references
// stay valid. A name that is not in it makes at() throw std::out_of_range.
const Vector& sample(const std::string& name) {
  static const std::map<std::string, Vector> samples{{"small", Vector(smallSample)},
                                                     {"normal", Vector(normalSample)},
                                                     {"forecast", Vector(forecastSample)},
                                                     {"gains", Vector(gainsSample)},
                                                     {"codes", Vector(codesSample)},
                                                     {"labels", Vector(labelsSample)},
                                                     {"", Vector()}};
  return samples.at(name);
}

// The values as a matrix of 10 rows, filled column after column.
Matrix tenRows(const Vector& values) {
  // Integer division gives the number of columns, so the number of values has to be a multiple of
  // 10 to fill the matrix exactly: 40 values give 4 columns.
  return Matrix(10, static_cast<int>(values.size()) / 10, values);
}

// The Gram matrix m'm of the 10-row matrix of the values.
Matrix gram(const Vector& values) {
  // The product is square and symmetric with one row and column for each column of m, which is the
  // form the Cholesky and sweep measures work on.
  const Matrix m = tenRows(values);
  return Util::multiply(Util::transpose(m), m);
}

// 0, 1, 2, 0, 1, 2, ...: the group of each value by its position.
IntVector everyThird(std::size_t count) {
  IntVector groups;
  for (std::size_t i = 0; i < count; ++i) groups.push_back(static_cast<std::int32_t>(i % 3));
  return groups;
}

// Positions arrive as doubles from the table and are cut to whole numbers. Callers pass the result
// to at(), so a position past the end throws instead of reading beyond the list.
std::size_t position(double value) { return static_cast<std::size_t>(value); }

// Two columns side by side.
Matrix columns(const Vector& x, const Vector& y) {
  // Both lists must have the same length, since the matrix is given x.size() rows and two columns.
  // With x as column 0 and y as column 1, element (0, 1) of a correlation matrix is that of x with
  // y.
  Vector both = x;
  both.append(y);
  return Matrix(static_cast<int>(x.size()), 2, both);
}

using Measure = std::function<double(const Vector&, const Vector&, const std::vector<double>&)>;
using V = const Vector&;
using A = const std::vector<double>&;

// The lambdas share one signature so that a single loop can call them; parameters that a measure
// does not use are left unnamed. Arguments are mostly read with [], which has no bounds check, so
// a case must supply as many as its lambda reads: sigmaCPM reads three, percentile one. The map is
// built once and then only read.
const std::map<std::string, Measure>& measures() {
  static const std::map<std::string, Measure> table{
      {"mean", [](V x, V, A) { return Util::mean(x); }},
      {"median", [](V x, V, A) { return Util::median(x); }},
      {"variance", [](V x, V, A) { return Util::variance(x); }},
      {"standardDeviation", [](V x, V, A) { return Util::standardDeviation(x); }},
      {"standardError", [](V x, V, A) { return Util::standardError(x); }},
      {"coefficientOfVariation", [](V x, V, A) { return Util::coefficientOfVariation(x); }},
      {"skewness", [](V x, V, A) { return Util::skewness(x); }},
      {"kurtosis", [](V x, V, A) { return Util::kurtosis(x); }},
      {"meanAbsDeviation", [](V x, V, A) { return Util::meanAbsDeviation(x); }},
      {"entropy", [](V x, V, A) { return Util::entropy(x); }},
      {"percentile", [](V x, V, A a) { return Util::percentile(x, a[0]); }},
      {"meanConfidence", [](V x, V, A a) { return Util::meanConfidence(x, a[0]); }},
      {"meanConfidenceStdDeviation",
       [](V x, V, A a) { return Util::meanConfidenceStdDeviation(x, a[0]); }},
      {"valueAtRisk", [](V x, V, A a) { return Util::valueAtRisk(x, a[0]); }},
      {"conditionalValueAtRisk", [](V x, V, A a) { return Util::conditionalValueAtRisk(x, a[0]); }},
      {"semiVariance", [](V x, V, A a) { return Util::semiVariance(x, a[0]); }},
      {"sigmaCP", [](V x, V, A a) { return Util::sigmaCP(x, a[0], a[1]); }},
      {"sigmaCPK", [](V x, V, A a) { return Util::sigmaCPK(x, a[0], a[1]); }},
      {"sigmaCPM", [](V x, V, A a) { return Util::sigmaCPM(x, a[0], a[1], a[2]); }},
      {"sigmaDefectPPM", [](V x, V, A a) { return Util::sigmaDefectPPM(x, a[0], a[1]); }},
      {"sigmaDefectShiftPPM",
       [](V x, V, A a) { return Util::sigmaDefectShiftPPM(x, a[0], a[1], a[2]); }},
      {"sigmaK", [](V x, V, A a) { return Util::sigmaK(x, a[0], a[1]); }},
      {"sigmaZMin", [](V x, V, A a) { return Util::sigmaZMin(x, a[0], a[1]); }},
      {"sigmaYield", [](V x, V, A a) { return Util::sigmaYield(x, a[0], a[1], a[2]); }},
      {"sigmaSigmaLevel", [](V x, V, A a) { return Util::sigmaSigmaLevel(x, a[0], a[1], a[2]); }},
      {"rank",
       [](V x, V, A a) { return Util::rank(x).items().at(static_cast<std::size_t>(a[0])); }},
      {"covariance", [](V x, V y, A) { return Util::covariance(x, y); }},
      {"correlation", [](V x, V y, A) { return Util::correlation(columns(x, y))(0, 1); }},
      {"rankCorrelation", [](V x, V y, A) { return Util::correlation(columns(x, y), true)(0, 1); }},
      {"weightedMean", [](V x, V y, A) { return Util::weightedMean(x, y); }},
      {"weightedStandardDeviation", [](V x, V y, A) { return Util::standardDeviation(x, y); }},
      {"sumOfSquaredErrors", [](V x, V y, A) { return Util::sumOfSquaredErrors(x, y); }},
      {"meanSquaredError", [](V x, V y, A) { return Util::meanSquaredError(x, y); }},
      {"meanAbsoluteDeviation", [](V x, V y, A) { return Util::meanAbsoluteDeviation(x, y); }},
      {"meanForecastError", [](V x, V y, A) { return Util::meanForecastError(x, y); }},
      {"meanAbsolutePercentageError",
       [](V x, V y, A) { return Util::meanAbsolutePercentageError(x, y); }},
      {"trackingSignalError", [](V x, V y, A) { return Util::trackingSignalError(x, y); }},
      {"residualSumOfSquares", [](V x, V y, A) { return Util::residualSumOfSquares(x, y); }},
      {"expectedGain", [](V x, V, A) { return Util::expectedGain(x); }},
      {"expectedLoss", [](V x, V, A) { return Util::expectedLoss(x); }},
      {"expectedGainRatio", [](V x, V, A) { return Util::expectedGainRatio(x); }},
      {"expectedValueMargin", [](V x, V, A) { return Util::expectedValueMargin(x); }},
      {"deviateFactor", [](V, V, A a) { return Util::deviateFactor(a[0]); }},
      {"rowDistance",
       [](V x, V y, A a) {
         // Element (i, j) is the distance from row i of the first matrix to row j of the second.
         return Util::pairwiseDistance(tenRows(x), tenRows(y))(int(a[0]), int(a[1]));
       }},
      {"squaredRowDistance",
       [](V x, V y, A a) {
         // The third argument asks for squared distances, so the expected values differ from those
         // of rowDistance.
         return Util::pairwiseDistance(tenRows(x), tenRows(y), true)(int(a[0]), int(a[1]));
       }},
      {"manhattanRowDistance",
       [](V x, V, A a) {
         // With a single matrix the distances are between its own rows. The flag is false here, so
         // they are not squared.
         return Util::pairwiseDistance(tenRows(x), false, Manhattan)(int(a[0]), int(a[1]));
       }},
      {"singularValue",
       [](V x, V, A a) {
         // The singular values are used in the order svd returns them, so the positions in the
         // table depend on that order.
         return Util::svd(tenRows(x)).getSingularValues().items().at(position(a[0]));
       }},
      {"gramEigenvalue",
       [](V x, V, A a) {
         const Matrix m = tenRows(x);
         // The eigenvalues of m'm are the squares of the singular values of m. They are copied
         // into a vector so that they can be sorted.
         std::vector<double> values =
             Util::spectral(Util::multiply(Util::transpose(m), m)).getEigenvalues().items();
         // Sorting makes position 0 the smallest eigenvalue, whatever order spectral returns, so
         // the table does not depend on it.
         std::sort(values.begin(), values.end());
         return values.at(position(a[0]));
       }},
      {"choleskyLower", [](V x, V, A a) { return Util::cholesky(gram(x))(int(a[0]), int(a[1])); }},
      {"choleskyUpper",
       [](V x, V, A a) { return Util::cholesky(gram(x), UpperTriangular)(int(a[0]), int(a[1])); }},
      {"sweepPivots02",
       [](V x, V, A a) {
         // Sweeping on pivots 0 and 2 only leaves the matrix partly swept. Pivot 2 needs at least
         // three columns, that is 30 values.
         return Util::sweep(gram(x), IntVector{0, 2})(int(a[0]), int(a[1]));
       }},
      {"sweepAll",
       [](V x, V, A a) {
         // Pivots 0 to 3 cover the whole Gram matrix when the sample has 40 values, so the sweep
         // there is complete.
         return Util::sweep(gram(x), IntVector{0, 1, 2, 3})(int(a[0]), int(a[1]));
       }},
      {"mahalanobisOddRows",
       [](V x, V, A a) {
         const Matrix m = tenRows(x);
         // Rows 1, 3, 5, 7 and 9 carry the label 1, the label passed to the call below. The list
         // needs one entry for each of the ten rows.
         const IntVector odd{0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
         // Centre and covariance are taken from all ten rows, not just from the labelled ones.
         return Util::mahalanobisDistance(m, odd, 1, Util::meanColumns(m), Util::covariance(m))
             .items()
             .at(position(a[0]));
       }},
      {"groupMean",
       [](V x, V, A a) {
         // Groups come out in ascending order and everyThird numbers them from 0, so position g
         // holds group g. With seven values, group 0 has positions 0, 3 and 6.
         return Util::groupMean(x, everyThird(x.size())).items().at(position(a[0]));
       }},
      {"groupMedian",
       [](V x, V, A a) {
         return Util::groupMedian(x, everyThird(x.size())).items().at(position(a[0]));
       }},
      {"groupStandardDeviation",
       [](V x, V, A a) {
         // A group needs two values for a sample deviation, so the sample must have at least six
         // for all three groups to have one.
         return Util::groupStandardDeviation(x, everyThird(x.size())).items().at(position(a[0]));
       }},
      {"contingency",
       [](V x, V y, A a) { return Util::contigencyTable(x, y)(int(a[0]), int(a[1])); }},
      {"softmax", [](V x, V, A a) { return Util::softmax(x).items().at(position(a[0])); }},
      {"sigmoid", [](V, V, A a) { return Util::sigmoid(a[0]); }},
      {"choose", [](V, V, A a) { return Util::choose(int(a[0]), int(a[1])); }},
  };
  return table;
}

}  // namespace

TEST(UtilReference, MeasuresAgreeWithNumPyAndSciPy) {
  for (const ReferenceCase& c : referenceCases) {
    // Both lookups use at(), so a misspelt measure or sample name throws and ends the test instead
    // of skipping the case.
    const double actual = measures().at(c.measure)(sample(c.x), sample(c.y), c.arguments);
    // The tolerance is relative: an expected 200 allows a difference of 2e-10. An expected 0
    // allows none, so the result must then be exactly 0. The absolute value keeps the tolerance
    // from going negative for negative expectations.
    EXPECT_NEAR(actual, c.expected, 1e-12 * std::fabs(c.expected))
        << c.measure << " of " << c.x
        << (c.arguments.empty() ? "" : " at " + std::to_string(c.arguments[0]));
  }
}
