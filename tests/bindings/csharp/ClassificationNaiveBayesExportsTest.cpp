#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ClassificationNaiveBayesExports.h"
#include "platform/pellum/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace classification_naive_bayes {

using namespace Vexaro;
using Estimator = Classification::NaiveBayes::Estimator;
using Model = Classification::NaiveBayes::Model;

// Ten days of weather and whether there was play. The expected values come
// from tests/bindings/csharp/reference/naive-bayes-reference.py (counts in
// NumPy).
DataFrame features() {
  DataFrame frame;
  frame.append(
      DataFrameColumn(L"outlook", StringVector{L"sunny", L"sunny", L"overcast", L"rain", L"rain",
                                               L"rain", L"overcast", L"sunny", L"sunny", L"rain"}));
  frame.append(DataFrameColumn(L"windy", StringVector{L"no", L"yes", L"no", L"no", L"no", L"yes",
                                                      L"yes", L"no", L"no", L"no"}));
  return frame;
}

DataFrameColumn target() {
  return DataFrameColumn(L"play", StringVector{L"no", L"no", L"yes", L"yes", L"yes", L"no", L"yes",
                                               L"no", L"yes", L"yes"});
}

DataFrame queries() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"outlook", StringVector{L"sunny", L"overcast", L"rain"}));
  frame.append(DataFrameColumn(L"windy", StringVector{L"yes", L"no", L"yes"}));
  return frame;
}

using EstimatorPtr = std::unique_ptr<Estimator, void (*)(Estimator*)>;
using ModelPtr = std::unique_ptr<Model, void (*)(Model*)>;

EstimatorPtr newEstimator() {
  return EstimatorPtr(CSharp_new_Vexaro_Classification_NaiveBayes_Estimator__SWIG_0(),
                      CSharp_delete_Vexaro_Classification_NaiveBayes_Estimator);
}

ModelPtr fitted(const Estimator* estimator) {
  const DataFrame X = features();
  const DataFrameColumn y = target();
  return ModelPtr(CSharp_Vexaro_Classification_NaiveBayes_Estimator_fit__SWIG_1(estimator, &X, &y),
                  CSharp_delete_Vexaro_Classification_NaiveBayes_Model);
}

class ClassificationNaiveBayes : public RecordingCallbacks {};

