/*
 * Receives the entries of a model and turns them into the descriptions from which estimators and
 * actions are later made. Each estimator entry is sorted by its type into one family slot and also
 * added to the roster, which yields a warning when the slot was taken. Actions are stored with the
 * flags that steer the run, and a parse error is kept for the caller to report. startRun must come
 * before the entries of a new run, since it empties what the previous one left.
 */
#include "kelvomod/engine/IEngine.h"

#include "kelvomod/engine/CapturedText.h"
#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/EngineWords.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/vexarosdk/KelvoWords.h"

#include <memory>
#include <string>

namespace Vexaro::Kelvo {
namespace {

// The section a weak learner's entry comes from.
const std::wstring kWeakLearnerSection = L"weakLearner";

// Fills the fields that the description types of all families share; what only one family needs,
// such as the learners text, is added by the caller.
template <class Description>
std::shared_ptr<Description> describedEstimator(const kelvo::EstimatorRecord& record,
                                                const kelvo::TextProperties& textProperties,
                                                const kelvo::NumberProperties& numberProperties,
                                                const std::wstring& parametersText) {
  auto description = std::make_shared<Description>();
  description->name = record.name;
  description->stringProperties = textProperties;
  description->numberProperties = numberProperties;
  description->parametersText = parametersText;
  // The properties are stored whole above and gathered here a second time as settings, without the
  // keys that merely describe the entry. Lists follow the properties, so a list replaces a text
  // setting of the same key.
  description->entrySettings.addProperties(textProperties, numberProperties);
  for (const auto& [key, list] : record.listTexts) description->entrySettings.addList(key, list);
  return description;
}

// A predict action's "useForScoring" parameter when it is a JSON boolean.
bool useForScoringOf(const std::wstring& parametersText) {
  // Only the JSON value true switches scoring on: the text "true", the number 1 or a missing
  // member all answer false.
  const web::json::value parameters = parseJsonText(cutJsonText(parametersText));
  if (!parameters.is_object() || !parameters.has_field(U("useForScoring"))) return false;
  const web::json::value& flag = parameters.at(U("useForScoring"));
  return flag.is_boolean() && flag.as_bool();
}

}  // namespace

// The diagnostic count is dropped. The rest is held in parseError, from which IModeler::run builds
// its message when the model could not be read.
void IEngine::setParseError(std::int32_t errorCount, std::int32_t, std::int32_t errorCode,
                            std::int32_t diagnosticType, const std::wstring& location,
                            const std::wstring& message) {
  parseError = {errorCount, errorCode, diagnosticType, location, message};
}

void IEngine::addEstimator(const kelvo::EstimatorRecord& record,
                           const kelvo::TextProperties& textProperties,
                           const kelvo::NumberProperties& numberProperties,
                           const std::wstring& parametersText, const std::wstring& learnersText,
                           const std::wstring& simulationText) {
  const std::wstring& section = stringProperty(textProperties, Word::SECTION);
  const bool weak = section == kWeakLearnerSection;
  // Every entry overwrites the model type, a weak learner's included, while the algorithm names of
  // the weak learner and the main estimator are kept apart.
  modelType = stringProperty(textProperties, Keyword::MODEL_TYPE);
  (weak ? weakLearnerAlgorithm : algorithm) =
      stringProperty(textProperties, Keyword::MODEL_ALGORITHM);
  // The slot starts as supervised and is corrected in the branches below. The entry joins the
  // roster only after them, so an unsupported type throws before the roster changes.
  EstimatorEntry entry{record.name, section, modelType, EstimatorSlot::supervised};
  if (isSupervised(modelType)) {
    auto description = describedEstimator<SupervisedEstimator>(record, textProperties,
                                                               numberProperties, parametersText);
    description->learnersText = learnersText;
    description->simulationText = simulationText;
    if (weak) entry.slot = EstimatorSlot::weakLearner;
    // Both branches move the description, but only the chosen one is evaluated, so it is moved
    // once.
    weak ? setWeakLearner(std::move(description)) : setSupervisedEstimator(std::move(description));
  } else if (isTransformation(modelType)) {
    entry.slot = EstimatorSlot::transformation;
    setUnsupervisedEstimator(describedEstimator<UnsupervisedEstimator>(
        record, textProperties, numberProperties, parametersText));
  } else if (isClustering(modelType)) {
    entry.slot = EstimatorSlot::clustering;
    setClusteringEstimator(describedEstimator<ClusteringEstimator>(
        record, textProperties, numberProperties, parametersText));
  } else if (isTimeSeries(modelType)) {
    entry.slot = EstimatorSlot::timeSeries;
    setTimeSeriesEstimator(describedEstimator<TimeSeriesEstimator>(
        record, textProperties, numberProperties, parametersText));
  } else {
    throw UnsupportedEstimator();
  }
  // The slot keeps the new entry; the model is told of the one it replaces.
  if (const auto replaced = estimatorEntries.add(entry))
    warnings.push_back(kelvo::fromUtf8(replacementNotice(entry, *replaced)));
}

void IEngine::addAction(const kelvo::ActionRecord& record,
                        const kelvo::TextProperties& textProperties,
                        const kelvo::NumberProperties& numberProperties,
                        const std::wstring& parametersText, const kelvo::TextRows&,
                        const std::wstring& evaluationsText) {
  auto action = std::make_shared<Action>();
  action->name = record.name;
  action->stringProperties = textProperties;
  action->numberProperties = numberProperties;
  action->parametersText = parametersText;
  action->evaluationsText = evaluationsText;
  const std::wstring& kind = action->stringProperty(Word::ACTION);
  // The parameters are parsed for predict actions only; for other kinds the flag keeps its
  // default.
  if (kind == Word::PREDICT) action->useForScoring = useForScoringOf(parametersText);
  if (kind == Word::FIT) hasFit = true;
  // Read before the call below, because the order in which arguments are evaluated is not fixed:
  // the pointer could already be moved from, and so null, when the flag is read.
  const bool afterFit = action->useForScoring;
  ModelDescription::addAction(record.name, std::move(action), afterFit);
}

// The base class has a function of the same name, so the call must stay qualified, or this one
// would call itself. The evaluation records belong to this class and are cleared here.
void IEngine::startRun() {
  ModelDescription::startRun();
  evaluationRecords.clear();
}

StringVector IEngine::collectEvaluations(bool withPrefix) const {
  StringVector names;
  names.setName(L"Evaluations");
  // With model "churn", action "fit1" and record "auc" the name is "churn.fit1.auc", and
  // "fit1.auc" without the prefix. A model without a name gets no prefix at all, so no name starts
  // with a dot.
  const std::wstring prefix = withPrefix && !modelName.empty() ? modelName + L"." : std::wstring();
  for (const auto& [action, records] : evaluationRecords) {
    for (const auto& record : records)
      names.push_back(WString(prefix + action + L"." + record.first));
  }
  return names;
}

}  // namespace Vexaro::Kelvo
