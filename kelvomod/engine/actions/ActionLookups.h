#pragma once
// The estimators and fitted models an action names: its "estimator"
// property names the estimator description of the model's family, its
// "model" property the action whose fitted model it uses, or the loaded
// scoring model. Each answers an empty pointer when the model type is not
// of the family or nothing of that name exists; names compare exactly.

#include "kelvomod/engine/ModelDescription.h"

#include <memory>
#include <string>

namespace Vexaro::Kelvo {

std::shared_ptr<Supervised::Estimatable> findSupervisedEstimator(const ModelDescription& engine,
                                                                 const Action& action);
std::shared_ptr<Unsupervised::Estimatable> findTransformerEstimator(const ModelDescription& engine,
                                                                    const Action& action);
std::shared_ptr<Unsupervised::Clustering::Estimatable> findClusteringEstimator(
    const ModelDescription& engine, const Action& action);
std::shared_ptr<TimeSeries::Estimatable> findTimeSeriesEstimator(const ModelDescription& engine,
                                                                 const Action& action);

std::shared_ptr<Supervised::Modelable> findFittedSupervisedModel(const ModelDescription& engine,
                                                                 const Action& action);
std::shared_ptr<Unsupervised::Clustering::Clusterable> findFittedClusterModel(
    const ModelDescription& engine, const Action& action);
std::shared_ptr<TimeSeries::Forecastable> findFittedForecaster(const ModelDescription& engine,
                                                               const Action& action);
std::shared_ptr<Transformable> findFittedTransformer(const ModelDescription& engine,
                                                     const Action& action);
// Only while a scoring model is loaded.
std::shared_ptr<Model> findScoringModel(const ModelDescription& engine, const Action& action);

// Why the action finds no model to predict with: the name it gives and the
// models fitted so far (the actions that fitted one, the loaded fittedModel).
std::string fittedModelChoices(const ModelDescription& engine, const Action& action);

}  // namespace Vexaro::Kelvo
