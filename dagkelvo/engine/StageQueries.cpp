// Questions about one stage or the whole model: its description, its
// metrics and status after a run, the evaluations of the run and the
// stage resource ids.

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "platform/pellum/Utf8.h"

#include <string>
#include <vector>

namespace DAG::Kelvo {

namespace {

Vexaro::StringVector namedResultList(const wchar_t* listName,
                                     const std::vector<std::wstring>& names) {
  Vexaro::StringVector list(std::vector<Vexaro::WString>(names.begin(), names.end()));
  list.setName(listName);
  return list;
}

}  // namespace

// Combines the registry record of the stage with the list queries of this class. An empty name
// stands for the single model of a model without stages and passes only with allowEmptyName; an
// unknown name throws NoSuchStage.
StageInfo IModeler::getStageInformation(const Vexaro::WString& stageName, bool allowEmptyName,
                                        bool checkSyntax) {
  if (stageName.empty() && !allowEmptyName) throw EmptyStage();
  checkParsed(checkSyntax);
  const auto stage = findStage(stageName);
  if (!stage) throw NoSuchStage(Vexaro::toUtf8(stageName).c_str());
  StageInfo info;
  info.iName = stageName;
  info.iType = stageType(stageName);
  info.iRecency = stage->recency;
  info.iReusableModel = stage->invokeModel;
  info.reusableModelInfo = ReusableModelInfo(info.iReusableModel);
  if (stage->fittedModel) info.fittedModel = *stage->fittedModel;
  // getPredecessors and getSuccessors throw EmptyStage for an empty name, so the unnamed model
  // keeps both lists empty.
  if (!stageName.empty()) {
    info.iPredecessors = getPredecessors(stageName, checkSyntax);
    info.iSuccessors = getSuccessors(stageName, checkSyntax);
  }
  // Throws not_a_dag when the stage lies on a cycle, so no partial description is returned.
  info.iPipeline = getPipeline(stageName, allowEmptyName, checkSyntax);
  info.iAllResults = namedResultList(L"Results", stage->allResults);
  info.iResultsForBindings = namedResultList(L"Results for Bindings", stage->resultsForBindings);
  info.isTerminal = isTerminal(stageName, false);
  for (const auto& source : stage->dataSources) info.iDataSources.add(*source);
  for (const auto& parameter : stage->inputParameters) {
    info.iInputParameters.add(InputParameter(*parameter));
  }
  return info;
}

// Returns a copy; changing it leaves the engine's map as it was.
StageMetrics IModeler::getStageMetrics(const Vexaro::WString& stage) const {
  const auto found = stageMetrics.find(stage);
  if (found == stageMetrics.end()) throw NoSuchStage(Vexaro::toUtf8(stage).c_str());
  return found->second;
}

// The metrics of a model without stages are kept under the empty key; the display name is put on
// the returned copy only.
StageMetrics IModeler::getModelMetrics() {
  ensureParsed();
  if (!getStages(false).empty()) throw NotAvailableForStandalone();
  StageMetrics metrics = getStageMetrics(Vexaro::WString());
  metrics.iName = L"standalone";
  return metrics;
}

std::int32_t IModeler::getStatusCode(const Vexaro::WString& stage) const {
  const auto found = stageMetrics.find(stage);
  if (found == stageMetrics.end()) throw NoSuchStage(Vexaro::toUtf8(stage).c_str());
  return found->second.statusCode;
}

// The reference points into stageMetrics and holds only while that entry exists.
const Vexaro::WString& IModeler::getStatusMessage(const Vexaro::WString& stage) const {
  const auto found = stageMetrics.find(stage);
  if (found == stageMetrics.end()) throw NoSuchStage(Vexaro::toUtf8(stage).c_str());
  return found->second.iStatusText;
}

// Lists one text per table and name: table "a" with names x and y gives "a.x" and "a.y", while a
// table without names gives just "a".
Vexaro::StringVector IModeler::getEvaluations() const {
  Vexaro::StringVector evaluations;
  evaluations.setName(L"Evaluations");
  for (const auto& [table, names] : resultIndex) {
    const Vexaro::WString key = wideText(table);
    if (names.empty()) evaluations.push_back(key);
    for (const auto& name : names) evaluations.push_back(key + L"." + name);
  }
  return evaluations;
}

// Falls back to an id made from the user id and the stage name. The fallback is not stored.
Vexaro::WString IModeler::getStageResourceID(const Vexaro::WString& stage) const {
  const auto found = stageResourceIDs.find(stage);
  if (found != stageResourceIDs.end()) return found->second;
  return makeRunId(userID, stage);
}

}  // namespace DAG::Kelvo
