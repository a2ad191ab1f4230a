#pragma once
// The estimators and fitted models an action names: its "estimator"
// property (else its "transformer") names the estimator description of the
// model's family, its "model" property the action whose fitted model it
// uses, or the loaded scoring model. Each answers an empty pointer when the
// model type is not of the family or nothing of that name exists; names
// compare exactly.

#include "kelvomod/engine/ModelDescription.h"

#include <memory>
#include <string>

namespace Vexaro::Kelvo {

// The entry the action names: its "estimator", else its "transformer".
const std::wstring& namedEntryOf(const Action& action);
// Why the action finds no estimator of the model's family by that name, for
// its failure: it names none, or no entry of the model (the entries
// listed), or one that a later entry of its slot replaced (both named: a
// model keeps one entry of each family), or one of another family than the
// model's. Empty when it names the entry of the model's family.
std::string namedEntryProblem(const ModelDescription& engine, const Action& action);
// Whether the action names a transformer other than the one the model's
// transformation slot holds (naming none takes that one).
bool namesAnotherTransformer(const ModelDescription& engine, const Action& action);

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
