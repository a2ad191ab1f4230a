/*
 * Fits principal components on ten rows of three columns and compares the variances and the scores
 * of the first rows with reference figures. The estimator takes its settings before fit, and the
 * model it returns turns a frame with the fitted columns into scores named PC1, PC2 and so on.
 */
#include "platform/vexarosdk/PrincipalComponents.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

DataFrame componentData() {
  return vexaro_test::numbers({{L"a", {2.5, 0.5, 2.2, 1.9, 3.1, 2.3, 2, 1, 1.5, 1.1}},
                               {L"b", {2.4, 0.7, 2.9, 2.2, 3.0, 2.7, 1.6, 1.1, 1.6, 0.9}},
                               {L"c", {1, 3, 2, 5, 4, 2, 3, 1, 2, 2}}});
}

// Expected: R's prcomp (centred, unscaled), whose loadings here carry the
// same signs as ours (each component's largest loading positive).
TEST(PrincipalComponentsTest, VariancesAndScoresMatchR) {
  PrincipalComponents::Estimator estimator;
  // Two of three components are kept; the dropped one holds about 0.05 of a total variance of
  // 2.94.
  estimator.fromKelvoString(L"{\"numPrincipalComponents\": 2}");
  const std::shared_ptr<Transformable> model = estimator.fit(componentData(), DataFrame());
  // The cast to a reference throws if fit returned another kind of model, which fails the test.
  const auto& fitted = dynamic_cast<const PrincipalComponents::Model&>(*model);
  ASSERT_EQ(fitted.getVariances().size(), 2u);
  EXPECT_NEAR(fitted.getVariances()[0], 1.7809657512907, 1e-12);
  EXPECT_NEAR(fitted.getVariances()[1], 1.11426595843101, 1e-12);
  const DataFrame scores = model->transform(componentData());
  ASSERT_EQ(scores.getNumCols(), 2u);
  EXPECT_EQ(scores.getColNames()[1], L"PC2");
  // A component fits equally well with its sign flipped, so these scores depend on the sign rule
  // above.
  EXPECT_NEAR(scores(0, 0).toDouble(), -0.87615373217318, 1e-12);
  EXPECT_NEAR(scores(1, 0).toDouble(), -0.466168590531485, 1e-12);
  EXPECT_NEAR(scores(0, 1).toDouble(), 1.47072520165164, 1e-12);
  EXPECT_NEAR(scores(1, 1).toDouble(), -1.78615770447103, 1e-12);
}

TEST(PrincipalComponentsTest, RefusesWhatItCannotDecompose) {
  PrincipalComponents::Estimator estimator;
  EXPECT_THROW(estimator.fit(vexaro_test::numbers({{L"a", {1}}, {L"b", {2}}})), Exception);
  EXPECT_THROW(estimator.fit(vexaro_test::texts(L"a", {L"x", L"y"})), Exception);
  // Three columns cannot give four components.
  estimator.fromKelvoString(L"{\"numPrincipalComponents\": 4}");
  EXPECT_THROW(estimator.fit(componentData()), Exception);
  const PrincipalComponents::Model model = PrincipalComponents::Estimator().fit(componentData());
  EXPECT_THROW(model.transform(vexaro_test::numbers({{L"a", {1}}})), Exception);
}

}  // namespace
