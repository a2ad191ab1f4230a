/*
 * Checks nearest-neighbour classification on eight points of a line whose lower half is labelled a
 * and upper half b. One test follows a model from its settings through prediction to the report's
 * accuracy, confusion matrix and class probabilities; the other lists the data and settings that
 * fit and predict must refuse.
 */
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

DataFrame neighbourLabels() {
  return vexaro_test::texts(L"label", {L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b"});
}
// 4.4 and 4.6 lie on either side of the class border at 4.5: the three nearest of 4.4 are 4, 5, 3
// (two a), those of 4.6 are 5, 4, 6 (two b).
DataFrame neighbourQueries() { return vexaro_test::numbers({{L"x", {2.2, 4.4, 4.6, 7}}}); }

TEST(KNearestNeighborsTest, ClassifiesByTheThreeNearest) {
  Classification::KNearestNeighbors::Estimator estimator;
  estimator.fromKelvoString(L"{\"numNeighbors\": 3}");
  const std::shared_ptr<Supervised::Modelable> model =
      estimator.fit(vexaro_test::lineX(), DataFrame(), neighbourLabels(), DataFrame());
  EXPECT_TRUE(model->isClassifier());
  const DataFrame predicted = model->predict(neighbourQueries());
  const wchar_t* expected[] = {L"a", L"a", L"b", L"b"};
  for (std::size_t row = 0; row < 4; ++row) EXPECT_EQ(predicted(row, 0).toString(), expected[row]);

  Kelvo::ExportList exports =
      vexaro_test::plainExports({L"accuracy", L"confusionMatrix", L"posteriorProbabilities"});
  const web::json::value report = vexaro_test::parsedReport(Kelvo::Reporter::classification(
      exports, L"fit1", nullptr, model, neighbourQueries(),
      vexaro_test::texts(L"label", {L"a", L"b", L"b", L"b"}), false, DataFrame(), L""));
  // The truth given is a, b, b, b and the prediction a, a, b, b, so three of four agree. In the
  // matrix the rows are the true classes and the columns the predicted ones: the b taken for a
  // stands in row 1, column 0.
  EXPECT_EQ(report.at("accuracy").as_double(), 0.75);
  EXPECT_EQ(report.at("confusionMatrix").serialize(), "[[1,0],[1,2]]");
  // x 4.4: neighbours 4 (a), 5 (b), 3 (a).
  EXPECT_NEAR(report.at("posteriorProbabilities").at(1).at(0).as_double(), 2.0 / 3.0, 1e-12);
}

TEST(KNearestNeighborsTest, RefusesWhatItCannotLearn) {
  Classification::KNearestNeighbors::Estimator estimator;
  estimator.setNumNeighbors(9);
  EXPECT_THROW(estimator.fit(vexaro_test::lineX(), neighbourLabels()(Util::all, std::size_t{0})),
               Exception);
  estimator.setNumNeighbors(3);
  // Eight rows of a single class leave nothing to tell apart, so fit throws.
  const DataFrame oneClass = vexaro_test::texts(L"label", std::vector<WString>(8, L"a"));
  EXPECT_THROW(estimator.fit(vexaro_test::lineX(), oneClass(Util::all, std::size_t{0})), Exception);
  const Classification::KNearestNeighbors::Model model =
      estimator.fit(vexaro_test::lineX(), neighbourLabels()(Util::all, std::size_t{0}));
  // The model was fitted on the column x, which this frame lacks.
  EXPECT_THROW(model.predict(vexaro_test::numbers({{L"y", {1}}, {L"z", {2}}})), Exception);
}

}  // namespace
