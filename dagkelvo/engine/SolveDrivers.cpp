// The solve drivers: the stages of a run chosen and run in order, the
// result database prepared, the caller's tracker driven, and the run
// document written to the result file after every stage (each stage's
// member appended to it) and at the end.

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/ResultDatabaseMark.h"
#include "dagkelvo/engine/RunDocument.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/StageRun.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/engine/WorkflowTracker.h"
#include "dagkelvo/results/DocumentMembers.h"
#include "dagkelvo/results/JsonFile.h"
#include "dagkelvo/results/JsonTextWriter.h"
#include "platform/pellum/Utf8.h"

#include <boost/filesystem/operations.hpp>
#include <cpprest/json.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace DAG::Kelvo {

namespace {

using web::json::value;

const wchar_t* const kTerminatedText = L"Terminated by user request.";

// True when both paths name the same file (or, while either is missing,
// are the same text).
bool sameFile(const Vexaro::WString& first, const Vexaro::WString& second) {
  boost::system::error_code error;
  const bool same =
      boost::filesystem::equivalent(Vexaro::pathBytes(first), Vexaro::pathBytes(second), error);
  return error ? first == second : same;
}

}  // namespace

// Resets the status and starts the clock that solveTime is measured from, so it must precede any
// work of the run. The JSON setting is global to the library and keeps members in insertion order
// instead of sorting them.
void IModeler::startRun() {
  statusCode = Vexaro::Kelvo::StatusSuccess;
  statusMessage = L"Success";
  startTime = steadyNanoseconds();
  web::json::keep_object_element_order(true);
}

std::int32_t IModeler::stageRunMode() const {
  return calculationOnly ? RunCalculationOnly : RunSolve;
}

// Writes a complete document in one go, for runs without stages. The RunDocument overload serves
// stage loops and can extend the file it wrote before.
void IModeler::writeRunDocument(const DocumentMembers& document) {
  if (!writeJsonFile(resultJSONFile, [&](JsonTextWriter& writer) { document.write(writer); }))
    noteUnwrittenResultFile();
}

void IModeler::writeRunDocument(RunDocument& document) {
  if (!document.writeTo(resultJSONFile)) noteUnwrittenResultFile();
}

// A failed write does not stop the run; it only replaces the status. After a failed write in the
// stage loop, finishFlowDocument puts this status into the final document unless a termination has
// replaced it.
void IModeler::noteUnwrittenResultFile() {
  statusCode = Vexaro::Kelvo::StatusException;
  statusMessage = L"Unable to write the result file.";
}

// Gives the "results" member as ready JSON text: an index with table S.t and columns a and b
// becomes {"S.t":["a","b"]}, and an empty index becomes null.
std::string IModeler::resultsMember() const {
  std::string text;
  JsonTextWriter writer(text);
  if (resultIndex.empty()) {
    writer.null();
    return text;
  }
  // The index's keys are unique and ordered: the members are written as
  // they are.
  writer.beginObject();
  for (const auto& [table, columns] : resultIndex) {
    writer.name(table);
    writer.beginArray();
    for (const auto& column : columns) writer.text(column);
    writer.endArray();
  }
  writer.endObject();
  return text;
}

// Must run before the first stage. The clash with the existing database is checked before anything
// is removed, so a rejected run leaves that file in place.
void IModeler::openResultDatabase() {
  if (resultDataStorage == Vexaro::Kelvo::StorageDatabase) {
    // The earlier run's database is read while this run fills its own: one
    // file cannot be both.
    if (!existingResultDBFile.empty() && sameFile(existingResultDBFile, resultDBFile))
      throw IncorrectResultDataStorage();
    // CreateMissing would open a file that is there, so the old one is removed first and the run
    // starts with an empty database.
    removeFile(resultDBFile);
    resultDatabase.open(resultDBFile, Vexaro::Database::OpenMode::CreateMissing);
    resultDatabase.setApplicationId(kResultDatabaseApplicationId);
  } else if (resultDataStorage == 3) {
    // No path is given here; in this storage mode the data reaches a named file through
    // saveResultDatabase or the save in finishFlowDocument.
    resultDatabase.openMixed();
    resultDatabase.setApplicationId(kResultDatabaseApplicationId);
  }
}

