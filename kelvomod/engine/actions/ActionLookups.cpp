/*
 * Resolves the names an action carries into estimators and fitted models, and words the failure
 * messages for names that lead nowhere. The family lookups first check the model's type and then
 * take one of two routes: the entry name to an estimator description, or the "model" property to
 * the action that holds the fitted object. The loaded scoring model is reached through that same
 * property, but without going through an action. Everything here only reads the engine, and a null
 * pointer stands for not found.
 */
#include "kelvomod/engine/actions/ActionLookups.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"

namespace Vexaro::Kelvo {
namespace {

// The action named by the action's "model" property.
std::shared_ptr<Action> modelActionOf(const ModelDescription& engine, const Action& action) {
  return engine.getAction(action.stringProperty(Keyword::MODEL));
}

// One template serves all four families, since the return type is taken from the description's own
// estimator member. A missing description and a description without an estimator both give null.
template <class Description>
auto estimatorOf(const std::shared_ptr<Description>& description)
    -> decltype(description->estimator) {
  return description ? description->estimator : nullptr;
}

// The model's entries, for a message: "estimator 'a', transformer 'b'".
std::string describedEntries(const EstimatorEntries& entries) {
  std::string described;
  for (const EstimatorEntry& entry : entries.entries())
    described += (described.empty() ? "" : ", ") + describedEntry(entry);
  return described;
}

// The name of the description in the slot of the model's family; empty
// when the slot is empty or the model is of no family.
std::wstring familyEntryName(const ModelDescription& engine) {
  // A generic lambda, because the four slots hold descriptions of different types.
  const auto nameOf = [](const auto& description) {
    return description ? description->name : std::wstring();
  };
  if (isSupervised(engine.modelType)) return nameOf(engine.getSupervisedEstimator());
  if (isTransformation(engine.modelType)) return nameOf(engine.getUnsupervisedEstimator());
  if (isClustering(engine.modelType)) return nameOf(engine.getClusteringEstimator());
  if (isTimeSeries(engine.modelType)) return nameOf(engine.getTimeSeriesEstimator());
  return {};
}

}  // namespace

// When both properties are set, the transformer is ignored. The reference points at the action's
// own property or at the shared empty text, so it must not outlive the action.
const std::wstring& namedEntryOf(const Action& action) {
  const std::wstring& estimator = action.stringProperty(Keyword::ESTIMATOR);
  return estimator.empty() ? action.stringProperty(Keyword::TRANSFORMER) : estimator;
}

// The tests run from the simplest cause to the most specific, and each relies on those before it
// having been ruled out: no name, the right name, an unknown name, a replaced entry, and finally
// an entry of another family.
std::string namedEntryProblem(const ModelDescription& engine, const Action& action) {
  const std::string actionName = "Action " + Vexaro::quoted(action.name);
  const std::wstring& named = namedEntryOf(action);
  if (named.empty()) return actionName + " names no estimator or transformer.";
  // Compares names only and does not look at the estimator pointer, so an empty answer does not
  // prove that a family lookup will return an estimator.
  if (named == familyEntryName(engine)) return {};
  const EstimatorEntries& entries = engine.estimatorEntries;
  const EstimatorEntry* entry = entries.find(named);
  if (!entry) {
    return actionName + " names " + Vexaro::quoted(named) + ", which is no entry of the model" +
           (entries.entries().empty() ? "; it has none."
                                      : "; its entries are " + describedEntries(entries) + ".");
  }
  const std::string asked = actionName + " names " + describedEntry(*entry);
  // Entries stay listed after losing their slot, which is how a replacement is noticed: with 'a'
  // and then 'b' in one slot, an action naming 'a' finds entry 'a' but holder 'b', and the message
  // names both.
  const EstimatorEntry* holder = entries.holder(entry->slot);
  if (holder && holder->name != named) {
    return asked + ", which " + describedEntry(*holder) +
           " replaced: a model keeps one entry of each family (use one stage per entry).";
  }
  // back() needs a non-empty list, which the entry found above guarantees.
  const EstimatorEntry& last = entries.entries().back();
  return asked + " of type " + Vexaro::quoted(entry->type) + ", while its last entry, " +
         describedEntry(last) + ", makes the model one of type " + Vexaro::quoted(last.type) +
         ": a model fits the entries of one family (use one stage per entry).";
}

// With an empty transformation slot, any name given counts as another transformer.
bool namesAnotherTransformer(const ModelDescription& engine, const Action& action) {
  const std::wstring& named = namedEntryOf(action);
  const auto& description = engine.getUnsupervisedEstimator();
  return !named.empty() && (!description || description->name != named);
}

// Null has three causes that the caller cannot tell apart: a model of another family, no
// description under the name, or a description without an estimator. namedEntryProblem gives the
// wording for a wrong or missing name.
std::shared_ptr<Supervised::Estimatable> findSupervisedEstimator(const ModelDescription& engine,
                                                                 const Action& action) {
  if (!isSupervised(engine.modelType)) return nullptr;
  return estimatorOf(engine.getSupervisedEstimator(namedEntryOf(action)));
}

std::shared_ptr<Unsupervised::Estimatable> findTransformerEstimator(const ModelDescription& engine,
                                                                    const Action& action) {
  if (!isTransformation(engine.modelType)) return nullptr;
  return estimatorOf(engine.getUnsupervisedEstimator(namedEntryOf(action)));
}

std::shared_ptr<Unsupervised::Clustering::Estimatable> findClusteringEstimator(
    const ModelDescription& engine, const Action& action) {
  if (!isClustering(engine.modelType)) return nullptr;
  return estimatorOf(engine.getClusteringEstimator(namedEntryOf(action)));
}

std::shared_ptr<TimeSeries::Estimatable> findTimeSeriesEstimator(const ModelDescription& engine,
                                                                 const Action& action) {
  if (!isTimeSeries(engine.modelType)) return nullptr;
  return estimatorOf(engine.getTimeSeriesEstimator(namedEntryOf(action)));
}

// The "model" property names an action here, not an estimator. An action that exists but holds no
// supervised model gives null, just like an unknown action name.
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
  // Time series models are let through as well, so for them one action name may answer both here
  // and in findFittedForecaster, each reading its own field of the action.
  if (!isTransformation(engine.modelType) && !isTimeSeries(engine.modelType)) return nullptr;
  const auto fitted = modelActionOf(engine, action);
  return fitted ? fitted->transformer : nullptr;
}

std::shared_ptr<Model> findScoringModel(const ModelDescription& engine, const Action& action) {
  // The flag is tested first, so a scoring model is not handed out by name until it is marked as
  // loaded.
  if (!engine.scoringModelLoaded) return nullptr;
  return engine.getScoringModel(action.stringProperty(Keyword::MODEL));
}

// For action 'p' asking for 'm', with 'a' fitted and 'b' loaded, the text reads: No fitted model
// 'm' for action 'p'; the fitted models are 'a', 'b' (fittedModel).
std::string fittedModelChoices(const ModelDescription& engine, const Action& action) {
  std::string fitted;
  // Names appear in the engine's action order. An action counts as fitted once one of its four
  // model fields is set; those with none are left out.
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
