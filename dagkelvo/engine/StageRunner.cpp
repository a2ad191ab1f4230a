// The stage runner: reuse of an earlier result, the failed-parent test,
// the stage's type and its kind's steps, timing and the outcome. A failed
// stage ends in its document's "status", never in an exception.

#include "brennix/problem/CEnvironment.h"
#include "dagkelvo/engine/EngineStages.h"
#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/StageRun.h"
#include "dagkelvo/engine/StageSteps.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/engine/WorkflowTracker.h"
#include "platform/brennix/solvers/CSolverException.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <unordered_map>
#include <string_view>
#include <unordered_set>

namespace DAG::Kelvo {

namespace {

using web::json::value;

// The status codes with which a stage of each type succeeded.
const std::unordered_map<std::wstring, std::unordered_set<std::int32_t>>& successSets() {
  // Built on the first call and then shared. The sets differ by type: code 5 is a success for
  // "optimization" but a failure for "simulation", and -10 is a success for those two but not for
  // "calculation".
  static const std::unordered_map<std::wstring, std::unordered_set<std::int32_t>> sets{
      {L"datamining", {0}},
      {L"optimization", {0, 1, 2, 3, 4, 5, 6, 8, 10, 13, 14, 15, 16, 17, 18, 25, 27, 28, 29, 100,
                         200, 1000, 1002, 5002, 5010, -10}},
      {L"simulation", {0, 100, 200, -10}},
      {L"calculation", {0, 100, 200}},
      {L"decision", {0, 100, 200}},
  };
  return sets;
}

// A type without a set has not succeeded, whatever its code.
bool succeededWith(const std::wstring& stageType, std::int32_t code) {
  const auto set = successSets().find(stageType);
  return set != successSets().end() && set->second.contains(code);
}

const wchar_t* const kReusedComment = L"Skipped execution. Reused previously available results.";

// The text of a table name before its first ".", the whole name without one.
std::wstring_view firstNamePart(std::wstring_view name) { return name.substr(0, name.find(L'.')); }

}  // namespace

// Adds the stage's tables and their column names to resultIndex, which getEvaluations lists. A
// document without a "results" object changes nothing.
void IModeler::mergeStageResults(const Vexaro::WString& stage, const web::json::value& document) {
  if (!document.is_object() || !document.has_field(U("results"))) return;
  for (const auto& [name, columns] : document.at(U("results")).as_object()) {
    const Vexaro::WString key = wideText(name);
    // The dot keeps stages with a common prefix apart: for stage "plan", the tables "plan" and
    // "plan.cost" are taken, but "plan2.cost" is not.
    if (key != stage && !key.starts_with(stage + L".")) continue;
    // Creates the entry even when the table has no columns, so getEvaluations can still list the
    // bare table name.
    auto& entry = resultIndex[key];
    for (const auto& column : columns.as_array()) entry.insert(wideText(column.as_string()));
  }
}

// Takes the stage's outcome from an earlier result document instead of solving. This needs the
// stage to be listed in stagesToSkip and the document to have a member of its name; otherwise it
// returns false and runStage goes on as usual.
bool IModeler::reuseEarlierResult(StageRun& run) {
  const auto& skipped = stagesToSkip;
  if (existingResultJSONFile.empty() ||
      std::find(skipped.begin(), skipped.end(), run.stage) == skipped.end())
    return false;
  const value earlier =
      value::parse(Vexaro::toUtf8(Vexaro::Util::readFile(existingResultJSONFile)));
  const std::string member = Vexaro::toUtf8(run.stage);
  if (!earlier.is_object() || !earlier.has_field(member)) return false;
  if (resultDataStorage != Vexaro::Kelvo::StorageNone && !existingResultDBFile.empty()) {
    Vexaro::Database::IDatabase database;
    database.open(existingResultDBFile, Vexaro::Database::OpenMode::ReadOnly);
    for (const auto& table : database.getTables()) {
      // Compares the whole part before the first dot, so stage "plan" copies "plan.cost" but not
      // "plan2.cost".
      if (firstNamePart(table) == std::wstring_view(run.stage))
        resultDatabase.create(table, database.readDataFrame(table), false);
    }
    database.close();
  }
  mergeStageResults(run.stage, earlier);
  // run.result refers to the caller's document, so this assignment delivers the earlier one. The
  // status changes have to follow it, or they would be overwritten.
  run.result = DocumentMembers(earlier.at(member));
  value& status = run.result[U("status")];
  status[U("comment")] = jsonText(kReusedComment);
  status[U("modelType")] = jsonText(run.stageType);
  status[U("success")] = value::boolean(true);
  StageMetrics& metrics = stageMetrics[run.stageKey];
  metrics.succeeded = metrics.skipped = true;
  // Time, timestamp and id come from the earlier run. If one is missing, the throw ends in the
  // handlers of runStage and the stage counts as failed.
  metrics.solveTime = status.at(U("solveTime")).as_number().to_int64();
  metrics.iSolveTimestamp = wideText(status.at(U("solveTimestamp")).as_string());
  metrics.iId = wideText(status.at(U("id")).as_string());
  run.stageRecord->resultFile = resultJSONFile;
  return true;
}

// Returns at once while failedStageInLoop_ is false, without walking the pipeline. When it skips,
// it writes the same status members as failStage, so readers of the document find one layout.
bool IModeler::skipForFailedParent(StageRun& run) {
  if (failedStageInLoop_ == false) return false;
  for (const auto& name : getPipeline(run.stage, false, false)) {
    if (stageMetrics[name].succeeded) continue;
    const Vexaro::WString stamp = makeTimeStamp();
    // The argument true keeps the members in the order they are added instead of sorting them by
    // name.
    value status = value::object(true);
    status[U("id")] = jsonText(run.resourceId);
    status[U("code")] = value::number(-1);
    status[U("codeText")] = jsonText(L"Skipped execution. Required parent stage '" + name +
                                     L"' has failed.");
    status[U("solveTime")] = value::number(0);
    status[U("modelType")] = jsonText(run.stageType);
    status[U("success")] = value::boolean(false);
    status[U("solveTimestamp")] = jsonText(stamp);
    run.result[U("status")] = std::move(status);
    StageMetrics& metrics = stageMetrics[run.stageKey];
    metrics.succeeded = false;
    metrics.skipped = true;
    metrics.iId = run.resourceId;
    metrics.solveTime = 0;
    metrics.iSolveTimestamp = stamp;
    return true;
  }
  return false;
}

void IModeler::prepareNamedStage(StageRun& run) {
  // Set before the look-up so that, when the stage is unknown, failStage records the failure under
  // this name and not under the empty key.
  run.stageKey = run.stage;
  run.stageRecord = findStage(run.stage);
  if (!run.stageRecord) throw NoSuchStage(Vexaro::toUtf8(run.stage).c_str());
  const bool reusable = !run.stageRecord->invokeModel.empty();
  if (reusable) run.resourceId = getStageResourceID(run.stage);
  // The subscript creates the metrics entry if needed, after which getStageMetrics and
  // getStatusCode find the stage.
  stageMetrics[run.stageKey].iKind = L"Kelvo";
  if (reusable) {
    resolveReusableModel(run);
  } else {
    const wchar_t* text = readerStageModel(run.stage);
    run.modelRef = text ? Vexaro::WString(text) : Vexaro::WString();
  }
  // The engine's modelType overrides the stage's declared type, which overrides the section type.
  // With the first two empty and a section "simulation", the stage runs as a simulation.
  run.stageType = !modelType.empty() ? modelType
                  : !run.stageRecord->declaredType.empty()
                      ? Vexaro::WString(run.stageRecord->declaredType)
                      : Vexaro::WString(run.stageRecord->sectionType);
  stageMetrics[run.stageKey].iType = run.stageType;
}

// Chooses the steps by stage type and returns their code, which runStage judges with
// succeededWith. Data mining leaves before prepareProblem, so it gets no problem objects from that
// step; the other types need it done first.
std::int32_t IModeler::dispatchStage(StageRun& run) {
  StageSteps& steps = stageSteps();
  if (run.stageType == L"datamining") return steps.runDataMining(*this, run);
  steps.prepareProblem(*this, run);
  if (run.stageType == L"optimization" || run.stageType == L"simulation")
    return steps.runOptimizationOrSimulation(*this, run);
  if (run.stageType == L"calculation" || run.stageType == L"decision")
    return steps.runCalculation(*this, run);
  throw InvalidModelType();
}

// Common ending of the handlers in runStage. It replaces the whole "status" member, dropping
// whatever the steps had written there, and updates the engine's own status and the stage's
// metrics to match. The type may still be empty when the failure came before it was decided.
void IModeler::failStage(StageRun& run, std::int32_t engineCode, const value& code,
                         const Vexaro::WString& codeText) {
  statusCode = static_cast<Vexaro::Kelvo::StatusCodeType>(engineCode);
  success = false;
  statusMessage = L"Failed to solve " + run.stageType + L" stage " + fileNamePart(run.stage);
  const Vexaro::WString stamp = makeTimeStamp();
  const std::int64_t elapsed = millisecondsSince(run.startInstant);
  value status = value::object(true);
  status[U("id")] = jsonText(run.resourceId);
  status[U("code")] = code;
  status[U("codeText")] = jsonText(codeText);
  status[U("modelType")] = jsonText(run.stageType);
  status[U("success")] = value::boolean(false);
  status[U("solveTimestamp")] = jsonText(stamp);
  status[U("solveTime")] = value::number(elapsed);
  run.result[U("status")] = std::move(status);
  StageMetrics& metrics = stageMetrics[run.stageKey];
  metrics.solveTime = elapsed;
  metrics.iSolveTimestamp = stamp;
  metrics.succeeded = false;
}

// Saves what the solver objects hold after a failure. XML can come only from the problem; the
// format with results prefers the calculator when there is one. If the steps had made neither
// object, nothing is written.
void IModeler::savePartialResults(StageRun& run) {
  const bool xml = responseFormat == kResponseFormatXml;
  if (responseFormat != Vexaro::Kelvo::ResponseWithResults && !xml) return;
  try {
    if (xml) {
      if (run.problem) run.problem->Save(resultJSONFile, Corvane::DAG::Save_Format_XmlResults);
    } else if (run.calculator) {
      run.calculator->SaveResults(resultJSONFile);
    } else if (run.problem) {
      run.problem->Save(resultJSONFile, Corvane::DAG::Save_Format_ResultDocument);
    }
  } catch (const Corvane::CSolverException& e) {
    throw Exception(Vexaro::toUtf8(e.get_Description()).c_str());
  }
}

void IModeler::runStage(DocumentMembers& result, const Vexaro::WString& stage,
                        const Vexaro::WString* item, bool workbookMode, std::int32_t runMode) {
  result = DocumentMembers();
  // Declared outside the try block so that the handlers can still reach the problem and calculator
  // for savePartialResults. The start time is also set before it, so failStage can always compute
  // the elapsed time.
  StageRun run(result, stage);
  run.startInstant = steadyNanoseconds();
  run.resourceId = resourceID;
  run.runMode = static_cast<StageRunMode>(runMode);
  run.workbookMode = workbookMode;
  try {
    if (workbookMode) {
      run.terminal = run.standalone = true;
      // A path "plan.xlsx" with the item "Sheet1" is loaded as "plan.xlsx!Sheet1".
      run.modelRef = item ? Vexaro::WString(stage + L"!" + *item) : stage;
    } else {
      run.standalone = isStandalone(false);
    }
    if (tracker) tracker->progressCallback();
    if (workbookMode) {
      stageMetrics[run.stageKey].iKind = isLpMps ? L"LpMps" : L"Excel";
    } else {
      prepareNamedStage(run);
      // Reuse is tried before the parent test, so a stage with an earlier result is taken over
      // even if another stage failed.
      if (reuseEarlierResult(run)) return;
      // A standalone model has no parents to test, and its empty name would make getPipeline throw
      // EmptyStage.
      if (!run.standalone && run.runMode != RunDiagnose && skipForFailedParent(run)) return;
      run.terminal = isTerminal(run.stage, false);
      if (tracker) {
        tracker->state().currentStageType = run.stageType;
        tracker->progressCallback();
      }
    }
    Corvane::CEnvironment environment;
    environment.set_AddExceptionSource(false);
    const std::int32_t code = dispatchStage(run);

    if (tracker) {
      tracker->state().progressInformation = ProgressInfo();
      tracker->progressCallback();
    }
    // The record is null for a workbook or LP/MPS model.
    if (run.stageRecord) run.stageRecord->resultFile = resultJSONFile;
    const std::int64_t elapsed = millisecondsSince(run.startInstant);
    const Vexaro::WString stamp = makeTimeStamp();
    StageMetrics& metrics = stageMetrics[run.stageKey];
    metrics.solveTime = elapsed;
    metrics.iSolveTimestamp = stamp;
    if (responseFormat == Vexaro::Kelvo::ResponseWithoutResults) {
      // Here the steps must have left a "status" member: at throws without one, and the stage then
      // ends as failed.
      value& status = run.result.at(U("status"));
      status[U("solveTimestamp")] = jsonText(stamp);
      status[U("solveTime")] = value::number(elapsed);
    }
    const bool succeeded = succeededWith(run.stageType, code);
    // A code outside the success set is no exception: the document keeps what the steps wrote, and
    // only the outcome is marked as failed.
    if (!succeeded) {
      statusCode = Vexaro::Kelvo::StatusException;
      statusMessage = L"Failed to solve " + run.stageType + L" stage " + fileNamePart(run.stage);
    }
    success = metrics.succeeded = succeeded;
    metrics.iId = run.resourceId;
    value& status = run.result[U("status")];
    status[U("modelType")] = jsonText(run.stageType);
    status[U("success")] = value::boolean(succeeded);
  } catch (const Corvane::CSolverException& e) {
    // The document gets the solver's own error code, while the engine's statusCode just says
    // StatusException.
    failStage(run, Vexaro::Kelvo::StatusException, value::number(e.get_ErrorCode()),
              e.get_Description());
    savePartialResults(run);
  } catch (const Vexaro::Exception& e) {
    failStage(run, Vexaro::Kelvo::StatusException, value::number(e.code()), wideText(e.what()));
    // Writes the document with the failure status just set, instead of saving from the solver
    // objects as the other handlers do.
    if (responseFormat == Vexaro::Kelvo::ResponseWithResults) writeRunDocument(run.result);
  } catch (const std::exception& e) {
    // These exceptions carry no code, so StatusUnknown serves both the engine and the document.
    failStage(run, Vexaro::Kelvo::StatusUnknown, value::number(Vexaro::Kelvo::StatusUnknown),
              wideText(e.what()));
    savePartialResults(run);
  } catch (...) {
    failStage(run, Vexaro::Kelvo::StatusUnknown, value::number(Vexaro::Kelvo::StatusUnknown),
              L"Unknown Failure.");
    savePartialResults(run);
  }
}

}  // namespace DAG::Kelvo
