/*
 * Fits several kinds of learner to the same data, scores each under every metric of its kind and
 * lets the best one answer for the whole search. BestModelEstimator holds the learners as pairs of
 * algorithm word and JSON settings; its search builds, fits and scores each pair in turn and
 * passes the results to a BestModel. That model keeps all fitted learners with their scores, so
 * choosing another metric only picks a new winner and fits nothing again. A metric is a plain
 * number that indexes the names, the score lists and the performance columns alike, so these must
 * share one order. The classification and regression front ends add typed addLearner methods over
 * this common core.
 */
#include "platform/vexarosdk/FindBestModel.h"

#include "platform/evaluator/Metrics.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/EstimatorSettings.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/SuccessRule.h"
#include "platform/vexarosdk/SupervisedLearners.h"

#include <algorithm>
#include <limits>

namespace Vexaro {
namespace {

// The learners tried when the caller names none. The settings "{}" hold no keys, so each learner
// runs on its own defaults.
BestModelEstimator::Learners defaultLearners(bool classifier) {
  using Kelvo::ModelAlgorithm;
  if (classifier) {
    return {{ModelAlgorithm::DECISION_TREE, L"{}"},
            {ModelAlgorithm::NEAREST_NEIGHBORS, L"{}"},
            {ModelAlgorithm::RANDOM_TREES, L"{}"}};
  }
  return {{ModelAlgorithm::LINEAR_REGRESSION, L"{}"},
          {ModelAlgorithm::DECISION_TREE, L"{}"},
          {ModelAlgorithm::NEAREST_NEIGHBORS, L"{}"}};
}

std::pair<WString, WString> learnerOfSettings(const web::json::value& item) {
  // A bare word such as "x" is wrapped as {"algorithm": "x"}, so that the short and the long form
  // are read by the same call.
  if (item.is_string())
    return {documentText(web::json::value::object({{"algorithm", item}}), "algorithm"), L"{}"};
  if (!item.is_object()) throwBadModelInput("A learner must be an algorithm word or an object.");
  const std::string parametersKey = toUtf8(Kelvo::Keyword::PARAMETERS);
  // The parameters are kept as JSON text, the same form in which addLearnerCopy stores them, and
  // become "{}" when the item has none.
  return {documentText(item, "algorithm"), item.has_field(parametersKey)
                                               ? serializedDocument(item.at(parametersKey))
                                               : WString(L"{}")};
}

// These two counts must equal the lengths of the name lists in metricName and of the score lists
// from metricScores; modelPerformance indexes up to them without a further check.
constexpr std::size_t kClassificationMetrics = 6;
constexpr std::size_t kRegressionMetrics = 5;

struct LearnerWord {
  LearnerType type;
  const WString* algorithm;
  const wchar_t* name;
};

// One table serves both directions: learnerTypeOf goes from algorithm word to type, and
// learnerTypeName from type to display name. A new kind of learner needs a row here, or both
// lookups throw for it.
const std::vector<LearnerWord>& learnerWords() {
  using Kelvo::ModelAlgorithm;
  static const std::vector<LearnerWord> words = {
      {LearnerType::DecisionTree, &ModelAlgorithm::DECISION_TREE, L"Decision tree"},
      {LearnerType::KNearestNeighbors, &ModelAlgorithm::NEAREST_NEIGHBORS, L"K-nearest neighbors"},
      {LearnerType::LinearModel, &ModelAlgorithm::LINEAR_REGRESSION, L"Linear regression"},
      {LearnerType::LogisticModel, &ModelAlgorithm::LOGISTIC_REGRESSION, L"Logistic regression"},
      {LearnerType::DiscriminantAnalysis, &ModelAlgorithm::DISCRIMINANT_ANALYSIS,
       L"Discriminant analysis"},
      {LearnerType::NeuralNetwork, &ModelAlgorithm::NEURAL_NETWORK, L"Neural network"},
      {LearnerType::Bagging, &ModelAlgorithm::BAGGING, L"Bagging"},
      {LearnerType::Boosting, &ModelAlgorithm::BOOSTING, L"Boosting"},
      {LearnerType::RandomTrees, &ModelAlgorithm::RANDOM_TREES, L"Random trees"},
      {LearnerType::NaiveBayes, &ModelAlgorithm::NAIVE_BAYES, L"Naive Bayes"},
  };
  return words;
}

LearnerType learnerTypeOf(const WString& algorithm) {
  for (const LearnerWord& word : learnerWords()) {
    if (*word.algorithm == algorithm) return word.type;
  }
  throwUnsupportedAlgorithm(algorithm);
}

const wchar_t* metricName(bool classifier, int metric) {
  static const wchar_t* const classification[] = {
      L"Accuracy", L"Misclassification rate", L"Specificity", L"Sensitivity", L"Precision", L"F1"};
  static const wchar_t* const regression[] = {L"R2", L"RMSE", L"MAD", L"SSE", L"MSE"};
  // The two kinds have lists of different length, so the same number may be valid for one only: 5
  // is "F1" for a classifier but throws for a regression, whose last metric is 4.
  const std::size_t count = classifier ? kClassificationMetrics : kRegressionMetrics;
  if (metric < 0 || static_cast<std::size_t>(metric) >= count) {
    throwBadModelInput("The scoring metric " + std::to_string(metric) + " is unknown.");
  }
  return classifier ? classification[metric] : regression[metric];
}

// The classification metrics from specificity on score the success class.
bool scoresSuccessClass(bool classifier, int metric) {
  // Relies on the metrics that need no success class coming before specificity in the enumeration.
  return classifier && metric >= static_cast<int>(ClassificationMetricType::Specificity);
}

// The words of "bestLearnerMetric" for a search of the kind.
bool isMetricWordOf(bool classifier, const WString& word) {
  static const wchar_t* const classification[] = {L"accuracy", L"specificity", L"sensitivity",
                                                  L"precision", L"f1"};
  for (const wchar_t* known : classification) {
    // A word from the list fits only a classifier, and any other word counts as a regression
    // metric: "f1" gives true for a classifier and false for a regression, "rmse" the reverse.
    if (word == known) return classifier;
  }
  return !classifier;
}

// The scoring metric that "bestLearnerMetric" names for a search of the
// kind (its word in the model language, or the library's number), else
// metric.
int learnerMetric(const KelvoSettings& settings, bool classifier, int metric) {
  // The number alone cannot show a wrong kind, because the numbering restarts for each: 1 is the
  // misclassification rate for a classifier and the RMSE for a regression. The word is therefore
  // read a second time as text and checked against the kind of search.
  settings.readWord(L"bestLearnerMetric", metric);
  WString word;
  const web::json::value& parameters = settings.parameters();
  if (parameters.has_field("bestLearnerMetric") && parameters.at("bestLearnerMetric").is_string())
    settings.read(L"bestLearnerMetric", word);
  if (!word.empty() && !isMetricWordOf(classifier, word)) {
    const char* kind = classifier ? "classification" : "regression";
    throwBadModelInput("The metric " + quoted(word) + " does not score a " + kind + "; a " + kind +
                       " search takes " +
                       (classifier ? "'accuracy', 'specificity', 'sensitivity', 'precision', 'f1'."
                                   : "'sse', 'mse', 'rmse', 'mad', 'r2'."));
  }
  // Called for its range check, which also covers a metric given as a number, where there is no
  // word to test.
  metricName(classifier, metric);
  return metric;
}

// The model's scores on X and Y under every metric of its kind.
std::vector<double> metricScores(bool classifier, const Supervised::Modelable& model,
                                 const DataFrame& X, const DataFrame& Y,
                                 const WString& successClass) {
  // One prediction serves all the metrics. It is the learner's own predict, so the success
  // probability that BestModel::predict applies plays no part in the scores.
  const DataFrame predicted = model.predict(X);
  if (classifier) {
    const double accuracy = Metrics::accuracy(Y, predicted);
    if (successClass.empty()) {
      const double none = std::numeric_limits<double>::quiet_NaN();
      // Without a success class the last four metrics are undefined, yet they keep their places as
      // NaN so that each score stays at the index of its metric. An accuracy of 0.9 gives {0.9,
      // 0.1, NaN, NaN, NaN, NaN}.
      return {accuracy, 1.0 - accuracy, none, none, none, none};
    }
    return {accuracy,
            1.0 - accuracy,
            Metrics::specificity(Y, predicted, successClass),
            Metrics::sensitivity(Y, predicted, successClass),
            Metrics::precision(Y, predicted, successClass),
            Metrics::f1(Y, predicted, successClass)};
  }
  // The order matches the regression names in metricName: R2, RMSE, MAD, SSE, MSE.
  return {Metrics::R2(Y, predicted), Metrics::RMSE(Y, predicted), Metrics::MAD(Y, predicted),
          Metrics::SSE(Y, predicted), Metrics::MSE(Y, predicted)};
}

}  // namespace

WString learnerTypeName(LearnerType type) {
  for (const LearnerWord& word : learnerWords()) {
    if (word.type == type) return word.name;
  }
  throwBadModelInput("The learner type " + std::to_string(static_cast<int>(type)) + " is unknown.");
}

BestModel::BestModel(StringVector colNames, WString targetName, bool classifier,
                     std::vector<ScoredLearner> learners, WString successClass,
                     double successProbability, int metric)
    : colNames_(std::move(colNames)),
      targetName_(std::move(targetName)),
      classifier_(classifier),
      learners_(std::move(learners)),
      successClass_(std::move(successClass)),
      successProbability_(successProbability) {
  // Validation comes first because setMetric chooses a best learner, which needs at least one to
  // choose from.
  validate();
  setMetric(metric);
}

void BestModel::validate() const {
  if (learners_.empty()) throwBadModelInput("The search holds no fitted learner.");
  for (const ScoredLearner& learner : learners_) {
    if (!learner.model) throwBadModelInput("The search holds a learner without its model.");
  }
}

// Takes the scores as an argument so that it can judge both those stored by the search and fresh
// ones from findBestLearner. It returns a position in learners_, so the rows must be in that
// order.
std::size_t BestModel::bestUnder(const std::vector<std::vector<double>>& scores) const {
  // Among the classification metrics only the misclassification rate is an error; among the
  // regression metrics only R2 is not.
  const bool lowerIsBetter =
      classifier_ ? metric_ == static_cast<int>(ClassificationMetricType::MisclassificationRate)
                  : metric_ != static_cast<int>(RegressionMetricType::R2);
  std::size_t best = 0;
  for (std::size_t i = 1; i < scores.size(); ++i) {
    const double score = scores[i][static_cast<std::size_t>(metric_)];
    const double bestScore = scores[best][static_cast<std::size_t>(metric_)];
    // The comparison is strict, so the earliest learner wins a tie: RMSE values of 2.0, 1.5 and
    // 1.5 select index 1.
    if (lowerIsBetter ? score < bestScore : score > bestScore) best = i;
  }
  return best;
}

void BestModel::setMetric(int metric) {
  // Both checks come before the assignment, so a refused metric leaves the former metric and its
  // winner in place.
  metricName(classifier_, metric);
  if (scoresSuccessClass(classifier_, metric) && successClass_.empty()) {
    throwBadModelInput("The scoring metric " + quoted(metricName(classifier_, metric)) +
                       " scores the success class: the search needs a successClass.");
  }
  // Must be set before bestUnder runs, since that reads the metric from the member.
  metric_ = metric;
  std::vector<std::vector<double>> scores;
  for (const ScoredLearner& learner : learners_) scores.push_back(learner.scores);
  best_ = bestUnder(scores);
}

void BestModel::setSuccessShare(double probability) {
  successProbability_ = checkedSuccessProbability(probability);
}

// When a search holds several learners of one type, the first one fitted is returned.
const ScoredLearner& BestModel::member(LearnerType type) const {
  for (const ScoredLearner& learner : learners_) {
    if (learner.type == type) return learner;
  }
  throwBadModelInput("The search fitted no learner of type " +
                     std::to_string(static_cast<int>(type)) + ".");
}

DataFrame BestModel::predict(const DataFrame& features) const {
  // The success rule needs a success class, so regressions and classifiers without one use the
  // winner's own prediction.
  if (!classifier_ || successClass_.empty()) return best().predict(features);
  const DataFrame posterior = best().posteriorProbabilities(features);
  // The posterior table has a column per class the winner knows; if the success class is not among
  // them, there is no probability to compare with the threshold, and the plain prediction is used.
  if (!posterior.isColumn(successClass_)) return best().predict(features);
  return predictionsBySuccessRule(posterior, posterior.getColNames(), successClass_,
                                  successProbability_);
}

// Asks the named learner directly, without the success rule that the other overload applies to the
// winner.
DataFrame BestModel::predict(LearnerType type, const DataFrame& features) const {
  return member(type).model->predict(features);
}

DataFrame BestModel::posteriorProbability(LearnerType type, const DataFrame& features) const {
  return member(type).model->posteriorProbabilities(features);
}

DataFrameVector BestModel::toDataFrameVector() const {
  DataFrameVector tables;
  // Adds one table per learner in fitting order, the winner being just one of them.
  for (const ScoredLearner& learner : learners_) tables.push_back(learner.model->coefficients());
  return tables;
}

WString BestModel::getBestLearnerName() const { return learnerTypeName(getBestLearnerType()); }

// Reports the scores stored by the search under the current metric, so the lines change when
// setMetric is called.
StringVector BestModel::messages() const {
  StringVector lines;
  for (const ScoredLearner& learner : learners_) {
    lines.push_back(learnerTypeName(learner.type) + L": " + metricName(classifier_, metric_) +
                    L" " + kelvoNumberText(learner.scores[static_cast<std::size_t>(metric_)]));
  }
  return lines;
}

DataFrame BestModel::modelPerformance(const DataFrame& X, const DataFrame& Y) const {
  const std::size_t count = classifier_ ? kClassificationMetrics : kRegressionMetrics;
  StringVector names;
  std::vector<std::vector<double>> columns(count);
  for (const ScoredLearner& learner : learners_) {
    names.push_back(learnerTypeName(learner.type));
    const std::vector<double> scores =
        metricScores(classifier_, *learner.model, X, Y, successClass_);
    // Each learner's scores form a row, while a data frame is built from columns; this spreads the
    // row so that columns[m] gathers metric m over all learners, in the order of names.
    for (std::size_t m = 0; m < count; ++m) columns[m].push_back(scores[m]);
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"learner", names));
  for (std::size_t m = 0; m < count; ++m) {
    frame.append(DataFrameColumn(metricName(classifier_, static_cast<int>(m)), Vector(columns[m])));
  }
  return frame;
}

