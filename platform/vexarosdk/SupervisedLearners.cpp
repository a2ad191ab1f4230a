/*
 * Builds supervised estimators from an algorithm word and a flag for classification or regression.
 * A table pairs each word with up to two factory functions, and a lookup walks it from the top
 * until a row has both the word and a factory for the wanted kind. An unknown word and a known
 * word without that kind end in the same error.
 */
#include "platform/vexarosdk/SupervisedLearners.h"

#include "platform/vexarosdk/Bagging.h"
#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/Classification/NaiveBayes.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/OpenCvLearners.h"
#include "platform/vexarosdk/RandomTrees.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <functional>

namespace Vexaro {
namespace {

using LearnerMaker = std::function<std::unique_ptr<Supervised::Estimatable>()>;

// Gives concrete estimators one common factory type: the lambda's unique_ptr converts to a pointer
// to Supervised::Estimatable, so estimators of different classes fit in one table. No estimator is
// built until the factory is called.
template <typename Estimator>
LearnerMaker learnerMaker() {
  return [] { return std::make_unique<Estimator>(); };
}

struct LearnerRow {
  // Points at the word's constant and does not own it.
  const WString* algorithm;
  LearnerMaker classification;  // empty: none
  LearnerMaker regression;
};

}  // namespace

std::unique_ptr<Supervised::Estimatable> makeSupervisedLearner(const WString& algorithm,
                                                               bool classifier) {
  using Kelvo::ModelAlgorithm;
  // Order of the initialisers is word, classification, regression. An empty pair of braces makes
  // an empty std::function, which tests false below.
  const LearnerRow rows[] = {
      {&ModelAlgorithm::NAIVE_BAYES, learnerMaker<Classification::NaiveBayes::Estimator>(), {}},
      {&ModelAlgorithm::NEURAL_NETWORK, learnerMaker<Classification::NeuralNetwork::Estimator>(),
       learnerMaker<Regression::NeuralNetwork::Estimator>()},
      {&ModelAlgorithm::DISCRIMINANT_ANALYSIS,
       learnerMaker<Classification::DiscriminantAnalysis::Estimator>(),
       {}},
      {&ModelAlgorithm::DECISION_TREE, learnerMaker<Classification::DecisionTree::Estimator>(),
       learnerMaker<Regression::DecisionTree::Estimator>()},
      {&ModelAlgorithm::RANDOM_TREES, learnerMaker<Classification::RandomTrees::Estimator>(),
       learnerMaker<Regression::RandomTrees::Estimator>()},
      {&ModelAlgorithm::BOOSTING, learnerMaker<Classification::Boosting::Estimator>(),
       learnerMaker<Regression::Boosting::Estimator>()},
      {&ModelAlgorithm::BAGGING, learnerMaker<Classification::Bagging::Estimator>(),
       learnerMaker<Regression::Bagging::Estimator>()},
      {&ModelAlgorithm::LOGISTIC_REGRESSION,
       learnerMaker<Classification::LogisticModel::Estimator>(),
       {}},
      {&ModelAlgorithm::LINEAR_REGRESSION, {}, learnerMaker<Regression::LinearModel::Estimator>()},
      {&ModelAlgorithm::NEAREST_NEIGHBORS,
       learnerMaker<Classification::KNearestNeighbors::Estimator>(),
       learnerMaker<Regression::KNearestNeighbors::Estimator>()},
  };
  for (const LearnerRow& row : rows) {
    if (*row.algorithm != algorithm) continue;
    const LearnerMaker& make = classifier ? row.classification : row.regression;
    // With LINEAR_REGRESSION and classifier true the maker is empty, so the loop runs on and leads
    // to the throw.
    if (make) return make();
  }
  // Must not return, since no value follows it.
  throwUnsupportedAlgorithm(algorithm);
}

}  // namespace Vexaro
