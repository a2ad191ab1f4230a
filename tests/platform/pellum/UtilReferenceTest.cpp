#include "platform/pellum/UtilForecastErrors.h"
#include "platform/pellum/UtilMatrixStatistics.h"
#include "platform/pellum/UtilSixSigma.h"
#include "platform/pellum/UtilStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Vexaro;

namespace {

struct ReferenceCase {
  const char* measure;
  const char* x;
  const char* y;
  std::vector<double> arguments;
  double expected;
};

#include "UtilReferenceTable.inc"

const Vector& sample(const std::string& name) {
  static const std::map<std::string, Vector> samples{{"small", Vector(smallSample)},
                                                     {"normal", Vector(normalSample)},
                                                     {"forecast", Vector(forecastSample)},
                                                     {"gains", Vector(gainsSample)},
                                                     {"", Vector()}};
  return samples.at(name);
}

// Two columns side by side.
Matrix columns(const Vector& x, const Vector& y) {
  Vector both = x;
  both.append(y);
  return Matrix(static_cast<int>(x.size()), 2, both);
}

using Measure = std::function<double(const Vector&, const Vector&, const std::vector<double>&)>;
using V = const Vector&;
using A = const std::vector<double>&;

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
      {"meanConfidenceStdDeviation", [](V x, V, A a) { return Util::meanConfidenceStdDeviation(x, a[0]); }},
      {"valueAtRisk", [](V x, V, A a) { return Util::valueAtRisk(x, a[0]); }},
      {"conditionalValueAtRisk", [](V x, V, A a) { return Util::conditionalValueAtRisk(x, a[0]); }},
      {"semiVariance", [](V x, V, A a) { return Util::semiVariance(x, a[0]); }},
      {"sigmaCP", [](V x, V, A a) { return Util::sigmaCP(x, a[0], a[1]); }},
      {"sigmaCPK", [](V x, V, A a) { return Util::sigmaCPK(x, a[0], a[1]); }},
      {"sigmaCPM", [](V x, V, A a) { return Util::sigmaCPM(x, a[0], a[1], a[2]); }},
      {"sigmaDefectPPM", [](V x, V, A a) { return Util::sigmaDefectPPM(x, a[0], a[1]); }},
      {"sigmaDefectShiftPPM", [](V x, V, A a) { return Util::sigmaDefectShiftPPM(x, a[0], a[1], a[2]); }},
      {"sigmaK", [](V x, V, A a) { return Util::sigmaK(x, a[0], a[1]); }},
      {"sigmaZMin", [](V x, V, A a) { return Util::sigmaZMin(x, a[0], a[1]); }},
      {"sigmaYield", [](V x, V, A a) { return Util::sigmaYield(x, a[0], a[1], a[2]); }},
      {"sigmaSigmaLevel", [](V x, V, A a) { return Util::sigmaSigmaLevel(x, a[0], a[1], a[2]); }},
      {"rank", [](V x, V, A a) { return Util::rank(x).items().at(static_cast<std::size_t>(a[0])); }},
      {"covariance", [](V x, V y, A) { return Util::covariance(x, y); }},
      {"correlation", [](V x, V y, A) { return Util::correlation(columns(x, y))(0, 1); }},
      {"rankCorrelation", [](V x, V y, A) { return Util::correlation(columns(x, y), true)(0, 1); }},
      {"weightedMean", [](V x, V y, A) { return Util::weightedMean(x, y); }},
      {"weightedStandardDeviation", [](V x, V y, A) { return Util::standardDeviation(x, y); }},
      {"sumOfSquaredErrors", [](V x, V y, A) { return Util::sumOfSquaredErrors(x, y); }},
      {"meanSquaredError", [](V x, V y, A) { return Util::meanSquaredError(x, y); }},
      {"meanAbsoluteDeviation", [](V x, V y, A) { return Util::meanAbsoluteDeviation(x, y); }},
      {"meanForecastError", [](V x, V y, A) { return Util::meanForecastError(x, y); }},
      {"meanAbsolutePercentageError", [](V x, V y, A) { return Util::meanAbsolutePercentageError(x, y); }},
      {"trackingSignalError", [](V x, V y, A) { return Util::trackingSignalError(x, y); }},
      {"residualSumOfSquares", [](V x, V y, A) { return Util::residualSumOfSquares(x, y); }},
      {"expectedGain", [](V x, V, A) { return Util::expectedGain(x); }},
      {"expectedLoss", [](V x, V, A) { return Util::expectedLoss(x); }},
      {"expectedGainRatio", [](V x, V, A) { return Util::expectedGainRatio(x); }},
      {"expectedValueMargin", [](V x, V, A) { return Util::expectedValueMargin(x); }},
      {"deviateFactor", [](V, V, A a) { return Util::deviateFactor(a[0]); }},
  };
  return table;
}

}  // namespace

TEST(UtilReference, MeasuresAgreeWithNumPyAndSciPy) {
  for (const ReferenceCase& c : referenceCases) {
    const double actual = measures().at(c.measure)(sample(c.x), sample(c.y), c.arguments);
    EXPECT_NEAR(actual, c.expected, 1e-12 * std::fabs(c.expected))
        << c.measure << " of " << c.x << (c.arguments.empty() ? "" : " at " + std::to_string(c.arguments[0]));
  }
}
