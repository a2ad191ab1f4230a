// Diagnosis of one stage, of a model without stages, or of a workbook or
// LP/MPS file: the stage runner in its diagnose mode, the document's status
// completed and written to the result file.

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/StageRun.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/engine/WorkflowTracker.h"

namespace DAG::Kelvo {

namespace {

using web::json::value;

}  // namespace

// A start time already taken is kept, so the reported duration then counts from that earlier
// instant. The JSON setting is process-wide and keeps members in insertion order.
void IModeler::startDiagnosis() {
  if (startTime == kInstantNotTaken) startTime = steadyNanoseconds();
  web::json::keep_object_element_order(true);
}

// The document must already hold a status with code and codeText, since at() throws otherwise. The
// status is a reference into the document, so the members added to it must be in place before
// serialize().
void IModeler::finishDiagnosis(value& document, const Vexaro::WString& stageKey) {
  StageMetrics& metrics = stageMetrics[stageKey];
  value& status = document.at(U("status"));
  metrics.statusCode = status.at(U("code")).as_integer();
  metrics.iStatusText = wideText(status.at(U("codeText")).as_string());
  endTime = steadyNanoseconds();
  solveTimestamp = makeTimeStamp();
  status[U("solveTimestamp")] = jsonText(solveTimestamp);
  // Integer division drops part milliseconds: 2,999,999 ns is written as 2.
  status[U("solveTime")] = value::number((endTime - startTime) / 1000000);
  status[U("modelType")] = jsonText(metrics.iType);
  status[U("success")] = value::boolean(success);
  writeTextFile(resultJSONFile, wideText(document.serialize()));
  if (tracker) tracker->state().completed = true;
}

void IModeler::diagnose(const Vexaro::WString& stage) {
  startDiagnosis();
  // An unparsed model ends the diagnosis here, before a result file is written.
  if (!ensureParsed()) return;
  Vexaro::WString name = stage;
  const Vexaro::StringVector stages = getStages(false);
  const bool standalone = isStandalone(false);
  // A sole stage replaces whatever name was passed; with several stages an empty name is refused
  // below, while a standalone model may keep it.
  if (!standalone && stages.size() == 1) name = stages[0];
  if (!standalone && name.empty()) throw DiagnosticsNotAvailable();
  StageMetrics& metrics = stageMetrics[name];
  metrics.iName = name;
  metrics.attempted = metrics.succeeded = true;
  DocumentMembers members;
  runStage(members, name, nullptr, false, RunDiagnose);
  value document = members.take();
  finishDiagnosis(document, name);
}

void IModeler::diagnoseExcelOrLPMPS(const Vexaro::WString& item) {
  startDiagnosis();
  isWorkbook = true;
  // The empty key must match the one given to finishDiagnosis, which reads the model type from the
  // same metrics entry.
  StageMetrics& metrics = stageMetrics[L""];
  metrics.iName.clear();
  metrics.attempted = metrics.succeeded = true;
  DocumentMembers members;
  runStage(members, model, item.empty() ? nullptr : &item, true, RunDiagnose);
  value document = members.take();
  finishDiagnosis(document, L"");
}

}  // namespace DAG::Kelvo