// Scores every learner anew on the given data under the current metric. The winner it names may
// differ from the stored one, which stays as it is, so later predictions are unaffected.
WString BestModel::findBestLearner(const DataFrame& X, const DataFrame& Y, bool listAll) const {
  std::vector<std::vector<double>> scores;
  for (const ScoredLearner& learner : learners_)
    scores.push_back(metricScores(classifier_, *learner.model, X, Y, successClass_));
  WString text = learnerTypeName(learners_[bestUnder(scores)].type);
  if (!listAll) return text;
  for (std::size_t i = 0; i < learners_.size(); ++i) {
    text += L"\n" + learnerTypeName(learners_[i].type) + L": " + metricName(classifier_, metric_) +
            L" " + kelvoNumberText(scores[i][static_cast<std::size_t>(metric_)]);
  }
  return text;
}

// The exported document is that of the winning learner alone, so it can change with the metric.
WString BestModel::modelJSON() const { return best().toJSON(); }

WString BestModel::modelPMML() const { return best().toPMML(); }

namespace Classification::FindBestModel {

WString Model::getScoringMetricString(ClassificationMetricType type) {
  return metricName(true, static_cast<int>(type));
}

// Estimator and Learner are left unqualified, so each use resolves them in the namespace around
// it. That lets one definition serve both the classification and the regression section, and it is
// undefined after the second.
#define VEXARO_ADD_LEARNER(Learner, Algorithm)                          \
  Estimator& Estimator::addLearner(const Learner::Estimator& learner) { \
    addLearnerCopy(Kelvo::ModelAlgorithm::Algorithm, learner);          \
    return *this;                                                       \
  }

// Logistic regression and discriminant analysis appear only in this list, and linear regression
// only in the one for regression, as those methods predict classes or numbers respectively.
VEXARO_ADD_LEARNER(DecisionTree, DECISION_TREE)
VEXARO_ADD_LEARNER(KNearestNeighbors, NEAREST_NEIGHBORS)
VEXARO_ADD_LEARNER(LogisticModel, LOGISTIC_REGRESSION)
VEXARO_ADD_LEARNER(DiscriminantAnalysis, DISCRIMINANT_ANALYSIS)
VEXARO_ADD_LEARNER(NeuralNetwork, NEURAL_NETWORK)
VEXARO_ADD_LEARNER(Bagging, BAGGING)
VEXARO_ADD_LEARNER(Boosting, BOOSTING)
VEXARO_ADD_LEARNER(RandomTrees, RANDOM_TREES)

}  // namespace Classification::FindBestModel