TEST_F(ClassificationNaiveBayes, CountsAndPosteriorsAgreeWithNumPy) {
  struct Case {
    double alpha;
    int priorMethod;  // 0 the training shares, 1 equal
    std::vector<double> noPosteriors;
    std::vector<double> noLogDensities;
  };
  const Case cases[] = {
      {1.0,
       0,
       {0.774193548387097, 0.16, 0.461538461538462},
       {-2.169053700369523, -3.555348061489414, -2.862200880929469}},
      {0.5,
       0,
       {0.831918505942275, 0.103703703703704, 0.476190476190476},
       {-2.061423036177158, -4.007333185232471, -2.908720896564361}},
      {1.0,
       1,
       {0.837209302325581, 0.222222222222222, 0.5625},
       {-1.945910149055313, -3.332204510175204, -2.639057329615259}},
  };
  const DataFrame X = queries();
  for (const Case& c : cases) {
    const EstimatorPtr estimator = newEstimator();
    CSharp_Vexaro_Classification_NaiveBayes_Estimator_setSmoothingAlpha(estimator.get(), c.alpha);
    CSharp_Vexaro_Classification_NaiveBayes_Estimator_setPriorProbMethod(estimator.get(),
                                                                         c.priorMethod);
    const ModelPtr model = fitted(estimator.get());
    ASSERT_NE(model, nullptr);
    const std::unique_ptr<DataFrame> posteriors(
        CSharp_Vexaro_Classification_NaiveBayes_Model_posteriorProbability(model.get(), &X));
    expectNumbersNear(frameColumn(*posteriors, L"no"),
                      {c.noPosteriors[0], c.noPosteriors[1], c.noPosteriors[2]}, 1e-14);
    const std::unique_ptr<DataFrame> logs(
        CSharp_Vexaro_Classification_NaiveBayes_Model_getLogDensity(model.get(), &X));
    expectNumbersNear(frameColumn(*logs, L"no"),
                      {c.noLogDensities[0], c.noLogDensities[1], c.noLogDensities[2]}, 1e-14);
  }
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ClassificationNaiveBayes, FrequencyTablesCountTheTrainingRows) {
  const EstimatorPtr estimator = newEstimator();
  const ModelPtr model = fitted(estimator.get());
  const std::unique_ptr<DataFrame> classes(
      CSharp_Vexaro_Classification_NaiveBayes_Model_getClassFrequency(model.get()));
  expectNumbersNear(frameColumn(*classes, L"count"), {4, 6}, 0.0);
  const WString outlook(L"outlook");
  const std::unique_ptr<DataFrame> counts(
      CSharp_Vexaro_Classification_NaiveBayes_Model_iGetDataFrequency(model.get(), &outlook));
  EXPECT_EQ((*counts)(Util::all, L"category").toStringVector(),
            (StringVector{L"sunny", L"overcast", L"rain"}));
  expectNumbersNear(frameColumn(*counts, L"no"), {3, 0, 1}, 0.0);
  expectNumbersNear(frameColumn(*counts, L"yes"), {1, 2, 3}, 0.0);
  // Smoothed: (count + 1) / (class rows + 3).
  const std::unique_ptr<DataFrame> conditional(
      CSharp_Vexaro_Classification_NaiveBayes_Model_iGetPriorConditionalProbability(model.get(),
                                                                                    &outlook));
  expectNumbersNear(frameColumn(*conditional, L"no"), {4.0 / 7, 1.0 / 7, 2.0 / 7}, 1e-15);
  const std::unique_ptr<DataFrameVector> all(
      CSharp_Vexaro_Classification_NaiveBayes_Model_getDataFrequency(model.get()));
  ASSERT_EQ(all->size(), 2u);
  expectNumbersNear(frameColumn((*all)[WString(L"windy")], L"yes"), {5, 1}, 0.0);

  const WString unknown(L"humidity");
  EXPECT_EQ(CSharp_Vexaro_Classification_NaiveBayes_Model_iGetDataFrequency(model.get(), &unknown),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Classification_NaiveBayes_Model_iGetDataFrequency(model.get(), nullptr),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
}

TEST_F(ClassificationNaiveBayes, SettingsAndPmmlExports) {
  const EstimatorPtr estimator = newEstimator();
  // The getters are not const members: the export takes a changeable estimator.
  EXPECT_EQ(CSharp_Vexaro_Classification_NaiveBayes_Estimator_getLaplaceSmoothing(estimator.get()),
            1u);
  EXPECT_EQ(
      CSharp_Vexaro_Classification_NaiveBayes_Estimator_setSmoothingAlpha(estimator.get(), 0.0),
      nullptr);
  EXPECT_EQ(CSharp_Vexaro_Classification_NaiveBayes_Estimator_getSmoothingAlpha(estimator.get()),
            1.0);
  CSharp_Vexaro_Classification_NaiveBayes_Estimator_setLaplaceSmoothing(estimator.get(), 0);
  // Without smoothing, "overcast" never occurs with "no": probability 0.
  const ModelPtr model = fitted(estimator.get());
  const DataFrame X = queries();
  const std::unique_ptr<DataFrame> posteriors(
      CSharp_Vexaro_Classification_NaiveBayes_Model_posteriorProbability(model.get(), &X));
  EXPECT_EQ(frameColumn(*posteriors, L"no")[1], 0.0);

  // NaiveBayes's second PMML export takes a file name; a null one writes
  // nothing.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "naive-bayes-export-test.pmml";
  std::filesystem::remove(path);
  CSharp_Vexaro_Classification_NaiveBayes_Model_iToPMML__SWIG_2(model.get(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

// tests/bindings/csharp/reference/pmml-scorer.py on the written file gives
// the posteriors of "no" that NumPy gives (CountsAndPosteriorsAgreeWithNumPy):
// 0.774193548387097, 0.16, 0.461538461538462.
TEST_F(ClassificationNaiveBayes, PmmlFileHoldsCountsThatGiveThePosteriors) {
  const EstimatorPtr estimator = newEstimator();
  const ModelPtr model = fitted(estimator.get());
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "naive-bayes-pmml-test.pmml";
  std::filesystem::remove(file);
  const WString path(file.wstring());
  CSharp_Vexaro_Classification_NaiveBayes_Model_iToPMML__SWIG_2(model.get(), &path);
  const std::unique_ptr<WString> pmml(
      CSharp_Vexaro_Classification_NaiveBayes_Model_iToPMML__SWIG_1(model.get()));
  ASSERT_NE(pmml, nullptr);
  std::ostringstream written;
  written << std::ifstream(file).rdbuf();
  EXPECT_EQ(written.str(), toUtf8(*pmml));
  // Four "no" rows and six "yes" rows; "sunny" is three of the "no" rows:
  // smoothed (3 + 1) / (4 + 3) of the class count 4.
  EXPECT_NE(pmml->find(L"<TargetValueCount value=\"no\" count=\"4\"/>"), WString::npos);
  EXPECT_NE(pmml->find(L"<PairCounts value=\"sunny\">\n          <TargetValueCounts>\n"
                       L"            <TargetValueCount value=\"no\" count=\"2.28571428571428"),
            WString::npos);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ClassificationNaiveBayes, BadInputIsReported) {
  const EstimatorPtr estimator = newEstimator();
  const ModelPtr model = fitted(estimator.get());
  DataFrame unseen;
  unseen.append(DataFrameColumn(L"outlook", StringVector{L"snow"}));
  unseen.append(DataFrameColumn(L"windy", StringVector{L"no"}));
  EXPECT_EQ(CSharp_Vexaro_Classification_NaiveBayes_Model_predict(model.get(), &unseen), nullptr);
  const DataFrame X = features();
  const DataFrameColumn oneClass(L"play", StringVector(10, WString(L"yes")));
  EXPECT_EQ(
      CSharp_Vexaro_Classification_NaiveBayes_Estimator_fit__SWIG_1(estimator.get(), &X, &oneClass),
      nullptr);
  const DataFrame empty;
  EXPECT_EQ(
      CSharp_Vexaro_Classification_NaiveBayes_Estimator_fit__SWIG_2(estimator.get(), &X, &empty),
      nullptr);
  EXPECT_EQ(reports().exceptions.size(), 3u);
}

}  // namespace classification_naive_bayes
