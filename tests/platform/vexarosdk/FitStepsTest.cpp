// The long loops of the fits read the stop request at each step and tell
// the thread's watcher how far they are.

#include "platform/os/ProgressWatch.h"
#include "platform/os/StopRequest.h"
#include "platform/vexarosdk/Clustering/Hierarchical.h"
#include "platform/vexarosdk/Clustering/KMeans.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/FrequentItemsets.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/Smoothing/Smoothing.h"
#include "platform/vexarosdk/Smoothing/TimeSeries.h"
#include "platform/vexarosdk/SupervisedLearners.h"

#include "VexaroTestFrames.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Vexaro;
using Association::Itemset;

// Rows of two noisy columns x1, x2; the class "b" where x1 + x2 (with
// noise) is positive, else "a"; the number x1 - 2 x2 + noise.
struct NoisyRows {
  explicit NoisyRows(std::size_t rows) {
    std::mt19937 random(7);
    std::normal_distribution<double> normal;
    std::vector<double> x1(rows), x2(rows), y(rows);
    std::vector<WString> labels(rows);
    for (std::size_t row = 0; row < rows; ++row) {
      x1[row] = normal(random);
      x2[row] = normal(random);
      labels[row] = x1[row] + x2[row] + 0.5 * normal(random) > 0 ? L"b" : L"a";
      y[row] = x1[row] - 2 * x2[row] + 0.3 * normal(random);
    }
    X = vexaro_test::numbers({{L"x1", x1}, {L"x2", x2}});
    classes = vexaro_test::texts(L"label", labels);
    numbers = vexaro_test::numbers({{L"y", y}});
  }
  DataFrame X, classes, numbers;
};

// A seasonal series with noise.
DataFrame noisySeries(std::size_t length) {
  std::mt19937 random(11);
  std::normal_distribution<double> normal;
  std::vector<double> values(length);
  for (std::size_t t = 0; t < length; ++t)
    values[t] = 100 + 0.05 * static_cast<double>(t) + 10 * std::sin(static_cast<double>(t) * 0.5) +
                normal(random);
  return vexaro_test::numbers({{L"sales", values}});
}

// Hears what the fits tell and, when asked to, requests a stop as soon as
// it hears of the first step: the fit then ends at one of its next steps.
class Listener : public platform::os::ProgressWatcher {
 public:
  explicit Listener(bool stopAtFirstStep) : stopAtFirstStep_(stopAtFirstStep) {}
  void onProgress(const platform::os::WorkProgress& progress) override {
    heard.push_back({progress.step, progress.done, progress.total});
    if (stopAtFirstStep_) platform::os::requestStop();
  }

  struct Heard {
    std::string step;
    std::size_t done;
    std::size_t total;
  };
  std::vector<Heard> heard;

 private:
  bool stopAtFirstStep_;
};

std::shared_ptr<Supervised::Modelable> supervisedFit(const wchar_t* algorithm, bool classifier,
                                                     const WString& settings,
                                                     const NoisyRows& data) {
  std::unique_ptr<Supervised::Estimatable> estimator =
      makeSupervisedLearner(algorithm, classifier);
  estimator->fromKelvoString(settings);
  return estimator->fit(data.X, DataFrame(), classifier ? data.classes : data.numbers,
                        DataFrame());
}

// Baskets of eight items: basket b holds the items of the bits of b % 256,
// so that itemsets of every size are frequent.
std::vector<Itemset> allKindsOfBaskets() {
  std::vector<Itemset> baskets;
  for (std::size_t basket = 0; basket < 1024; ++basket) {
    Itemset items;
    for (std::size_t item = 0; item < 8; ++item)
      if ((basket % 256) >> item & 1) items.push_back(item);
    baskets.push_back(items);
  }
  return baskets;
}

struct LoopFamily {
  const char* name;
  const char* step;        // what the loop tells
  std::size_t total;       // the steps it tells it takes (0: not known)
  std::function<void()> fit;
};