namespace Regression::FindBestModel {

WString Model::getScoringMetricString(RegressionMetricType type) {
  return metricName(false, static_cast<int>(type));
}

VEXARO_ADD_LEARNER(DecisionTree, DECISION_TREE)
VEXARO_ADD_LEARNER(KNearestNeighbors, NEAREST_NEIGHBORS)
VEXARO_ADD_LEARNER(LinearModel, LINEAR_REGRESSION)
VEXARO_ADD_LEARNER(NeuralNetwork, NEURAL_NETWORK)
VEXARO_ADD_LEARNER(Bagging, BAGGING)
VEXARO_ADD_LEARNER(Boosting, BOOSTING)
VEXARO_ADD_LEARNER(RandomTrees, RANDOM_TREES)

#undef VEXARO_ADD_LEARNER

}  // namespace Regression::FindBestModel

BestModelEstimator::BestModelEstimator(bool classifier)
    : classifier_(classifier), learners_(defaultLearners(classifier)) {}

// Stores the learner's settings as text, so later changes to the caller's object do not reach the
// search. The first learner added removes the defaults and later ones append: adding a logistic
// regression to a new classifier search leaves that one learner, not four.
void BestModelEstimator::addLearnerCopy(const WString& algorithm,
                                        const Supervised::Estimatable& learner) {
  if (!added_) learners_.clear();
  added_ = true;
  learners_.emplace_back(algorithm, learner.toKelvo());
}

