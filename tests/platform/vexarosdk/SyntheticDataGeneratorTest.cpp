/*
 * Draws two-column samples from copulas with known parameters, fits a SyntheticDataGenerator to
 * them and checks which family it selects, what parameters it reports and how strongly its
 * synthetic columns depend on each other. A seeded uniform source feeds copulaRows, which turns
 * copula points into a data frame; the tests then switch families on, fit, and query or sample the
 * generator, in that order. A last test evaluates an arithmetic expression over columns.
 */
#include "kelvomod/numeric/copula/CopulaSampling.h"
#include "platform/vexarosdk/SyntheticDataGenerator.h"
#include "support/SampleChecks.h"
#include "VexaroTestFrames.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace Vexaro;
using SyntheticDataGeneration::CopulaType;

namespace {

class TestUniforms : public kelvo::UniformSource {
 public:
  explicit TestUniforms(std::uint64_t seed) : random_(seed) {}
  // The shift keeps 53 bits, as many as a double's significand holds. The added half keeps zero
  // out: the smallest draw is 0.5 * 2^-53, so a logarithm of the draw stays finite.
  double next() override { return ((random_() >> 11) + 0.5) * 0x1p-53; }

 private:
  std::mt19937_64 random_;
};

// n rows of the copula with exponential (x) and normal-like logistic (y)
// marginals.
DataFrame copulaRows(const kelvo::Copula& copula, std::size_t n) {
  // The fixed seed gives the same uniforms on each run, so the tolerances in the tests are checked
  // against a repeatable sample.
  TestUniforms uniforms(21);
  std::vector<double> x, y;
  double point[2];
  for (std::size_t t = 0; t < n; ++t) {
    kelvo::drawCopula(copula, uniforms, point);
    // Both marginals are increasing inverse distribution functions, so they change the values but
    // leave the ranks, and with them Kendall's tau, as the copula drew them: 0.5 becomes 0.693 in
    // x and 0 in y.
    x.push_back(-std::log1p(-point[0]));
    y.push_back(std::log(point[1] / (1 - point[1])));
  }
  return vexaro_test::numbers({{L"x", x}, {L"y", y}});
}

std::vector<double> column(const DataFrame& frame, const wchar_t* name) {
  return frame(Util::all, name).toDoubleVector().items();
}

SyntheticDataGenerator allFamilies() {
  SyntheticDataGenerator generator;
  for (CopulaType type :
       {SyntheticDataGeneration::ClaytonCopula, SyntheticDataGeneration::FrankCopula,
        SyntheticDataGeneration::GumbelCopula, SyntheticDataGeneration::GaussCopula,
        SyntheticDataGeneration::StudentCopula})
    generator.setCopula(type, true);
  return generator;
}

}  // namespace

// With every family switched on, the fit selects the family the rows were
// drawn from, with its parameter, and the synthetic rows take its rank
// dependence (Kendall's tau theta / (theta + 2) = 0.6 for Clayton 3,
// 1 - 1 / theta = 0.6 for Gumbel 2.5).
TEST(SyntheticDataGeneratorTest, FitSelectsTheDrawnArchimedeanFamilyAndSamplesIt) {
  struct Case {
    kelvo::CopulaFamily family;
    CopulaType type;
    double theta;
  };
  for (const Case& c :
       {Case{kelvo::CopulaFamily::clayton, SyntheticDataGeneration::ClaytonCopula, 3},
        Case{kelvo::CopulaFamily::gumbel, SyntheticDataGeneration::GumbelCopula, 2.5}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SyntheticDataGenerator generator = allFamilies();
    generator.fit(copulaRows(kelvo::Copula::archimedean(c.family, 2, c.theta), 1500));
    EXPECT_EQ(generator.getSelectedCopula(), c.type);
    EXPECT_NEAR(generator.getCopulaTheta(), c.theta, 0.1 * c.theta);
    EXPECT_TRUE(std::isfinite(generator.getCopulaDegreesOfFreedom()));
    EXPECT_EQ(generator.getCopulaSigma(SyntheticDataGeneration::StudentCopula).getNumRows(), 2);
    // Clayton is described by theta alone, so asking for its correlation matrix is an error even
    // though it was fitted.
    EXPECT_ANY_THROW(generator.getCopulaSigma(SyntheticDataGeneration::ClaytonCopula));
    generator.setSampleSize(20000);
    const DataFrame drawn = generator.transform(DataFrame());
    EXPECT_NEAR(kelvo::test::kendallTau(column(drawn, L"x"), column(drawn, L"y")), 0.6, 0.03);
  }
}

// Student rows of 3 degrees of freedom select Student over Gauss, with few
// degrees of freedom and the correlation matrix of the rank correlation;
// the Gauss-only default has neither theta nor degrees of freedom.
TEST(SyntheticDataGeneratorTest, StudentRowsFitStudentAndTheDefaultStaysGauss) {
  const kelvo::CopulaMatrix correlation{{1, 0.5}, {0.5, 1}};
  const DataFrame rows =
      copulaRows(kelvo::Copula::elliptical(kelvo::CopulaFamily::student, correlation, 3), 1500);
  SyntheticDataGenerator student;
  student.setCopula(SyntheticDataGeneration::StudentCopula, true);
  student.fit(rows);
  EXPECT_EQ(student.getSelectedCopula(), SyntheticDataGeneration::StudentCopula);
  EXPECT_GT(student.getCopulaDegreesOfFreedom(), 1.5);
  EXPECT_LT(student.getCopulaDegreesOfFreedom(), 6);
  EXPECT_TRUE(std::isnan(student.getCopulaTheta()));
  const Matrix& sigma = student.getCopulaSigma(SyntheticDataGeneration::StudentCopula);
  // Turns Spearman's rank correlation into the linear correlation of an elliptical copula: a rank
  // correlation of 0.5 gives 2 * sin(pi / 12) = 0.518.
  EXPECT_NEAR(sigma(0, 1),
              2 * std::sin(std::numbers::pi * student.getRankCorrelationSigma()(0, 1) / 6), 1e-12);

  SyntheticDataGenerator gauss;
  gauss.fit(rows);
  EXPECT_EQ(gauss.getSelectedCopula(), SyntheticDataGeneration::GaussCopula);
  EXPECT_TRUE(std::isnan(gauss.getCopulaTheta()));
  EXPECT_TRUE(std::isnan(gauss.getCopulaDegreesOfFreedom()));
  EXPECT_EQ(gauss.getCopulaSigma(SyntheticDataGeneration::StudentCopula).getNumRows(), 0);
  // Gauss was the one family switched on, so without it the fit has nothing to choose from and
  // throws.
  gauss.setCopula(SyntheticDataGeneration::GaussCopula, false);
  EXPECT_ANY_THROW(gauss.fit(rows));
}

TEST(SyntheticDataGeneratorTest, CalculateExpressionEvaluatesColumnArithmetic) {
  const DataFrame result = SyntheticDataGenerator::calculateExpression(
      vexaro_test::numbers({{L"x", {1, 2, 3}}, {L"y", {10, 20, 30}}}), L"x * 2 + y");
  // The result column is named by the expression's own text; its first row is 1 * 2 + 10 = 12.
  EXPECT_EQ(column(result, L"x * 2 + y"), (std::vector<double>{12, 24, 36}));
  EXPECT_ANY_THROW(
      SyntheticDataGenerator::calculateExpression(vexaro_test::numbers({{L"x", {1}}}), L"x +"));
}