// Each fit takes many steps; the stop requested at its first one ends it
// well before its last.
std::vector<LoopFamily> loopFamilies() {
  static const NoisyRows rows(400);
  // Enough rows for two blocks of the search.
  static const NoisyRows manyRows(25000);
  return {
      {"nearest-neighbour search", "query row", 25000,
       [] {
         supervisedFit(L"nearestNeighbors", true, L"{\"numNeighbors\": 5}", manyRows)
             ->predict(manyRows.X);
       }},
      {"network epochs", "epoch", 200,
       [] {
         supervisedFit(L"neuralNetwork", false, L"{\"numEpochs\": 200, \"minibatchSize\": 10}",
                       rows);
       }},
      {"boosting rounds", "round", 100,
       [] { supervisedFit(L"boosting", true, L"{\"numWeakLearners\": 100}", rows); }},
      {"boosting rounds of a weak learner", "round", 50,
       [] {
         supervisedFit(L"boosting", false,
                       L"{\"numWeakLearners\": 50, \"weakLearner\": {\"wlAlgorithm\": "
                       L"\"nearestNeighbors\", \"parameters\": {\"numNeighbors\": 3}}}",
                       rows);
       }},
      {"forest trees", "tree", 100,
       [] { supervisedFit(L"randomTrees", true, L"{\"numWeakLearners\": 100}", rows); }},
      {"bagged learners", "learner", 100,
       [] {
         supervisedFit(L"bagging", true,
                       L"{\"numWeakLearners\": 100, \"weakLearner\": {\"wlAlgorithm\": "
                       L"\"decisionTree\"}}",
                       rows);
       }},
      {"logistic iterations", "iteration", 100,
       [] { supervisedFit(L"logisticRegression", true, L"{\"maxNumIterations\": 100}", rows); }},
      {"k-means starts", "k-means start", 50,
       [] {
         Clustering::KMeans::Estimator estimator;
         estimator.fromKelvoString(L"{\"numClusters\": 4, \"numStarts\": 50}");
         estimator.fit(rows.X);
       }},
      {"agglomerative merges", "merge", 399,
       [] { Clustering::Hierarchical::Estimator().fit(rows.X); }},
      {"ARIMA likelihood", "likelihood evaluation", 0,
       [] {
         TimeSeries::Estimator estimator;
         estimator.setAutoRegressiveOrder(2).setMovingAverageOrder(2).setDifference(1);
         estimator.fit(noisySeries(300));
       }},
      {"apriori levels", "itemset level", 8,
       [] { Association::aprioriItemsets(allKindsOfBaskets(), 8, 0.001); }},
      {"smoothing search", "trial", 5000,
       [] {
         Smoothing::AddHoltWinters::Estimator estimator;
         estimator.fromKelvoString(L"{\"period\": 12, \"optimize\": true}");
         estimator.fit(noisySeries(300));
       }},
  };
}

class FitStepsTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::os::withdrawStopRequest(); }
};

TEST_F(FitStepsTest, AStopRequestedDuringAFitEndsItAtItsNextStep) {
  for (const LoopFamily& family : loopFamilies()) {
    SCOPED_TRACE(family.name);
    Listener listener(true);
    {
      const platform::os::WatchedProgress watched(listener);
      EXPECT_THROW(family.fit(), FitStopped);
    }
    platform::os::withdrawStopRequest();
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard[0].step, family.step);
    EXPECT_EQ(listener.heard[0].done, 0u);
    EXPECT_EQ(listener.heard[0].total, family.total);
  }
}

TEST_F(FitStepsTest, AFitTellsItsProgressAndRunsToItsEndWithoutARequest) {
  for (const LoopFamily& family : loopFamilies()) {
    SCOPED_TRACE(family.name);
    Listener listener(false);
    {
      const platform::os::WatchedProgress watched(listener);
      EXPECT_NO_THROW(family.fit());
    }
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard[0].step, family.step);
    for (const Listener::Heard& heard : listener.heard) {
      if (heard.total > 0) {
        EXPECT_LT(heard.done, heard.total);
      }
    }
  }
}

// A request from another thread while a long search runs (about ten
// seconds when nothing stops it) ends it.
TEST_F(FitStepsTest, ARequestFromAnotherThreadEndsALongNeighbourSearch) {
  const NoisyRows rows(150000);
  const std::shared_ptr<Supervised::Modelable> model =
      supervisedFit(L"nearestNeighbors", true, L"{\"numNeighbors\": 5}", rows);
  std::thread requester([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    platform::os::requestStop();
  });
  EXPECT_THROW(model->predict(rows.X), FitStopped);
  requester.join();
}

// Without a watcher a fit only reads the request, also where it tells no
// progress (the recursive itemset searches); a fit that a stop ended does
// not keep the request from being withdrawn.
TEST_F(FitStepsTest, AStopRequestedBeforeAFitEndsItAtItsFirstStep) {
  const std::vector<Itemset> baskets = allKindsOfBaskets();
  const std::function<void()> fits[] = {
      [] { Clustering::Hierarchical::Estimator().fit(vexaro_test::twoGroups()); },
      [&] { Association::eclatItemsets(baskets, 8, 0.001); },
      [&] { Association::fpGrowthItemsets(baskets, 8, 0.001); },
  };
  for (const std::function<void()>& fit : fits) {
    platform::os::requestStop();
    EXPECT_THROW(fit(), FitStopped);
    platform::os::withdrawStopRequest();
    EXPECT_NO_THROW(fit());
  }
}

}  // namespace