void IModeler::saveResultDatabase(const Vexaro::WString& path) {
  if (resultDataStorage == Vexaro::Kelvo::StorageDatabase || resultDataStorage == 3)
    resultDatabase.save(path);
}

// In storage mode 3 the database is kept only with intermediate results requested and a file
// named, conditions that finishFlowDocument also tests before saving.
bool IModeler::keepsResultDatabase() const {
  if (!resultDatabase.isOpen()) return false;
  return resultDataStorage == Vexaro::Kelvo::StorageDatabase ||
         (resultDataStorage == 3 && keepIntermediateResults && !resultDBFile.empty());
}

// Hands the parameters set without a stage to the given one. With x=1 and y=2 unscoped and x=5 set
// for the stage, the stage ends up with x=5 and y=2, and the unscoped entry is gone.
void IModeler::moveUnscopedParametersTo(const Vexaro::WString& stage) {
  const auto unscoped = inputParams.find(Vexaro::WString());
  if (unscoped == inputParams.end()) return;
  // The values are moved out before the erase destroys their entry, and before inputParams[stage]
  // may insert and so invalidate the iterator.
  auto moved = std::move(unscoped->second);
  inputParams.erase(unscoped);
  // Values set for the stage itself are kept.
  auto& own = inputParams[stage];
  for (auto& [name, text] : moved) own.try_emplace(name, std::move(text));
}

// Runs the stages in the given order, which must put parents before children. After each one it
// records the metrics, adds the stage's member to the document, writes the file and lets the
// tracker react. A failed stage does not end the loop; a stop request or an exception does.
void IModeler::runStageLoop(RunDocument& document, const Vexaro::StringVector& stages) {
  // Until a stage of the loop fails, no later stage can have a failed parent.
  failedStageInLoop_ = false;
  // Clears the flag on each way out, exceptions included, so that it holds a value only while a
  // loop is running.
  struct LoopEnd {
    std::optional<bool>& flag;
    ~LoopEnd() { flag.reset(); }
  } loopEnd{failedStageInLoop_};
  for (const auto& stage : stages) {
    if (tracker) tracker->state().currentStage = stage;
    StageMetrics& metrics = stageMetrics[stage];
    metrics.iName = stage;
    // Success is assumed before the run; the entry is read again afterwards to see whether the
    // stage failed.
    metrics.attempted = metrics.succeeded = true;
    DocumentMembers stageDocument;
    runStage(stageDocument, stage, nullptr, false, stageRunMode());
    // Looked up again so that nothing depends on the earlier reference surviving changes to the
    // map during runStage.
    StageMetrics& ran = stageMetrics[stage];
    // runStage must have set "status" with an integer "code" and a text "codeText"; at() throws
    // when one is missing.
    const value& status = stageDocument.at(U("status"));
    ran.statusCode = status.at(U("code")).as_integer();
    ran.iStatusText = wideText(status.at(U("codeText")).as_string());
    if (!ran.succeeded) failedStageInLoop_ = true;
    // A flow of which a stage failed has failed, whichever stages succeed
    // after it.
    if (*failedStageInLoop_) success = false;
    document.set(Vexaro::toUtf8(stage), std::move(stageDocument));
    // Written before the tracker is called, so its callback can already find this stage in the
    // result file.
    writeRunDocument(document);
    if (!tracker) continue;
    WorkflowTrackerState& state = tracker->state();
    // Each stage that ran is listed, failed ones too.
    state.solvedStages.push_back(stage);
    tracker->onStageSolve();
    // A request is cleared once served, so it saves once. Without a path, or with no open
    // database, it stays pending for a later stage.
    if (resultDatabase.isOpen() && state.saveRequested && !state.saveDatabasePath.empty()) {
      saveResultDatabase(state.saveDatabasePath);
      state.saveRequested = false;
    }
    // Stopping is checked between stages, so a running stage is always finished and its member
    // written first. stopCallback is not called when the state already says terminated.
    if (state.terminated || tracker->stopCallback()) {
      statusCode = Vexaro::Kelvo::StatusTerminated;
      // Stages not reached do not count as failures: stopping after 3 of 5 stages, all 3 good,
      // leaves success true beside the terminated status.
      success = !*failedStageInLoop_;
      statusMessage = kTerminatedText;
      break;
    }
  }
}

