/*
 * Checks a generator of synthetic tables through its exports: fitting a two-column frame, reading
 * what was learned, drawing new rows and refusing bad settings. Fitting comes first, since the
 * learned matrices, coefficients and draws rest on it. Matrices are read through pointers the
 * tests do not delete, while returned frames and texts are held in unique_ptr. Refused calls give
 * null and add to reports(), which is counted over a whole test.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/SyntheticDataExports.h"
#include "platform/pellum/UtilMatrixStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Vexaro;

namespace {

// Twelve rows in which y rises almost in step with x. The expected coefficients, bounds and
// correlations hold for exactly these values.
DataFrame generatorData() {
  DataFrame frame;
  frame.append(
      DataFrameColumn(L"x", Vector{3.1, 4.7, 2.2, 5.9, 4.1, 6.3, 3.8, 5.2, 2.9, 4.4, 7.0, 3.5}));
  frame.append(DataFrameColumn(
      L"y", Vector{10.5, 14.0, 9.1, 15.2, 12.9, 16.8, 11.0, 13.7, 10.2, 12.1, 18.3, 11.9}));
  return frame;
}

// Averages the two middle values, so the list needs an even length of at least 2. For 4000 draws
// these are sorted[1999] and sorted[2000].
double sampleMedian(Vector values) {
  std::vector<double> sorted = values.items();
  std::sort(sorted.begin(), sorted.end());
  return (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2.0;
}

}  // namespace

class SyntheticDataExports : public RecordingCallbacks {};

// The expected values come from tests/bindings/csharp/reference/
// generator-reference.py (NumPy and SciPy) on the same frame.
TEST_F(SyntheticDataExports, FitLearnsMetalogMarginalsAndTheRankCorrelation) {
  auto* generator = CSharp_new_Vexaro_SyntheticDataGenerator__SWIG_0();
  const DataFrame data = generatorData();
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_fit(generator, &data), generator);
  // Two calls give the same address: the matrix stays with the generator and must not be used
  // after it is deleted.
  const Matrix* rank = CSharp_Vexaro_SyntheticDataGenerator_getRankCorrelationSigma(generator);
  EXPECT_EQ(rank, CSharp_Vexaro_SyntheticDataGenerator_getRankCorrelationSigma(generator));
  // The ranks of x and y differ by 1 in six of the twelve rows, so Spearman's formula gives 1 - 6
  // * 6 / (12 * 143) = 0.97902.
  EXPECT_NEAR((*rank)(0, 1), 0.9790209790209792, 1e-14);
  const Matrix* copula = CSharp_Vexaro_SyntheticDataGenerator_getCopulaSigma(
      generator, SyntheticDataGeneration::GaussCopula);
  ASSERT_TRUE(copula);
  // The rank correlation r is turned into the matching Gaussian correlation 2 * sin(pi * r / 6),
  // here 0.98091.
  EXPECT_NEAR((*copula)(1, 0), 0.9809141851559361, 1e-14);
  const WString x(L"x");
  const std::unique_ptr<DataFrame> coefficients(
      CSharp_Vexaro_SyntheticDataGenerator_getMetalogCoefficients__SWIG_1(generator, &x));
  expectNumbersNear(frameColumn(*coefficients, L"coefficient"),
                    {-0.21753379458751756, 0.7467515482772591, 0.1876967445916449}, 1e-12);
  const std::unique_ptr<DataFrame> bounds(
      CSharp_Vexaro_SyntheticDataGenerator_getBounds(generator));
  // The bounds lie a tenth of the range beyond the data: 7.0 + 0.1 * (7.0 - 2.2) = 7.48 for x and
  // 18.3 + 0.1 * (18.3 - 9.1) = 19.22 for y.
  expectNumbersNear(frameColumn(*bounds, L"upper"), {7.48, 19.22}, 1e-12);
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_getBestMetalog__SWIG_0(generator, &x), 3);
  const std::unique_ptr<DataFrame> curve(
      CSharp_Vexaro_SyntheticDataGenerator_getMetalogCurve__SWIG_1(generator, &x));
  ASSERT_TRUE(curve);
  // Entry 49 is the median. It follows from the first coefficient, with e^-0.21753 = 0.8045 and
  // the bounds 1.72 and 7.48: 1.72 + 5.76 * 0.8045 / 1.8045 = 4.288.
  EXPECT_NEAR(frameColumn(*curve, L"quantile")[49], 4.287980786986194, 1e-12);
  const std::unique_ptr<DataFrameVector> fits(
      CSharp_Vexaro_SyntheticDataGenerator_getMetalogGoodnessOfFit__SWIG_0(generator));
  ASSERT_TRUE(fits);
  ASSERT_EQ(fits->size(), 2u);
  // The list follows the column order, x and then y, and the call by name below must give the same
  // number for x.
  EXPECT_NEAR(frameColumn((*fits)[0], L"value")[0], 0.07537318405709685, 1e-9);
  EXPECT_NEAR(frameColumn((*fits)[1], L"value")[0], 0.08651239883092093, 1e-9);
  const std::unique_ptr<DataFrame> fitOfX(
      CSharp_Vexaro_SyntheticDataGenerator_getMetalogGoodnessOfFit__SWIG_1(generator, &x));
  ASSERT_TRUE(fitOfX);
  EXPECT_NEAR(frameColumn(*fitOfX, L"value")[0], 0.07537318405709685, 1e-9);
  const WString unknown(L"z");
  EXPECT_EQ(
      CSharp_Vexaro_SyntheticDataGenerator_getMetalogGoodnessOfFit__SWIG_1(generator, &unknown),
      nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  // Many draws keep the marginal medians and the strong rank correlation.
  CSharp_Vexaro_SyntheticDataGenerator_setSampleSize(generator, 4000);
  const std::unique_ptr<DataFrame> drawn(
      CSharp_Vexaro_SyntheticDataGenerator_transform(generator, &data));
  ASSERT_TRUE(drawn);
  // The number of rows comes from the sample size and not from the 12 rows passed in.
  ASSERT_EQ(drawn->getNumRows(), 4000u);
  EXPECT_NEAR(sampleMedian(frameColumn(*drawn, L"x")), 4.287980786986194, 0.05);
  EXPECT_NEAR(sampleMedian(frameColumn(*drawn, L"y")), 12.488744784151237, 0.1);
  // Column-major storage wants all 4000 values of x before those of y, so the lambda joins the
  // columns end to end.
  const Matrix sample(4000, 2, Vector([&] {
                        std::vector<double> values = frameColumn(*drawn, L"x").items();
                        const std::vector<double> y = frameColumn(*drawn, L"y").items();
                        values.insert(values.end(), y.begin(), y.end());
                        return values;
                      }()),
                      ColumnMajor);
  EXPECT_NEAR(Util::correlation(sample, true)(0, 1), 0.979, 0.01);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_SyntheticDataGenerator(generator);
}

TEST_F(SyntheticDataExports, SwitchesTextsAndExpressions) {
  auto* generator = CSharp_new_Vexaro_SyntheticDataGenerator__SWIG_0();
  // The 5 counts as on and reads back as 1.
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_setCopula(generator,
                                                           SyntheticDataGeneration::FrankCopula, 5),
            generator);
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_getCopula(generator,
                                                           SyntheticDataGeneration::FrankCopula),
            1u);
  const DataFrame data = generatorData();
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_fit(generator, &data), generator);
  EXPECT_TRUE(reports().exceptions.empty());
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_setCopula(generator, 9, 1), nullptr);
  // Still readable after the refused type 9. Switching Frank on did not switch Gauss off, which
  // this test never set itself.
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_getCopulaSigma(
                generator, SyntheticDataGeneration::GaussCopula)
                ->getNumRows(),
            2);
  // A copula that was not fitted gives a matrix without rows and not null, so the result can be
  // dereferenced.
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_getCopulaSigma(
                generator, SyntheticDataGeneration::StudentCopula)
                ->getNumRows(),
            0);
  // With both arguments null only the frame, the first one, is reported.
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_calculateExpression(nullptr, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
  const WString expression(L"x + y");
  const std::unique_ptr<DataFrame> sum(
      CSharp_Vexaro_SyntheticDataGenerator_calculateExpression(&data, &expression));
  ASSERT_TRUE(sum);
  // The result column is named after the expression text, and its first row is 3.1 + 10.5 = 13.6.
  EXPECT_NEAR(frameColumn(*sum, L"x + y")[0], 3.1 + 10.5, 1e-12);
  const std::unique_ptr<WString> name(
      CSharp_Vexaro_SyntheticDataGenerator_getCopulaTypeName(SyntheticDataGeneration::GaussCopula));
  EXPECT_EQ(*name, L"gauss");
  // A null name gives 0 and adds no exception. The 2 exceptions counted at the end come from
  // copula type 9 and from the single metalog term.
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_getNumMetalogTerms(generator, nullptr), 0);
  const WString x(L"x");
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_setNumMetalogTerms(generator, &x, 1), nullptr);
  // The refused count of 1 leaves the 3 terms in place.
  EXPECT_EQ(CSharp_Vexaro_SyntheticDataGenerator_getNumMetalogTerms(generator, &x), 3);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  CSharp_delete_Vexaro_SyntheticDataGenerator(generator);
}
