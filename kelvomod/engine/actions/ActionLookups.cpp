#include "kelvomod/engine/actions/ActionLookups.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "platform/vexarosdk/KelvoWords.h"

namespace Vexaro::Kelvo {
namespace {

const std::wstring& estimatorNameOf(const Action& action) {
  return action.stringProperty(Keyword::ESTIMATOR);
}

// The action named by the action's "model" property.
std::shared_ptr<Action> modelActionOf(const ModelDescription& engine, const Action& action) {
  return engine.getAction(action.stringProperty(Keyword::MODEL));
}

template <class Description>
auto estimatorOf(const std::shared_ptr<Description>& description)
    -> decltype(description->estimator) {
  return description ? description->estimator : nullptr;
}

}  // namespace

std::shared_ptr<Supervised::Estimatable> findSupervisedEstimator(const ModelDescription& engine,
                                                                 const Action& action) {
  if (!isSupervised(engine.modelType)) return nullptr;
  return estimatorOf(engine.getSupervisedEstimator(estimatorNameOf(action)));
}

std::shared_ptr<Unsupervised::Estimatable> findTransformerEstimator(const ModelDescription& engine,
                                                                    const Action& action) {
  if (!isTransformation(engine.modelType)) return nullptr;
  return estimatorOf(engine.getUnsupervisedEstimator(estimatorNameOf(action)));
}

std::shared_ptr<Unsupervised::Clustering::Estimatable> findClusteringEstimator(
    const ModelDescription& engine, const Action& action) {
  if (!isClustering(engine.modelType)) return nullptr;
  return estimatorOf(engine.getClusteringEstimator(estimatorNameOf(action)));
}

std::shared_ptr<TimeSeries::Estimatable> findTimeSeriesEstimator(const ModelDescription& engine,
                                                                 const Action& action) {
  if (!isTimeSeries(engine.modelType)) return nullptr;
  return estimatorOf(engine.getTimeSeriesEstimator(estimatorNameOf(action)));
}

std::shared_ptr<Supervised::Modelable> findFittedSupervisedModel(const ModelDescription& engine,
                                                                 const Action& action) {
  if (!isSupervised(engine.modelType)) return nullptr;
  const auto fitted = modelActionOf(engine, action);
  return fitted ? fitted->supervisedModel : nullptr;
}

std::shared_ptr<Unsupervised::Clustering::Clusterable> findFittedClusterModel(
    const ModelDescription& engine, const Action& action) {
  if (!isClustering(engine.modelType)) return nullptr;
  const auto fitted = modelActionOf(engine, action);
  return fitted ? fitted->clusterModel : nullptr;
}

std::shared_ptr<TimeSeries::Forecastable> findFittedForecaster(const ModelDescription& engine,
                                                               const Action& action) {
  if (!isTimeSeries(engine.modelType)) return nullptr;
  const auto fitted = modelActionOf(engine, action);
  return fitted ? fitted->forecaster : nullptr;
}

std::shared_ptr<Transformable> findFittedTransformer(const ModelDescription& engine,
                                                     const Action& action) {
  if (!isTransformation(engine.modelType) && !isTimeSeries(engine.modelType)) return nullptr;
  const auto fitted = modelActionOf(engine, action);
  return fitted ? fitted->transformer : nullptr;
}

std::shared_ptr<Model> findScoringModel(const ModelDescription& engine, const Action& action) {
  if (!engine.scoringModelLoaded) return nullptr;
  return engine.getScoringModel(action.stringProperty(Keyword::MODEL));
}

std::string fittedModelChoices(const ModelDescription& engine, const Action& action) {
  std::string fitted;
  for (const std::wstring& name : engine.getActionOrder()) {
    const std::shared_ptr<Action> other = engine.getAction(name);
    if (other && (other->supervisedModel || other->clusterModel || other->forecaster ||
                  other->transformer))
      fitted += (fitted.empty() ? "'" : ", '") + kelvo::toUtf8(name) + "'";
  }
  if (const std::shared_ptr<Model>& model = engine.getScoringModel())
    fitted += (fitted.empty() ? "'" : ", '") + kelvo::toUtf8(model->name) + "' (fittedModel)";
  return "No fitted model '" + kelvo::toUtf8(action.stringProperty(Keyword::MODEL)) + "' for action '" +
         kelvo::toUtf8(action.name) + "'; " +
         (fitted.empty() ? std::string("no model has been fitted before it.")
                         : "the fitted models are " + fitted + ".");
}

}  // namespace Vexaro::Kelvo