// Completes the document after the loop: drops the stages that are not kept, fills in results and
// status, writes the file and closes the database. The kept list matters only when intermediate
// results are not wanted.
void IModeler::finishFlowDocument(RunDocument& document, const Vexaro::StringVector& stages,
                                  const Vexaro::StringVector& kept) {
  value status = value::object(true);
  if (!resourceID.empty()) status[U("id")] = jsonText(resourceID);
  status[U("code")] = value::number(static_cast<std::int32_t>(statusCode));
  status[U("codeText")] = jsonText(statusMessage);
  status[U("modelType")] = value::string(U("flow"));
  status[U("success")] = value::boolean(success);
  // The two time members get their places here and their values below, once the closing work is
  // done; assigning later does not move them.
  status[U("solveTimestamp")] = value::string(U(""));
  status[U("solveTime")] = value::number(0);
  if (!keepIntermediateResults) {
    const std::unordered_set<Vexaro::WString> keptStages(kept.begin(), kept.end());
    std::unordered_set<Vexaro::WString> dropped;
    for (const auto& stage : stages) {
      if (keptStages.contains(stage)) continue;
      // Erasing, like replacing the status below, makes the last write replace the whole file
      // instead of appending.
      document.erase(Vexaro::toUtf8(stage));
      dropped.insert(stage);
    }
    // Index keys start with the stage name up to the first ".": "S.x" belongs to stage S. A key
    // without a dot is compared whole, since find then gives npos and substr takes everything.
    resultIndex.eraseIf([&](const auto& entry) {
      return dropped.contains(wideText(entry.first.substr(0, entry.first.find('.'))));
    });
  }
  document.setWritten(U("results"), resultsMember());
  // Without a database file named there is nothing to save to.
  if (keepIntermediateResults && resultDatabase.isOpen() && resultDataStorage == 3 &&
      !resultDBFile.empty() && !resultDatabase.getTables().empty())
    resultDatabase.save(resultDBFile);
  // Taken after the database save and before the last document write, so solveTime includes the
  // first but not the second.
  endTime = steadyNanoseconds();
  solveTimestamp = makeTimeStamp();
  status[U("solveTimestamp")] = jsonText(solveTimestamp);
  // Whole milliseconds, rounded down: 2500000 ns gives 2.
  status[U("solveTime")] = value::number((endTime - startTime) / 1000000);
  document.set(U("status"), std::move(status));
  writeRunDocument(document);
  resultDatabase.close();
  // Set last, so whoever sees it can rely on the document write having been attempted and the
  // database being closed.
  if (tracker) tracker->state().completed = true;
}

// Solves one stage together with the stages its pipeline names. An empty name is rejected before
// startRun, so the status of an earlier run stays as it was.
void IModeler::solve(const Vexaro::WString& stage) {
  if (stage.empty()) throw EmptyStage();
  startRun();
  if (!ensureParsed()) return;
  const bool hasStages = !isStandalone(false);
  if (hasStages && responseFormat == Vexaro::Kelvo::ResponseWithResults)
    throw InvalidResponseFormat();
  // The requested stage becomes the only terminal one, so finishFlowDocument keeps its member and
  // may drop the rest of the pipeline.
  terminalStages = Vexaro::StringVector(std::vector<Vexaro::WString>{stage});
  terminalStages.setName(L"Terminal Stages");
  // Stages outside the pipeline get a named metrics entry too, although they are not run.
  for (const auto& name : getStages(false)) stageMetrics[name].iName = name;
  const Vexaro::StringVector pipeline = getPipeline(stage, false, false);
  if (pipeline.empty()) throw PipelineEmpty(Vexaro::toUtf8(stage).c_str());
  if (tracker) {
    tracker->state().numStages = static_cast<std::int32_t>(pipeline.size());
    tracker->state().stages = pipeline;
  }
  openResultDatabase();
  moveUnscopedParametersTo(stage);
  RunDocument document;
  // Placeholders that claim the first two positions, so status and results come before the stages
  // in the file. Both are replaced in place at the end.
  document.set(U("status"), value::null());
  document.set(U("results"), value::array());
  runStageLoop(document, pipeline);
  finishFlowDocument(document, pipeline, terminalStages);
}

