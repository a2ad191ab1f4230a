#include "platform/vexarosdk/Regression/KNearestNeighbors.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Scoring/Predictor.h"

namespace {

using namespace Vexaro;

TEST(KNearestNeighborsRegressionTest, AveragesTheThreeNearestTargetsAlsoAfterImport) {
  Regression::KNearestNeighbors::Estimator estimator;
  estimator.fromKelvoString(L"{\"numNeighbors\": 3}");
  const std::shared_ptr<Supervised::Modelable> model =
      estimator.fit(vexaro_test::lineX(), DataFrame(), vexaro_test::lineY(), DataFrame());
  EXPECT_FALSE(model->isClassifier());
  // x 2.2: rows 2, 3, 1; x 7: rows 7, 6, 8.
  const DataFrame queries = vexaro_test::numbers({{L"x", {2.2, 7}}});
  const double expected[] = {(4.9 + 7.2 + 3.1) / 3, (14.8 + 13.0 + 17.2) / 3};
  Scoring::Predictor predictor;
  predictor.fromJSONString(model->toJSON());
  for (const DataFrame& predicted : {model->predict(queries), predictor.predict(queries)}) {
    for (std::size_t row = 0; row < 2; ++row) EXPECT_DOUBLE_EQ(predicted(row, 0).toDouble(), expected[row]);
  }
}

TEST(KNearestNeighborsRegressionTest, RefusesWhatItCannotLearn) {
  Regression::KNearestNeighbors::Estimator estimator;
  estimator.setNumNeighbors(9);
  EXPECT_THROW(estimator.fit(vexaro_test::lineX(), vexaro_test::lineY()(Util::all, std::size_t{0})), Exception);
  estimator.setNumNeighbors(2);
  const DataFrame labels = vexaro_test::texts(L"y", std::vector<WString>(8, L"a"));
  EXPECT_THROW(estimator.fit(vexaro_test::lineX(), labels(Util::all, std::size_t{0})), Exception);
  Scoring::Predictor predictor;
  EXPECT_THROW(predictor.fromJSONString(L"{\"type\":\"regression\",\"algorithm\":\"nearestNeighbors\",\"name\":\"\","
                                        L"\"modelName\":\"\",\"colNames\":[\"x\"],\"numNeighbors\":3,"
                                        L"\"training\":[1,2],\"targets\":[1,2]}"),
               Exception);
}

}  // namespace
