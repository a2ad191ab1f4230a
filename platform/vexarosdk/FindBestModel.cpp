#include "platform/vexarosdk/FindBestModel.h"

#include "platform/evaluator/Metrics.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/SupervisedLearners.h"

namespace Vexaro {
namespace {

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
  if (item.is_string())
    return {documentText(web::json::value::object({{"algorithm", item}}), "algorithm"), L"{}"};
  if (!item.is_object()) throwBadModelInput("A learner must be an algorithm word or an object.");
  const std::string parametersKey = toUtf8(Kelvo::Keyword::PARAMETERS);
  return {documentText(item, "algorithm"), item.has_field(parametersKey)
                                               ? serializedDocument(item.at(parametersKey))
                                               : WString(L"{}")};
}

}  // namespace

BestModelEstimator::BestModelEstimator(bool classifier)
    : classifier_(classifier), learners_(defaultLearners(classifier)) {}

std::shared_ptr<Supervised::Modelable> BestModelEstimator::internal_fit(
    const DataFrame& X, const DataFrameColumn& y) const {
  return validated_fit(X, y, DataFrame(), DataFrame());
}

std::shared_ptr<Supervised::Modelable> BestModelEstimator::validated_fit(
    const DataFrame& X, const DataFrameColumn& y, const DataFrame& validX,
    const DataFrame& validY) const {
  DataFrame Y;
  Y.append(y);
  const bool validated = !validX.empty() && validY.getNumCols() > 0;
  const DataFrame& scoreX = validated ? validX : X;
  const DataFrame& scoreY = validated ? validY : Y;
  std::shared_ptr<Supervised::Modelable> best;
  double bestScore = 0.0;
  for (const auto& [algorithm, parameters] : learners_) {
    std::unique_ptr<Supervised::Estimatable> learner =
        makeSupervisedLearner(algorithm, classifier_);
    learner->fromKelvoString(parameters);
    std::shared_ptr<Supervised::Modelable> model = learner->fit(X, DataFrame(), Y, DataFrame());
    const DataFrame predicted = model->predict(scoreX);
    const double score = classifier_ ? Metrics::accuracy(scoreY, predicted) : Metrics::R2(scoreY, predicted);
    if (!best || score > bestScore) {
      best = std::move(model);
      bestScore = score;
    }
  }
  best->setName(getName());
  return best;
}

WString BestModelEstimator::toKelvo() const {
  WString text = L"{\"" + Kelvo::Keyword::LEARNERS + L"\":[";
  for (std::size_t i = 0; i < learners_.size(); ++i) {
    text += (i ? L",{\"algorithm\":\"" : L"{\"algorithm\":\"") + learners_[i].first + L"\",\"" +
            Kelvo::Keyword::PARAMETERS + L"\":" + learners_[i].second + L"}";
  }
  return text + L"]}";
}

void BestModelEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  const std::string learnersKey = toUtf8(Kelvo::Keyword::LEARNERS);
  if (!settings.document().has_field(learnersKey)) return;
  const web::json::value& items = settings.document().at(learnersKey);
  if (!items.is_array()) throwBadModelInput("The learners must be a list.");
  Learners learners;
  for (const web::json::value& item : items.as_array()) {
    learners.push_back(learnerOfSettings(item));
    makeSupervisedLearner(learners.back().first, classifier_)
        ->fromKelvoString(learners.back().second);
  }
  learners_ = learners.empty() ? defaultLearners(classifier_) : std::move(learners);
}

}  // namespace Vexaro