// Solves the whole flow, or hands over to solveSingleModel when the model has no stages.
void IModeler::solve() {
  startRun();
  if (!ensureParsed()) return;
  if (isStandalone(false)) {
    solveSingleModel();
    return;
  }
  if (responseFormat == Vexaro::Kelvo::ResponseWithResults) throw InvalidResponseFormat();
  openResultDatabase();
  const Vexaro::StringVector terminal = getTerminalStages(false);
  // With several terminal stages there is no single owner for the unscoped parameters, so they
  // stay where they are.
  if (terminal.size() == 1) moveUnscopedParametersTo(terminal[0]);
  RunDocument document;
  // An interim status with the final member names, so the file already has a complete status
  // object while stages are still running.
  value status = value::object(true);
  if (!resourceID.empty()) status[U("id")] = jsonText(resourceID);
  status[U("code")] = value::number(0);
  status[U("codeText")] = value::string(U(""));
  status[U("modelType")] = value::string(U("flow"));
  status[U("success")] = value::boolean(success);
  status[U("solveTimestamp")] = value::number(0);
  status[U("solveTime")] = value::number(0);
  document.set(U("status"), std::move(status));
  document.set(U("results"), value::array());
  const Vexaro::StringVector ordered = getOrderedStages(false);
  if (tracker) {
    tracker->state().numStages = static_cast<std::int32_t>(getStages(false).size());
    tracker->state().stages = ordered;
  }
  for (const auto& name : ordered) {
    StageMetrics& metrics = stageMetrics[name];
    metrics.iName = name;
    // The loop sets both flags when it reaches a stage, so stages left out by an early stop still
    // read as not attempted.
    metrics.attempted = metrics.succeeded = false;
  }
  runStageLoop(document, ordered);
  finishFlowDocument(document, ordered, terminalStages);
}

void IModeler::solveSingleModel() {
  solveWithoutStages(Vexaro::WString(), nullptr, false);
  if (tracker) tracker->state().completed = true;
}

// Extensions other than .lp and .mps count as a workbook. The last argument is true for all of
// them, so LP and MPS files also go through workbook mode; an empty item is passed on as null.
void IModeler::solveExcelOrLPMPS(const Vexaro::WString& item) {
  startRun();
  const Vexaro::WString extension = modelFileExtension();
  isLpMps = extension == L".lp" || extension == L".mps";
  isWorkbook = !isLpMps;
  solveWithoutStages(model, item.empty() ? nullptr : &item, true);
}

void IModeler::solveWithoutStages(const Vexaro::WString& stage, const Vexaro::WString* item,
                                  bool workbookMode) {
  // The metrics of a run without stages are kept under the empty key, even when stage holds the
  // model path.
  StageMetrics& metrics = stageMetrics[Vexaro::WString()];
  metrics.iName.clear();
  metrics.attempted = metrics.succeeded = true;
  DocumentMembers document;
  runStage(document, stage, item, workbookMode, stageRunMode());
  const value& status = document.at(U("status"));
  StageMetrics& ran = stageMetrics[Vexaro::WString()];
  ran.statusCode = status.at(U("code")).as_integer();
  ran.iStatusText = wideText(status.at(U("codeText")).as_string());
  endTime = steadyNanoseconds();
  solveTimestamp = makeTimeStamp();
  // Metrics and times are set by now, so they are available in the other response formats too;
  // only this format writes a result file.
  if (responseFormat != Vexaro::Kelvo::ResponseWithoutResults) return;
  // After a failure the document carries no results member from here, just the status.
  if (statusCode == Vexaro::Kelvo::StatusSuccess)
    document.setWritten(U("results"), resultsMember());
  value& written = document[U("status")];
  written[U("solveTimestamp")] = jsonText(solveTimestamp);
  written[U("solveTime")] = value::number((endTime - startTime) / 1000000);
  // Workbook runs get their model type and success flag added here, after the stage has run and
  // its type is known.
  if (workbookMode) {
    written[U("modelType")] = jsonText(ran.iType);
    written[U("success")] = value::boolean(success);
  }
  writeRunDocument(document);
}

}  // namespace DAG::Kelvo
