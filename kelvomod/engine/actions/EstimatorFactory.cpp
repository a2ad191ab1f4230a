/*
 * Turns the model type and algorithm of a run into a new library estimator, already named and
 * loaded with its Kelvo text. The path starts in createEstimators, which joins and checks the
 * settings and calls the make function of the model's family. For supervised, time-series and
 * transformation models that function searches a table and calls the matching row's maker. The
 * result is stored in the model's description for the action loop to fit. An algorithm without a
 * maker yields null, while a model type foreign to the called function throws.
 */
#include "kelvomod/engine/actions/EstimatorFactory.h"

#include "kelvomod/engine/CapturedText.h"
#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/StatusDocument.h"
#include "kelvomod/engine/actions/DummyEstimator.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/vexarosdk/Association.h"
#include "platform/vexarosdk/Bagging.h"
#include "platform/vexarosdk/Binning.h"
#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/CanonicalVariate.h"
#include "platform/vexarosdk/CategoryReduction.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/FeatureSelection.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/Classification/NaiveBayes.h"
#include "platform/vexarosdk/Factor.h"
#include "platform/vexarosdk/FeatureSelection.h"
#include "platform/vexarosdk/FindBestModel.h"
#include "platform/vexarosdk/Imputer.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/OneHotEncoder.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/EstimatorSettings.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/OpenCvLearners.h"
#include "platform/vexarosdk/RandomTrees.h"
#include "platform/vexarosdk/PrincipalComponents.h"
#include "platform/vexarosdk/Regression/FeatureSelection.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "platform/vexarosdk/Scaler.h"
#include "platform/vexarosdk/Smoothing/Smoothing.h"
#include "platform/vexarosdk/Summarizer.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

#include <functional>

