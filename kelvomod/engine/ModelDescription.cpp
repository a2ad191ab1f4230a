/*
 * Holds the model of the current run as named tables, one slot for each estimator kind and an
 * action order kept beside the action table. startRun clears the state, the setters then fill it,
 * and the getters hand out shared handles that are empty when a name is absent. Fit actions are
 * moved to the front of the order as they arrive, so the order can differ from the table's
 * insertion order. The model-type tests and makeClusteringEstimator work from the type and
 * algorithm words alone.
 */
#include "kelvomod/engine/ModelDescription.h"

#include "kelvomod/engine/EngineWords.h"
#include "platform/vexarosdk/Clustering/Hierarchical.h"
#include "platform/vexarosdk/Clustering/KMeans.h"
#include "platform/vexarosdk/KelvoWords.h"

#include <algorithm>

namespace Vexaro::Kelvo {
namespace {

// Copies the handle out of the table, so the caller keeps its object alive even if a later put
// replaces the entry.
template <class Value>
std::shared_ptr<Value> foundOrEmpty(const NamedTable<std::shared_ptr<Value>>& table,
                                    const std::wstring& name) {
  const std::shared_ptr<Value>* found = table.find(name);
  return found ? *found : nullptr;
}

// A slot holds one object at most, so a look-up by name is a single exact comparison. The slot is
// tested first because an empty one has no name to read.
template <class Slot>
std::shared_ptr<Slot> slotNamed(const std::shared_ptr<Slot>& slot, const std::wstring& name) {
  return slot && slot->name == name ? slot : nullptr;
}

template <class Estimator>
std::shared_ptr<Unsupervised::Clustering::Estimatable> configuredClustering(
    const WString& name, const WString& kelvoText) {
  auto estimator = std::make_shared<Estimator>();
  estimator->setName(name);
  estimator->fromKelvoString(kelvoText);
  return estimator;
}

// The property is lower-cased before the comparison, so the model may write the word in any letter
// case.
bool isFitAction(const Action& action) {
  return action.stringProperty(Word::ACTION, true) == Word::FIT;
}

}  // namespace

bool isClassification(const std::wstring& modelType) {
  return modelType == ModelType::CLASSIFICATION;
}
bool isRegression(const std::wstring& modelType) { return modelType == ModelType::REGRESSION; }
bool isSupervised(const std::wstring& modelType) {
  return isClassification(modelType) || isRegression(modelType);
}
bool isClustering(const std::wstring& modelType) { return modelType == ModelType::CLUSTERING; }
bool isTimeSeries(const std::wstring& modelType) { return modelType == ModelType::TIME_SERIES; }
// Five type words share this answer; a further type of this group has to be added here, or it
// matches none of the tests.
bool isTransformation(const std::wstring& modelType) {
  return modelType == ModelType::TRANSFORMATION || modelType == ModelType::FEATURE_SELECTION ||
         modelType == ModelType::TEXT_MINING || modelType == ModelType::BIG_DATA ||
         modelType == ModelType::AFFINITY;
}

// The settings are moved aside, everything is replaced by a fresh object, and the settings are
// moved back. A new field is therefore reset through its initializer without a line here; one that
// must survive between runs belongs in ModelerSettings.
void ModelDescription::startRun() {
  ModelerSettings kept = std::move(settings);
  *this = ModelDescription();
  settings = std::move(kept);
}

void ModelDescription::setDataSource(const std::wstring& name, std::shared_ptr<DataSource> source) {
  dataSources_.put(name, std::move(source));
}

// The first dataset under a name wins and a later one is dropped without a report, unlike
// setDataSource, where the last one wins.
void ModelDescription::addDataset(const std::wstring& name, std::shared_ptr<Dataset> dataset) {
  datasets_.insert(name, std::move(dataset));
}

// With the order a, b, adding fit action F gives F, a, b; adding e with afterFit then gives F, e,
// a, b, and a further g with afterFit gives F, g, e, a, b. The latest afterFit action thus runs
// closest behind the fit. The action must not be null.
void ModelDescription::addAction(const std::wstring& name, std::shared_ptr<Action> action,
                                 bool afterFit) {
  // Read before the move below, which leaves the handle empty.
  const bool fit = isFitAction(*action);
  actions_.put(name, std::move(action));
  if (fit) {
    actionOrder_.insert(actionOrder_.begin(), name);
    return;
  }
  if (afterFit) {
    // The table is searched, not the order: after fits F and then G the order starts G, F, but F
    // is the first in the table, so the new name goes behind F.
    const auto firstFit = std::find_if(actions_.begin(), actions_.end(), [](const auto& entry) {
      return isFitAction(*entry.second);
    });
    if (firstFit != actions_.end()) {
      const auto position = std::find(actionOrder_.begin(), actionOrder_.end(), firstFit->first);
      if (position != actionOrder_.end()) {
        actionOrder_.insert(position + 1, name);
        return;
      }
    }
  }
  // Also reached with afterFit set when the table has no fit action yet.
  actionOrder_.push_back(name);
}

void ModelDescription::setParent(const std::wstring& name, std::shared_ptr<Parent> parent) {
  parents_.put(name, std::move(parent));
}

std::shared_ptr<DataSource> ModelDescription::getDataSource(const std::wstring& name) const {
  return foundOrEmpty(dataSources_, name);
}
std::shared_ptr<Dataset> ModelDescription::getDataset(const std::wstring& name) const {
  return foundOrEmpty(datasets_, name);
}
std::shared_ptr<Action> ModelDescription::getAction(const std::wstring& name) const {
  return foundOrEmpty(actions_, name);
}
std::shared_ptr<Parent> ModelDescription::getParent(const std::wstring& name) const {
  return foundOrEmpty(parents_, name);
}

std::shared_ptr<SupervisedEstimator> ModelDescription::getSupervisedEstimator(
    const std::wstring& name) const {
  return slotNamed(supervised_, name);
}
std::shared_ptr<UnsupervisedEstimator> ModelDescription::getUnsupervisedEstimator(
    const std::wstring& name) const {
  return slotNamed(unsupervised_, name);
}
std::shared_ptr<ClusteringEstimator> ModelDescription::getClusteringEstimator(
    const std::wstring& name) const {
  return slotNamed(clustering_, name);
}
std::shared_ptr<TimeSeriesEstimator> ModelDescription::getTimeSeriesEstimator(
    const std::wstring& name) const {
  return slotNamed(timeSeries_, name);
}
std::shared_ptr<Model> ModelDescription::getScoringModel(const std::wstring& name) const {
  return slotNamed(scoringModel_, name);
}

std::wstring ModelDescription::getModelConnection(const std::shared_ptr<Model>& model) const {
  if (!model) return {};
  const std::shared_ptr<DataSource> source = getDataSource(model->stringProperty(Word::BINDING));
  return source ? source->stringProperty(Word::CONNECTION) : std::wstring();
}

// Depends on the algorithm word being set beforehand. Each call makes a new estimator and leaves
// the clustering slot untouched; storing it is up to the caller.
std::shared_ptr<Unsupervised::Clustering::Estimatable> ModelDescription::makeClusteringEstimator(
    const WString& name, const WString& kelvoText) const {
  if (algorithm == ModelAlgorithm::KMEANS)
    return configuredClustering<Clustering::KMeans::Estimator>(name, kelvoText);
  if (algorithm == ModelAlgorithm::HIERARCHICAL) {
    return configuredClustering<Clustering::Hierarchical::Estimator>(name, kelvoText);
  }
  return nullptr;
}

}  // namespace Vexaro::Kelvo
