/*
 * Checks nearest-neighbour regression end to end: small frames are fitted, and the predictions are
 * compared with reference values or with means worked out by hand. Several tests also write the
 * model as JSON, load it into a Scoring::Predictor and expect the same numbers, so the document
 * must carry the training rows, targets, settings and row weights. The search tests change the
 * model's own number of neighbours in place, which makes the order of their calls matter.
 */
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Scoring/Predictor.h"

namespace {

using namespace Vexaro;
using Regression::KNearestNeighbors::WeightingScheme;

// The fixture of reference/knn-regression-reference.py, whose output
// (scikit-learn's KNeighborsRegressor) gives the expected values.
DataFrame fixtureX() {
  return vexaro_test::numbers({{L"a", {1.0, 2.5, 3.0, 4.2, 5.1, 6.0, 7.3, 8.1, 2.2, 9.0}},
                               {L"b", {2.0, 1.0, 4.5, 3.3, 0.7, 5.2, 2.9, 6.4, 6.1, 1.8}}});
}

// Targets pair with the rows of fixtureX by position: the point (3.0, 4.5) has target 7.9.
DataFrameColumn fixtureY() {
  return DataFrameColumn(L"t", Vector{3.2, 4.1, 7.9, 6.5, 5.0, 10.4, 8.8, 12.6, 8.1, 9.7});
}

// The third query is a training row: inverse-distance weighting gives its
// target.
DataFrame fixtureQueries() {
  return vexaro_test::numbers({{L"a", {2.2, 5.0, 3.0, 7.0}}, {L"b", {3.1, 1.0, 4.5, 4.0}}});
}

TEST(KNearestNeighborsRegressionTest, PredictionsAgreeWithScikitLearn) {
  struct Case {
    int k;
    WeightingScheme weighting;
    std::vector<double> expected;
  };
  // For the query (2.2, 3.1) the squared distances are 2.6 to row 2, 2.65 to row 0, 4.04 to row 3
  // and 4.5 to row 1. So k = 1 gives 7.9, k = 3 gives (7.9 + 3.2 + 6.5) / 3 = 5.8667, and k = 4
  // adds 4.1 for 21.7 / 4 = 5.425.
  const Case cases[] = {
      {1, WeightingScheme::Uniform, {7.9, 5.0, 7.9, 8.8}},
      {1, WeightingScheme::InverseDistance, {7.9, 5.0, 7.9, 8.8}},
      {3, WeightingScheme::Uniform, {5.866666666666667, 5.2, 7.5, 10.600000000000001}},
      {3,
       WeightingScheme::InverseDistance,
       {5.830866521580042, 5.064430098740522, 7.9, 10.099378919153526}},
      {4, WeightingScheme::Uniform, {5.425000000000001, 6.1, 8.225, 9.575000000000001}},
      {4,
       WeightingScheme::InverseDistance,
       {5.460556409676302, 5.355081984245023, 7.9, 9.543253391585328}},
  };
  for (const Case& c : cases) {
    Regression::KNearestNeighbors::Estimator estimator;
    estimator.setNumNeighbors(c.k).setWeightingScheme(c.weighting);
    const Regression::KNearestNeighbors::Model model = estimator.fit(fixtureX(), fixtureY());
    Scoring::Predictor predictor;
    predictor.fromJSONString(model.toJSON());
    // The fitted model and its JSON copy must meet the same expected values, so a setting lost in
    // the document shows up as a wrong mean.
    for (const DataFrame& predicted :
         {model.predict(fixtureQueries()), predictor.predict(fixtureQueries())}) {
      for (std::size_t row = 0; row < c.expected.size(); ++row)
        EXPECT_NEAR(predicted(row, 0).toDouble(), c.expected[row], 1e-13)
            << "k " << c.k << " row " << row;
    }
  }
}

TEST(KNearestNeighborsRegressionTest, LeaveOneOutSearchAgreesWithScikitLearn) {
  Regression::KNearestNeighbors::Estimator estimator;
  Regression::KNearestNeighbors::Model model = estimator.fit(fixtureX(), fixtureY());
  EXPECT_EQ(model.getSearchLog().getNumRows(), 0u);
  // Without arguments the search predicts each training row from the others, logs one row per k
  // and keeps the k of least error.
  model.kSearch();
  EXPECT_EQ(model.getNumNeighbors(), 1);
  const DataFrame log = model.getSearchLog();
  // Mean squared errors for k = 1 to 5. For k = 1 the ten squared differences between a row's
  // target and its nearest neighbour's add up to 17.69, hence 1.769, the smallest of the five.
  const double expected[] = {1.768999999999999, 3.5247499999999983, 2.6278888888888874,
                             3.876062499999999, 4.07024};
  ASSERT_EQ(log.getNumRows(), 5u);
  for (std::size_t row = 0; row < 5; ++row) {
    EXPECT_EQ(log(row, 0).toDouble(), static_cast<double>(row + 1));
    EXPECT_NEAR(log(row, 1).toDouble(), expected[row], 1e-12);
  }
  // On given rows: the queries with targets that k = 3 meets best.
  model.setNumNeighbors(4);
  // The uniform k = 3 predictions are 5.867, 5.2, 7.5 and 10.6, so only the first misses, by about
  // 0.033. The model was just set to 4, so the 3 expected below can only come from the search.
  const DataFrameColumn truth(L"t", Vector{5.9, 5.2, 7.5, 10.6});
  model.kSearch(fixtureQueries(), truth);
  EXPECT_EQ(model.getNumNeighbors(), 3);
}

TEST(KNearestNeighborsRegressionTest, TiesAndRowWeightsShapeTheMean) {
  // From the origin, rows 0 and 2 lie at distance 1, rows 1 and 3 at 2.
  const DataFrame X = vexaro_test::numbers(
      {{L"x", {0.0, 2.0, 0.0, -2.0, 5.0}}, {L"y", {1.0, 0.0, -1.0, 0.0, 5.0}}});
  const DataFrameColumn y(L"t", Vector{1.0, 2.0, 3.0, 4.0, 5.0});
  const DataFrame origin = vexaro_test::numbers({{L"x", {0.0}}, {L"y", {0.0}}});
  Regression::KNearestNeighbors::Estimator estimator;
  estimator.setNumNeighbors(1);
  // Captures the estimator by reference and fits anew on each call, so each setter called between
  // the checks takes effect.
  const auto predicted = [&] { return estimator.fit(X, y).predict(origin)(0, 0).toDouble(); };
  EXPECT_EQ(predicted(), 1.0);  // the stable order takes row 0
  estimator.setIncludeTies(true);
  EXPECT_DOUBLE_EQ(predicted(), 2.0);  // rows 0 and 2
  // One weight per training row: (3 * 1 + 1 * 3) / (3 + 1) = 1.5, against (1 + 3) / 2 = 2 without
  // weights.
  estimator.setWeights(Vector{3.0, 1.0, 1.0, 1.0, 1.0});
  EXPECT_DOUBLE_EQ(predicted(), 1.5);  // row 0 counts three times
  // Settings and weights survive the model document; PMML refuses them.
  const Regression::KNearestNeighbors::Model model = estimator.fit(X, y);
  Scoring::Predictor predictor;
  predictor.fromJSONString(model.toJSON());
  EXPECT_DOUBLE_EQ(predictor.predict(origin)(0, 0).toDouble(), 1.5);
  EXPECT_THROW(model.toPMML(), Exception);
  Regression::KNearestNeighbors::Estimator copy;
  copy.fromKelvoString(estimator.toKelvo());
  EXPECT_TRUE(copy.getIncludeTies());
  EXPECT_EQ(copy.getWeights().size(), 5u);
}

TEST(KNearestNeighborsRegressionTest, AveragesTheThreeNearestTargetsAlsoAfterImport) {
  Regression::KNearestNeighbors::Estimator estimator;
  estimator.fromKelvoString(L"{\"numNeighbors\": 3}");
  const std::shared_ptr<Supervised::Modelable> model =
      estimator.fit(vexaro_test::lineX(), DataFrame(), vexaro_test::lineY(), DataFrame());
  EXPECT_FALSE(model->isClassifier());
  // x 2.2: rows 2, 3, 1; x 7: rows 7, 6, 8.
  const DataFrame queries = vexaro_test::numbers({{L"x", {2.2, 7}}});
  // For x = 7 the rows 6 and 8 are equally far, but both fit within three neighbours, so the order
  // of ties cannot change the mean.
  const double expected[] = {(4.9 + 7.2 + 3.1) / 3, (14.8 + 13.0 + 17.2) / 3};
  Scoring::Predictor predictor;
  predictor.fromJSONString(model->toJSON());
  for (const DataFrame& predicted : {model->predict(queries), predictor.predict(queries)}) {
    for (std::size_t row = 0; row < 2; ++row)
      EXPECT_DOUBLE_EQ(predicted(row, 0).toDouble(), expected[row]);
  }
}

TEST(KNearestNeighborsRegressionTest, RefusesWhatItCannotLearn) {
  Regression::KNearestNeighbors::Estimator estimator;
  // One more neighbour than the eight training rows; the count is checked against the data in fit,
  // since the setter cannot know it yet.
  estimator.setNumNeighbors(9);
  EXPECT_THROW(estimator.fit(vexaro_test::lineX(), vexaro_test::lineY()(Util::all, std::size_t{0})),
               Exception);
  estimator.setNumNeighbors(2);
  const DataFrame labels = vexaro_test::texts(L"y", std::vector<WString>(8, L"a"));
  EXPECT_THROW(estimator.fit(vexaro_test::lineX(), labels(Util::all, std::size_t{0})), Exception);
  EXPECT_THROW(estimator.setWeightingScheme(static_cast<WeightingScheme>(7)), Exception);
  const Regression::KNearestNeighbors::Model model =
      estimator.fit(vexaro_test::lineX(), vexaro_test::lineY());
  // A copy that may be changed. Both refused calls must leave the earlier count of 2 in place.
  Regression::KNearestNeighbors::Model searched = model;
  EXPECT_THROW(searched.setNumNeighbors(9), Exception);
  EXPECT_THROW(searched.fromKelvoString(L"{\"numNeighbors\": 9}"), Exception);
  EXPECT_EQ(searched.getNumNeighbors(), 2);
  // Eight equals the number of training rows and is still accepted.
  searched.setNumNeighbors(8);
  EXPECT_THROW(searched.kSearch(), Exception);  // leave-one-out needs a ninth row
  Scoring::Predictor predictor;
  // The document asks for three neighbours but holds two training values and two targets.
  EXPECT_THROW(predictor.fromJSONString(
                   L"{\"type\":\"regression\",\"algorithm\":\"nearestNeighbors\",\"name\":\"\","
                   L"\"modelName\":\"\",\"colNames\":[\"x\"],\"numNeighbors\":3,"
                   L"\"training\":[1,2],\"targets\":[1,2]}"),
               Exception);
}

}  // namespace