namespace Vexaro::Kelvo {
namespace {

// Hides the concrete estimator class behind its base, so that one table can hold makers of
// unrelated classes. A maker written as {} is an empty function: it tests false, and calling it
// would throw, so tables with such entries must be checked before the call.
template <class Base>
using EstimatorMaker = std::function<std::shared_ptr<Base>()>;

// Nothing is constructed until the maker is called, so filling a table creates no estimators, and
// each call gives a fresh one that shares no settings with earlier ones.
template <class Base, class Estimator>
EstimatorMaker<Base> makerOf() {
  return [] { return std::make_shared<Estimator>(); };
}

// One algorithm with a maker for each kind of supervised model. The algorithm is a pointer to the
// library's constant, not a copy, and is compared by its text.
struct SupervisedRow {
  const WString* algorithm;
  EstimatorMaker<Supervised::Estimatable> classification;  // empty: none
  EstimatorMaker<Supervised::Estimatable> regression;
};

// Fixes the base class, so the rows need to name only the concrete estimator.
template <class Estimator>
EstimatorMaker<Supervised::Estimatable> supervisedMaker() {
  return makerOf<Supervised::Estimatable, Estimator>();
}

// Returns a bare estimator without name or settings, or null when the algorithm is unknown or does
// not serve the model type.
std::shared_ptr<Supervised::Estimatable> newSupervisedEstimator(const std::wstring& modelType,
                                                                const std::wstring& algorithm) {
  using A = ModelAlgorithm;
  const SupervisedRow rows[] = {
      {&A::NAIVE_BAYES, supervisedMaker<Classification::NaiveBayes::Estimator>(), {}},
      {&A::NEURAL_NETWORK, supervisedMaker<Classification::NeuralNetwork::Estimator>(),
       supervisedMaker<Regression::NeuralNetwork::Estimator>()},
      {&A::DISCRIMINANT_ANALYSIS,
       supervisedMaker<Classification::DiscriminantAnalysis::Estimator>(),
       {}},
      {&A::DECISION_TREE, supervisedMaker<Classification::DecisionTree::Estimator>(),
       supervisedMaker<Regression::DecisionTree::Estimator>()},
      {&A::RANDOM_TREES, supervisedMaker<Classification::RandomTrees::Estimator>(),
       supervisedMaker<Regression::RandomTrees::Estimator>()},
      {&A::BOOSTING, supervisedMaker<Classification::Boosting::Estimator>(),
       supervisedMaker<Regression::Boosting::Estimator>()},
      {&A::BAGGING, supervisedMaker<Classification::Bagging::Estimator>(),
       supervisedMaker<Regression::Bagging::Estimator>()},
      {&A::LOGISTIC_REGRESSION, supervisedMaker<Classification::LogisticModel::Estimator>(), {}},
      {&A::LINEAR_REGRESSION, {}, supervisedMaker<Regression::LinearModel::Estimator>()},
      {&A::NEAREST_NEIGHBORS, supervisedMaker<Classification::KNearestNeighbors::Estimator>(),
       supervisedMaker<Regression::KNearestNeighbors::Estimator>()},
      {&A::FIND_BEST_MODEL, supervisedMaker<Classification::FindBestModel::Estimator>(),
       supervisedMaker<Regression::FindBestModel::Estimator>()},
  };
  for (const SupervisedRow& row : rows) {
    if (*row.algorithm != algorithm) continue;
    // Every type that is not classification takes the regression column; the caller has already
    // refused types that are not supervised. LINEAR_REGRESSION in a classification model finds its
    // row, but the column is empty, so the result is null, just as for NAIVE_BAYES in a regression
    // model.
    const auto& make = isClassification(modelType) ? row.classification : row.regression;
    return make ? make() : nullptr;
  }
  return nullptr;
}

// Has no empty makers: the lookup calls the maker without testing it, so every row added must
// supply one.
struct TimeSeriesRow {
  const WString* algorithm;
  EstimatorMaker<TimeSeries::Estimatable> make;
};

// The algorithm alone decides the row, and an unknown one gives null.
std::shared_ptr<TimeSeries::Estimatable> newTimeSeriesEstimator(const std::wstring& algorithm) {
  using A = ModelAlgorithm;
  using Base = TimeSeries::Estimatable;
  const TimeSeriesRow rows[] = {
      {&A::ADD_HOLT_WINTERS, makerOf<Base, Smoothing::AddHoltWinters::Estimator>()},
      {&A::MUL_HOLT_WINTERS, makerOf<Base, Smoothing::MulHoltWinters::Estimator>()},
      {&A::NO_TREND_HOLT_WINTERS, makerOf<Base, Smoothing::NoTrendHoltWinters::Estimator>()},
      {&A::EXPONENTIAL, makerOf<Base, Smoothing::Exponential::Estimator>()},
      {&A::DOUBLE_EXPONENTIAL, makerOf<Base, Smoothing::DoubleExponential::Estimator>()},
      {&A::MOVING_AVERAGE, makerOf<Base, Smoothing::MovingAverage::Estimator>()},
      {&A::ARIMA, makerOf<Base, TimeSeries::Estimator>()},
  };
  for (const TimeSeriesRow& row : rows)
    if (*row.algorithm == algorithm) return row.make();
  return nullptr;
}

// Keyed by model type and algorithm together, because ASSOCIATION_RULES stands under both
// TRANSFORMATION and AFFINITY and the algorithm alone would not pick a row.
struct TransformationRow {
  const WString* modelType;
  const WString* algorithm;
  EstimatorMaker<Unsupervised::Estimatable> make;  // empty: none
};

template <class Estimator>
EstimatorMaker<Unsupervised::Estimatable> transformationMaker() {
  return makerOf<Unsupervised::Estimatable, Estimator>();
}

std::shared_ptr<Unsupervised::Estimatable> newTransformationEstimator(
    const std::wstring& modelType, const std::wstring& algorithm) {
  using A = ModelAlgorithm;
  using T = ModelType;
  // Rows with DummyEstimator cover transformers that learn nothing from data: their fit only
  // creates the configured transformer. For stratified sampling and oversampling the specialised
  // versions also need a column, and throw when fitted without one.
  const TransformationRow rows[] = {
      {&T::TRANSFORMATION, &A::ONE_HOT_ENCODING, transformationMaker<OneHotEncoder::Estimator>()},
      {&T::TRANSFORMATION, &A::ASSOCIATION_RULES, transformationMaker<Factor::Estimator>()},
      {&T::TRANSFORMATION, &A::FACTORIZATION, transformationMaker<Factor::Estimator>()},
      {&T::TRANSFORMATION, &A::SAMPLING,
       transformationMaker<DummyEstimator<Sampling::SimpleRandomSampler>>()},
      {&T::TRANSFORMATION, &A::STRATIFIED_SAMPLING,
       transformationMaker<DummyEstimator<Sampling::StratifiedSampler>>()},
      {&T::TRANSFORMATION, &A::PARTITIONING, transformationMaker<DummyEstimator<Partitioner>>()},
      {&T::TRANSFORMATION, &A::OVERSAMPLE_PARTITIONING,
       transformationMaker<DummyEstimator<Oversampling::Partitioner>>()},
      {&T::TRANSFORMATION, &A::CVA, transformationMaker<CanonicalVariate::Estimator>()},
      {&T::TRANSFORMATION, &A::IMPUTATION, transformationMaker<Imputer::Estimator>()},
      {&T::TRANSFORMATION, &A::RESCALING, transformationMaker<Scaler::Estimator>()},
      {&T::TRANSFORMATION, &A::CAT_REDUCER, transformationMaker<CategoryReduction::Estimator>()},
      {&T::TRANSFORMATION, &A::PCA, transformationMaker<PrincipalComponents::Estimator>()},
      {&T::TRANSFORMATION, &A::BINNING, transformationMaker<Binning::Estimator>()},
      {&T::TRANSFORMATION, &A::SUMMARIZATION, transformationMaker<DummyEstimator<Summarizer>>()},
      {&T::TRANSFORMATION, &A::SDG_TRANSFORMER,
       transformationMaker<DummyEstimator<SyntheticDataGenerator>>()},
      // The action runner builds the SQL transformer itself.
      {&T::TRANSFORMATION, &A::SQL_TRANSFORMER, {}},
      {&T::FEATURE_SELECTION, &A::FS_UNIVARIATE,
       transformationMaker<FeatureSelection::Estimator>()},
      {&T::FEATURE_SELECTION, &A::FS_LINEAR,
       transformationMaker<Regression::FeatureSelection::Estimator>()},
      {&T::FEATURE_SELECTION, &A::FS_LOGISTIC,
       transformationMaker<Classification::FeatureSelection::Estimator>()},
      {&T::TEXT_MINING, &A::TF_IDF, transformationMaker<TextMining::TfIdf::Estimator>()},
      {&T::TEXT_MINING, &A::LSA,
       transformationMaker<TextMining::LatentSemanticAnalysis::Estimator>()},
      {&T::BIG_DATA, &A::BD_SAMPLING, transformationMaker<DummyEstimator<BigData::Sampler>>()},
      {&T::BIG_DATA, &A::BD_SUMMARIZATION,
       transformationMaker<DummyEstimator<BigData::Summarizer>>()},
      {&T::AFFINITY, &A::ASSOCIATION_RULES, transformationMaker<Association::Estimator>()},
  };
  // Two cases end in null: a pair that has no row, and a row whose maker is empty, as for
  // SQL_TRANSFORMER. Testing the maker first matters, since calling an empty function throws.
  for (const TransformationRow& row : rows) {
    if (*row.modelType == modelType && *row.algorithm == algorithm)
      return row.make ? row.make() : nullptr;
  }
  return nullptr;
}

// A new estimator named and configured with its Kelvo text.
template <class Estimator>
std::shared_ptr<Estimator> configured(std::shared_ptr<Estimator> estimator, const WString& name,
                                      const WString& text) {
  // A null from the table lookup passes through unchanged, which lets the callers nest lookup and
  // configuration in one expression.
  if (estimator) {
    estimator->setName(name);
    estimator->fromKelvoString(text);
  }
  return estimator;
}

// The JSON objects are keyed with narrow strings, while the keyword constants are wide, so each
// key is converted before use.
std::string utf8Key(const WString& key) { return kelvo::toUtf8(key); }

}  // namespace

// The two extra texts matter only in their own cases: learnersText for FIND_BEST_MODEL,
// weakLearnerText when the model has a weak learner. Other algorithms read the main text alone.
std::shared_ptr<Supervised::Estimatable> makeSupervisedEstimator(const ModelDescription& engine,
                                                                 const WString& name,
                                                                 const WString& text,
                                                                 const WString& weakLearnerText,
                                                                 const WString& learnersText) {
  if (!isSupervised(engine.modelType)) throw InvalidEstimator();
  auto estimator = newSupervisedEstimator(engine.modelType, engine.algorithm);
  if (!estimator) return nullptr;
  estimator->setName(name);
  // The best-model search takes its parameters and its candidate learners in one combined
  // document. The early return also means that a weak learner is not applied to it.
  if (engine.algorithm == ModelAlgorithm::FIND_BEST_MODEL) {
    estimator->fromKelvoString(makeBestModelConfiguration(text, learnersText));
    return estimator;
  }
  estimator->fromKelvoString(text);
  // The weak learner arrives as a second text after the estimator's own parameters, wrapped in its
  // own member by makeWeakLearner.
  if (engine.getWeakLearner()) estimator->fromKelvoString(makeWeakLearner(engine, weakLearnerText));
  return estimator;
}

// Null means that the algorithm is not in the time-series table; a model of another type is an
// error and throws.
std::shared_ptr<TimeSeries::Estimatable> makeTimeSeriesEstimator(const ModelDescription& engine,
                                                                 const WString& name,
                                                                 const WString& text) {
  if (!isTimeSeries(engine.modelType)) throw InvalidEstimator();
  return configured(newTimeSeriesEstimator(engine.algorithm), name, text);
}

// A model type outside the transformation family throws, while an unlisted algorithm gives null,
// which the transform action later answers with UnsupportedTransformer.
std::shared_ptr<Unsupervised::Estimatable> makeTransformationEstimator(
    const ModelDescription& engine, const WString& name, const WString& text) {
  if (!isTransformation(engine.modelType)) throw UnsupportedEstimator();
  return configured(newTransformationEstimator(engine.modelType, engine.algorithm), name, text);
}

// Nests the texts under separate keywords, so settings of the search cannot collide with those of
// the learners. An empty text leaves its member out: with parameters but no learners the document
// has one member, and with neither it is an empty object.
WString makeBestModelConfiguration(const WString& text, const WString& learnersText) {
  web::json::value settings = orderedJsonObject();
  if (!text.empty()) settings[utf8Key(Keyword::PARAMETERS)] = parseJsonText(cutJsonText(text));
  if (!learnersText.empty())
    settings[utf8Key(Keyword::LEARNERS)] = parseJsonText(cutJsonText(learnersText));
  return WString(serializeDocument(settings));
}

// Builds a document with a single member, the weak learner, whose value holds the algorithm, model
// type, name and parameters.
WString makeWeakLearner(const ModelDescription& engine, const WString& weakLearnerText) {
  web::json::value learner = orderedJsonObject();
  const std::wstring& learnerName =
      engine.getWeakLearner() ? engine.getWeakLearner()->name : emptyText();
  // Pointers avoid copying the texts; they refer to the engine and to the local name, which both
  // outlive the loop. A text that is empty is left out, so a learner without a name has no name
  // member rather than a blank one.
  const std::pair<const char*, const std::wstring*> texts[] = {
      {"wlAlgorithm", &engine.weakLearnerAlgorithm},
      {"type", &engine.modelType},
      {"name", &learnerName}};
  for (const auto& [key, text] : texts)
    if (!text->empty()) learner[key] = jsonString(*text);
  // Unlike the texts above, the parameters member is written in every case, without a test for an
  // empty text.
  learner[utf8Key(Keyword::PARAMETERS)] = parseJsonText(cutJsonObjectText(weakLearnerText));
  web::json::value configuration = orderedJsonObject();
  configuration[utf8Key(Keyword::WEAK_LEARNER)] = learner;
  return WString(serializeDocument(configuration));
}

// An estimator is made only from parameters that its algorithm takes
// (EstimatorSettings.h).
void IEngine::createEstimators() {
  // The settings an estimator reads: its parameters and its entry's own keys.
  const auto settingsOf = [this](const auto& description) {
    // Joining and checking happen in one step, and the text that was checked is the very one
    // returned, so each branch below builds its estimator from settings that passed the check.
    const WString text(description->entrySettings.joinedWith(description->parametersText));
    checkEstimatorSettings(WString(modelType), WString(algorithm), text);
    return text;
  };
  // The model type selects a single branch, so at most one description receives an estimator per
  // call. A branch whose description is absent does nothing and raises no error here; the action
  // that needs the estimator has to deal with that.
  if (isSupervised(modelType)) {
    if (const auto& description = getSupervisedEstimator()) {
      const WString text = settingsOf(description);
      const auto& weakLearner = getWeakLearner();
      const WString weakLearnerText(
          weakLearner ? weakLearner->entrySettings.joinedWith(weakLearner->parametersText)
                      : std::wstring());
      // Overwrites an estimator left from an earlier call, and stores null when the algorithm has
      // no maker for this model type.
      description->estimator =
          makeSupervisedEstimator(*this, WString(description->name), text, weakLearnerText,
                                  WString(description->learnersText));
    }
  } else if (isTransformation(modelType)) {
    if (const auto& description = getUnsupervisedEstimator()) {
      description->estimator =
          makeTransformationEstimator(*this, WString(description->name), settingsOf(description));
    }
  } else if (isClustering(modelType)) {
    if (const auto& description = getClusteringEstimator()) {
      description->estimator =
          makeClusteringEstimator(WString(description->name), settingsOf(description));
    }
  } else if (isTimeSeries(modelType)) {
    if (const auto& description = getTimeSeriesEstimator()) {
      description->estimator =
          makeTimeSeriesEstimator(*this, WString(description->name), settingsOf(description));
    }
  } else if (!scoringModelLoaded) {
    // A model type outside the four families is acceptable only when a scoring model is loaded,
    // since scoring needs no estimator; otherwise the run has nothing to work with and ends here.
    throw NoEstimatorModel();
  }
}

}  // namespace Vexaro::Kelvo
