/*
 * Checks two-class logistic regression against R's glm on ten rows with two features, comparing
 * the coefficients, the fitted probabilities and the predicted class. A second test requires fit
 * to throw where no finite or two-class solution exists.
 */
#include "platform/vexarosdk/Classification/LogisticModel.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

DataFrame logisticFeatures() {
  return vexaro_test::numbers({{L"x", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                               {L"z", {0.5, -1, 2, 0.3, 1.1, -0.4, 0.9, 2.2, -0.7, 0.1}}});
}

DataFrame logisticLabels(std::vector<WString> labels) {
  return vexaro_test::texts(L"outcome", std::move(labels));
}

// Coefficients and fitted probabilities from R's glm(y ~ x + z, binomial).
TEST(LogisticModelTest, FitsAsRsGlm) {
  const DataFrame labels =
      logisticLabels({L"no", L"yes", L"no", L"no", L"yes", L"no", L"yes", L"yes", L"no", L"yes"});
  const Classification::LogisticModel::Model model = Classification::LogisticModel::Estimator().fit(
      logisticFeatures(), labels(Util::all, std::size_t{0}));
  const DataFrame coefficients = model.coefficients();
  const double expected[] = {-1.5022949764431466, 0.23922122599119086, 0.35581539581387467};
  // Rows are the intercept, x and z; column 1 holds the estimates.
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(coefficients(k, 1).toDouble(), expected[k], 1e-9);
  const DataFrame probabilities = model.posteriorProbabilities(logisticFeatures());
  // Column 1 is the probability of "yes". The first row has x = 1 and z = 0.5: -1.5023 + 0.2392 +
  // 0.1779 = -1.0852, and 1 / (1 + exp(1.0852)) = 0.2525. Being below one half, it makes the
  // prediction "no".
  EXPECT_NEAR(probabilities(0, 1).toDouble(), 0.25252963467605499, 1e-9);
  EXPECT_NEAR(probabilities(1, 1).toDouble(), 0.20106233850497257, 1e-9);
  EXPECT_EQ(model.predict(logisticFeatures())(0, 0).toString(), L"no");
}

TEST(LogisticModelTest, RefusesFitsWithoutFiniteCoefficients) {
  Classification::LogisticModel::Estimator estimator;
  // x up to 5 is all a and from 6 on all b. A steeper slope then always raises the likelihood, so
  // the estimates would grow without end.
  const DataFrame separated =
      logisticLabels({L"a", L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b", L"b"});
  EXPECT_THROW(estimator.fit(vexaro_test::numbers({{L"x", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}),
                             separated(Util::all, std::size_t{0})),
               Exception);
  const DataFrame three =
      logisticLabels({L"a", L"b", L"c", L"a", L"b", L"c", L"a", L"b", L"c", L"a"});
  EXPECT_THROW(estimator.fit(logisticFeatures(), three(Util::all, std::size_t{0})), Exception);
}

}  // namespace