void BestModelEstimator::setSuccessShare(double probability) {
  successProbability_ = checkedSuccessProbability(probability);
}

std::shared_ptr<Supervised::Modelable> BestModelEstimator::internal_fit(
    const DataFrame& X, const DataFrameColumn& y) const {
  // Empty validation frames make the search score on the training data.
  return validated_fit(X, y, DataFrame(), DataFrame());
}

BestModel BestModelEstimator::search(const DataFrame& X, const DataFrameColumn& y,
                                     const DataFrame& validX, const DataFrame& validY) const {
  // The learners and the metrics take the target as a data frame, so the column is wrapped in one.
  DataFrame Y;
  Y.append(y);
  // Both validation parts must be present; with only one of them the search scores on the training
  // data, since features without their targets cannot be scored.
  const bool validated = !validX.empty() && validY.getNumCols() > 0;
  const DataFrame& scoreX = validated ? validX : X;
  const DataFrame& scoreY = validated ? validY : Y;
  std::vector<ScoredLearner> fitted;
  for (const auto& [algorithm, parameters] : learners_) {
    // Checked before each learner, so a stop request is noticed between two fits even if a learner
    // never looks for it.
    stopFitIfRequested();
    std::unique_ptr<Supervised::Estimatable> learner =
        makeSupervisedLearner(algorithm, classifier_);
    // A new learner is built from the stored text on every round, so repeated searches share no
    // fitted state and the estimator itself stays unchanged.
    learner->fromKelvoString(parameters);
    std::shared_ptr<Supervised::Modelable> model = learner->fit(X, DataFrame(), Y, DataFrame());
    // The scores are computed before the model is moved into the list, and under all metrics at
    // once, which is what allows a later change of metric without the data.
    std::vector<double> scores = metricScores(classifier_, *model, scoreX, scoreY, successClass_);
    fitted.push_back({learnerTypeOf(algorithm), std::move(model), std::move(scores)});
  }
  // The constructor picks the winner under the estimator's metric.
  BestModel found(X.getColNames(), y.getName(), classifier_, std::move(fitted), successClass_,
                  successProbability_, metric_);
  found.setName(getName());
  return found;
}

