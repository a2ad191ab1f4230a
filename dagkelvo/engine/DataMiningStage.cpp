/*
 * Runs one data mining stage of a workflow by configuring a local modeler from the engine and the
 * stage run. The modeler then diagnoses or solves the model, and the outcome is written back to
 * both. The run receives the result document; the engine receives metrics, evaluation names and
 * the fitted result file, which later stages can draw on. All settings must be in place before the
 * diagnose or solve call, and the status code is read only after it.
 */
#include "dagkelvo/engine/DataMiningStage.h"

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/StageRun.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/results/ProgressEvaluators.h"
#include "kelvomod/engine/Modeler.h"
#include "platform/pellum/Utf8.h"

#include <optional>
#include <string>

namespace DAG::Kelvo {

namespace {

using web::json::value;

value parsedDocument(const Vexaro::WString& text) { return value::parse(Vexaro::toUtf8(text)); }

// Hands the stage record's parents, parameters and bound results over.
void handOverStageRecord(const IModeler& engine, const Stage& stage,
                         Vexaro::Kelvo::IModeler& modeler) {
  // Each parent must already be known to the engine, since its result file is this stage's input;
  // an unknown name throws before anything runs.
  for (const auto& parentName : stage.parents) {
    const auto parent = engine.findStage(parentName);
    if (!parent) throw NoSuchStage(Vexaro::toUtf8(parentName).c_str());
    modeler.setParentOutputFile(parentName, parent->resultFile);
  }
  modeler.setDAGInputParamCollection(stage.inputParameters);
  modeler.setResultsForBinding(Vexaro::StringVector(std::vector<Vexaro::WString>(
      stage.resultsForBindings.begin(), stage.resultsForBindings.end())));
}

// Looks the model up by its name among the engine's fitted models and throws when it is not there;
// otherwise the modeler gets the resolved text.
void handOverFittedModel(const IModeler& engine, const FittedModel& fitted,
                         Vexaro::Kelvo::IModeler& modeler) {
  const Vexaro::WString name = fitted.iName;
  const auto found = engine.fittedModels.find(name);
  if (found == engine.fittedModels.end())
    throw UnableToLocateFittedModel(Vexaro::toUtf8(name).c_str());
  modeler.setFittedModel(resolveModelText(name, found->second));
}

// Hands how far the stage's fits are to the workflow's tracker, as the
// progress message that a simulation's trials give ("[Progress] epoch
// 12.000000%"; without a known total "[Progress] likelihood evaluation").
class StageFitProgress : public Vexaro::Kelvo::ProgressTracker {
 public:
  explicit StageFitProgress(const WorkflowTracker& tracker) : tracker_(tracker) {}
  void onFitProgress(const Vexaro::WString& step, std::size_t done,
                     std::size_t total) const override {
    // The blank after the step is added only when a total is known, to part it from the
    // percentage: "epoch" with 3 of 25 is passed on as "epoch ", 3 and 25.
    tracker_.state().progressMessage = Vexaro::WString(progressMessageText(
        total > 0 ? step + L" " : std::wstring(step), static_cast<double>(done),
        static_cast<double>(total)));
    tracker_.progressCallback();
  }

