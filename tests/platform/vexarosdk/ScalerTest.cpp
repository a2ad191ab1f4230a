/*
 * Fits a scaler on two number columns and checks the scaled values for both methods, standardizing
 * and normalizing. Fit learns the figures for each column, and the model applies them to a frame
 * that must have those columns.
 */
#include "platform/vexarosdk/Scaler.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

DataFrame scalerData() {
  return vexaro_test::numbers({{L"x", {2, 4, 4, 5, 9}}, {L"y", {1, 2, 3, 4, 5}}});
}

TEST(ScalerTest, StandardizesAsRAndNormalizesToTheUnitRange) {
  // Column x has mean 4.8 and standard deviation sqrt(26.8 / 4), about 2.588, so 2 becomes -2.8 /
  // 2.588, or -1.08. Normalizing uses minimum 2 and range 7, so 5 becomes 3/7.
  struct {
    const wchar_t* settings;
    std::vector<double> x;
  } cases[] = {
      // R: scale(c(2, 4, 4, 5, 9)).
      {L"{}",
       {-1.081734373000758, -0.30906696371450226, -0.30906696371450226, 0.077266740928625649,
        1.6226015595011372}},
      {L"{\"method\": \"normalize\"}", {0, 2.0 / 7, 2.0 / 7, 3.0 / 7, 1}},
  };
  for (const auto& c : cases) {
    Scaler::Estimator estimator;
    estimator.fromKelvoString(c.settings);
    const std::shared_ptr<Transformable> model = estimator.fit(scalerData(), DataFrame());
    const DataFrame scaled = model->transform(scalerData());
    ASSERT_EQ(scaled.getNumCols(), 2u);
    for (std::size_t row = 0; row < 5; ++row)
      EXPECT_NEAR(scaled(row, 0).toDouble(), c.x[row], 1e-14) << c.settings;
  }
}

TEST(ScalerTest, RefusesConstantColumnsAndUnknownMethods) {
  Scaler::Estimator estimator;
  // A constant column has no spread to divide by.
  EXPECT_THROW(estimator.fit(vexaro_test::numbers({{L"x", {3, 3, 3}}})), Exception);
  EXPECT_THROW(estimator.fromKelvoString(L"{\"method\": \"log\"}"), Exception);
  EXPECT_THROW(estimator.fit(vexaro_test::texts(L"x", {L"a", L"b"})), Exception);
  const Scaler::Model model = estimator.fit(scalerData());
  EXPECT_THROW(model.transform(vexaro_test::numbers({{L"z", {1}}})), Exception);
}

}  // namespace
