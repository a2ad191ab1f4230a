#include "platform/vexarosdk/Classification/NaiveBayes.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Scoring/Predictor.h"

namespace {

using namespace Vexaro;

using vexaro_test::played;
using vexaro_test::weather;

DataFrame weatherQuery(const wchar_t* outlook, const wchar_t* windy) {
  DataFrame frame = vexaro_test::texts(L"outlook", {outlook});
  frame.append(DataFrameColumn(L"windy", StringVector({windy})));
  return frame;
}

// Posterior of "no" by hand: P(class) times the per-column shares within
// the class, the counts raised by alpha and the class totals by alpha times
// the number of categories (3 outlooks, 2 windy values).
TEST(NaiveBayesTest, PosteriorsAreTheSmoothedCountRatios) {
  struct {
    const wchar_t* settings;
    const wchar_t* outlook;
    const wchar_t* windy;
    double no;
    const wchar_t* predicted;
  } cases[] = {
      // no: 3/8 * 3/6 * 3/5; yes: 5/8 * 2/8 * 2/7.
      {L"{\"smoothingAlpha\": 1}", L"s", L"y", 63.0 / 88.0, L"no"},
      {L"{\"laplaceSmoothing\": false}", L"s", L"y", 20.0 / 23.0, L"no"},
      // No "no" row is overcast: without smoothing its probability is 0.
      {L"{\"laplaceSmoothing\": false}", L"o", L"n", 0.0, L"yes"},
  };
  for (const auto& c : cases) {
    Classification::NaiveBayes::Estimator estimator;
    estimator.fromKelvoString(c.settings);
    const Classification::NaiveBayes::Model model = estimator.fit(weather(), played());
    Scoring::Classifier classifier;
    classifier.fromJSONString(model.toJSON());
    const DataFrame query = weatherQuery(c.outlook, c.windy);
    EXPECT_NEAR(model.posteriorProbabilities(query)(0, 0).toDouble(), c.no, 1e-12) << c.settings;
    EXPECT_EQ(model.predict(query)(0, 0).toString(), c.predicted);
    EXPECT_EQ(classifier.predict(query)(0, 0).toString(), c.predicted);
  }
}

TEST(NaiveBayesTest, RefusesWhatItCannotClassify) {
  Classification::NaiveBayes::Estimator estimator;
  EXPECT_THROW(estimator.fromKelvoString(L"{\"smoothingAlpha\": 0}"), Exception);
  EXPECT_THROW(estimator.fit(weather(), DataFrameColumn(L"play", StringVector(8, L"yes"))),
               Exception);
  const Classification::NaiveBayes::Model model = estimator.fit(weather(), played());
  EXPECT_THROW(model.predict(weatherQuery(L"fog", L"n")), Exception);
  // Without smoothing, a row whose categories never met in one class has
  // no class at all.
  estimator.setLaplaceSmoothing(false);
  DataFrame split = vexaro_test::texts(L"a", {L"x", L"x", L"y", L"y"});
  split.append(DataFrameColumn(L"b", StringVector({L"u", L"u", L"v", L"v"})));
  const Classification::NaiveBayes::Model unsmoothed =
      estimator.fit(split, DataFrameColumn(L"c", StringVector({L"p", L"p", L"q", L"q"})));
  DataFrame mixed = vexaro_test::texts(L"a", {L"x"});
  mixed.append(DataFrameColumn(L"b", StringVector({L"v"})));
  EXPECT_THROW(unsmoothed.predict(mixed), Exception);
}

}  // namespace
