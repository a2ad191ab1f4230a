/*
 * Fits linear and quadratic discriminant models to eight labelled points and compares their
 * posteriors with the closed form. The class predictions come from a scoring classifier that reads
 * the model's JSON, so the fit and the written document are tested together. A second test feeds
 * in data for which a covariance cannot be inverted or a second class is lacking.
 */
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Scoring/Predictor.h"

namespace {

using namespace Vexaro;

DataFrame discriminantTraining() {
  return vexaro_test::numbers(
      {{L"x1", {1, 2, 3, 4, 5, 6, 7, 8}}, {L"x2", {2, 1, 4, 3, 6, 5, 8, 9}}});
}

// Four rows for each class give equal priors. The labels of rows 4 and 5 are swapped, so the
// classes overlap along x1.
DataFrameColumn discriminantLabels() {
  return DataFrameColumn(L"c", StringVector({L"a", L"a", L"a", L"b", L"a", L"b", L"b", L"b"}));
}

// Expected posteriors of "a": the normal densities with class means and
// the pooled (n - 2) or per-class (n_k - 1) covariances, priors 1/2, as
// R's solve and det give them.
TEST(DiscriminantAnalysisTest, PosteriorsMatchTheGaussianClosedForm) {
  const DataFrame queries = vexaro_test::numbers({{L"x1", {4.5, 2, 6}}, {L"x2", {4, 2, 7}}});
  struct {
    bool quadratic;
    std::vector<double> a;
  } cases[] = {
      {false, {0.14599618868742914, 0.99002976487361738, 0.20655878770588343}},
      {true, {0.26234261690457289, 0.99996385336791149, 0.37162908007222745}},
  };
  for (const auto& c : cases) {
    Classification::DiscriminantAnalysis::Estimator estimator;
    estimator.setQuadratic(c.quadratic);
    const Classification::DiscriminantAnalysis::Model model =
        estimator.fit(discriminantTraining(), discriminantLabels());
    Scoring::Classifier classifier;
    // The classifier knows the model just through this text, so a value lost in writing shows up
    // in its predictions.
    classifier.fromJSONString(model.toJSON());
    const DataFrame posteriors = model.posteriorProbabilities(queries);
    const DataFrame predicted = classifier.predict(queries);
    for (std::size_t row = 0; row < 3; ++row) {
      // Column 0 is the posterior of "a". With two classes, "a" is predicted exactly where this
      // exceeds one half.
      EXPECT_NEAR(posteriors(row, 0).toDouble(), c.a[row], 1e-12) << c.quadratic;
      EXPECT_EQ(predicted(row, 0).toString(), c.a[row] > 0.5 ? L"a" : L"b");
    }
  }
}

TEST(DiscriminantAnalysisTest, RefusesSingularCovariances) {
  Classification::DiscriminantAnalysis::Estimator estimator;
  DataFrame collinear = discriminantTraining();
  // The new column is twice x1, which makes the pooled covariance singular.
  collinear.append(DataFrameColumn(L"x3", Vector({2, 4, 6, 8, 10, 12, 14, 16})));
  EXPECT_THROW(estimator.fit(collinear, discriminantLabels()), Exception);
  estimator.fromKelvoString(L"{\"quadratic\": true}");
  // Class b keeps the points (7, 8) and (8, 9). Both variances and the covariance are 0.5, so its
  // determinant is 0.25 - 0.25 = 0, which the quadratic form cannot invert.
  const DataFrameColumn fewB(L"c", StringVector({L"a", L"a", L"a", L"a", L"a", L"a", L"b", L"b"}));
  EXPECT_THROW(estimator.fit(discriminantTraining(), fewB), Exception);
  // With a single class there is nothing to discriminate, and the fit must refuse it.
  EXPECT_THROW(estimator.fit(discriminantTraining(), DataFrameColumn(L"c", StringVector(8, L"a"))),
               Exception);
}

}  // namespace