std::shared_ptr<Supervised::Modelable> BestModelEstimator::validated_fit(
    const DataFrame& X, const DataFrameColumn& y, const DataFrame& validX,
    const DataFrame& validY) const {
  return std::make_shared<BestModel>(search(X, y, validX, validY));
}

WString BestModelEstimator::toKelvo() const {
  WString text = L"{\"" + Kelvo::Keyword::LEARNERS + L"\":[";
  for (std::size_t i = 0; i < learners_.size(); ++i) {
    // The parameters are inserted unquoted, so learners_ must hold complete JSON objects as text.
    // The comma is written before each item but the first.
    text += (i ? L",{\"algorithm\":\"" : L"{\"algorithm\":\"") + learners_[i].first + L"\",\"" +
            Kelvo::Keyword::PARAMETERS + L"\":" + learners_[i].second + L"}";
  }
  text += L"],\"bestLearnerMetric\":" + kelvoNumberText(metric_);
  if (classifier_) {
    text += L",\"successClass\":" +
            serializedDocument(web::json::value::string(toUtf8(successClass_))) +
            L",\"successProbability\":" + kelvoNumberText(successProbability_);
  }
  return text + L"}";
}

void BestModelEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // The probability and the metric are read into locals and checked before either member is
  // changed.
  double probability = successProbability_;
  settings.read(L"successProbability", probability);
  checkedSuccessProbability(probability);
  const int metric = learnerMetric(settings, classifier_, metric_);
  settings.read(L"successClass", successClass_);
  metric_ = metric;
  successProbability_ = probability;
  const std::string learnersKey = toUtf8(Kelvo::Keyword::LEARNERS);
  // A text without a learner list changes the other settings only and keeps the present learners.
  if (!settings.document().has_field(learnersKey)) return;
  const web::json::value& items = settings.document().at(learnersKey);
  if (!items.is_array()) throwBadModelInput("The learners must be a list.");
  // The list is built aside and replaces the present learners only after every item has passed its
  // checks.
  Learners learners;
  for (const web::json::value& item : items.as_array()) {
    learners.push_back(learnerOfSettings(item));
    // Called for its check alone: an algorithm outside the table throws.
    learnerTypeOf(learners.back().first);
    // A learner takes the settings of its algorithm, as an estimator does.
    Kelvo::checkEstimatorSettings(classifier_ ? Kelvo::ModelType::CLASSIFICATION
                                              : Kelvo::ModelType::REGRESSION,
                                  learners.back().first, learners.back().second);
    // Builds a learner only to let it read its parameters and then drops it, so that settings it
    // rejects throw now and not in the middle of a search.
    makeSupervisedLearner(learners.back().first, classifier_)
        ->fromKelvoString(learners.back().second);
  }
  // An empty list brings the defaults back and leaves added_ false, so the next addLearner
  // replaces them; after a list with items it appends. The flag is set first because the next line
  // moves the list away.
  added_ = !learners.empty();
  learners_ = learners.empty() ? defaultLearners(classifier_) : std::move(learners);
}

}  // namespace Vexaro