 private:
  const WorkflowTracker& tracker_;
};

}  // namespace

std::int32_t runDataMiningStage(IModeler& engine, StageRun& run) {
  Vexaro::Kelvo::Modeler modeler;
  std::optional<StageFitProgress> fitProgress;
  // The optional is a local of the function, so the progress object outlives the solve call that
  // reports to it. Without an engine tracker none is made.
  if (engine.tracker) modeler.setProgressTracking(fitProgress.emplace(*engine.tracker));
  Vexaro::Kelvo::IModeler& implementation = *modeler.impl;
  if (run.stageRecord) handOverStageRecord(engine, *run.stageRecord, implementation);
  modeler.setUserID(engine.userID)
      .setName(run.stageKey)
      .setResourceID(run.resourceId)
      .setDataPath(engine.dataPath)
      .setModelSource(Vexaro::Kelvo::ModelText)
      .setResultFile(engine.resultJSONFile);
  for (const auto& [name, text] : engine.customHeaders) modeler.setCustomHeader(name, text);
  // Parameters are looked up by run.stage, while the modeler's name and the engine's records use
  // run.stageKey.
  if (const auto own = engine.inputParams.find(run.stage); own != engine.inputParams.end()) {
    for (const auto& [name, text] : own->second) modeler.setInputParam(name, text);
  }
  // Only a terminal stage has its results simplified, and only when the engine asks for it.
  modeler.setSimplifyResults(run.terminal && engine.simplifyFinalResults);
  implementation.setKeepEvaluations(run.terminal || engine.keepIntermediateResults);
  implementation.setIsTerminal(run.terminal);
  implementation.setResponseFormat(run.standalone ? Vexaro::Kelvo::ResponseWithResults
                                                  : Vexaro::Kelvo::ResponseWithoutResults);
  implementation.setResultDataStorage(engine.resultDataStorage);
  // The database is handed over only when results are to be stored and it is open.
  if (engine.resultDataStorage != Vexaro::Kelvo::StorageNone && engine.resultDatabase.isOpen())
    implementation.setDatabase(engine.resultDatabase);
  implementation.setDatabaseKept(engine.keepsResultDatabase());
  if (run.stageRecord && run.stageRecord->fittedModel)
    handOverFittedModel(engine, *run.stageRecord->fittedModel, implementation);

  // A diagnosis takes precedence over the response format. The next choice follows the engine's
  // format, not run.standalone, which set the modeler's own format above.
  if (run.runMode == RunDiagnose) {
    run.result = DocumentMembers(parsedDocument(modeler.diagnose(run.modelRef)));
  } else if (engine.responseFormat == Vexaro::Kelvo::ResponseWithResults) {
    modeler.solve(run.modelRef);
    const std::int32_t code = modeler.getStatusCode();
    // The flag keeps the members in the order they are added. This branch calls solve without a
    // returned text, so the status is assembled here instead of parsed.
    value status = value::object(true);
    status[U("code")] = value::number(code);
    status[U("codeText")] = value::string(Vexaro::toUtf8(modeler.getStatusMessage()));
    status[U("modelType")] = value::string(Vexaro::toUtf8(run.stageType));
    status[U("success")] = value::boolean(code == Vexaro::Kelvo::StatusSuccess ||
                                          code == Vexaro::Kelvo::StatusDiagnosed);
    run.result[U("status")] = std::move(status);
  } else {
    run.result = DocumentMembers(parsedDocument(modeler.solveToString(run.modelRef)));
  }

  const std::int32_t code = modeler.getStatusCode();
  const Vexaro::Kelvo::Metrics& metrics = modeler.getMetrics();
  // The entry is created on first use and filled whatever the status code, so a failed stage
  // leaves metrics too.
  DataMiningMetrics& recorded = engine.stageMetrics[run.stageKey].datamining;
  recorded.numTrainingRows = metrics.TrainingRows;
  recorded.numTrainingCols = metrics.TrainingCols;
  recorded.iType = metrics.SubType;
  recorded.iAlgorithm = metrics.Algorithm;
  // Only a solved model adds results; a diagnosed one counts as success in the status above but
  // registers nothing here.
  if (code == Vexaro::Kelvo::StatusSuccess) {
    for (const auto& evaluation : modeler.getEvaluations())
      engine.resultIndex.try_emplace(evaluation);
    // An empty name means no fitted result file, and then the engine gets no entry for the stage.
    if (!modeler.getFittedResultFile().empty())
      engine.fittedResultFiles[run.stageKey] = modeler.getFittedResultFile();
  }
  return code;
}

}  // namespace DAG::Kelvo
