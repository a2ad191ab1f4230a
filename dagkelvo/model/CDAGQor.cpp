/*
 * Ties a reading of a workflow or model to a context, passes the outcome to the engine's interface
 * and answers later questions about the stages. Each reading replaces the one before it in the
 * same context. After parseModel the reading stays attached, so stage texts and pipelines can be
 * asked for until the next reading or release. generateInterface uses the same start but drops
 * everything at its end, so such questions find nothing after it.
 */
#include "dagkelvo/model/CDAGQor.h"

#include "dagkelvo/model/CDAGModelReader.h"
#include "dagkelvo/model/EngineRecord.h"
#include "dagkelvo/model/WorkflowRecords.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorReport.h"

#include <new>

namespace {

// What a reading attaches to its context: the flow record and the reader.
struct WorkflowReading : kelvo::AttachedWorkflow {
  // Declared before the reader, which holds a reference to it, so that the reader is destroyed
  // first.
  FlowRecord flow;
  std::unique_ptr<CDAGModelReader> reader;
};

}  // namespace

// Only the address is kept, so the interface must outlive this object.
CDAGQor::CDAGQor(IDAGApi& api) : api_(&api) {}

CDAGQor::~CDAGQor() { release(); }

// Prepares the context and attaches a new reader to it. Null means that memory ran out; a file
// that cannot be read still gives a reader, with the error recorded in the context.
CDAGModelReader* CDAGQor::beginReading(const char* path, const wchar_t* text) {
  try {
    if (!context_) context_ = std::make_unique<kelvo::Context>();
    kelvo::Context& context = *context_;
    // The old reading goes before the error state is cleared, so nothing of it mixes with the new
    // one.
    context.workflow.reset();
    if (!context.errorLocation) context.errorLocation = std::make_unique<kelvo::CellLocation>();
    if (!context.errorDetail) context.errorDetail = std::make_unique<kelvo::ErrorDetail>();
    if (!context.diagnostics) context.diagnostics = std::make_unique<kelvo::DiagnosticsRecord>();
    context.clearError(-1);
    context.errorDetail->detail.clear();
    context.modelKind = 0;
    auto reading = std::make_unique<WorkflowReading>();
    reading->reader = std::make_unique<CDAGModelReader>(&context, reading->flow, path, text);
    CDAGModelReader* reader = reading->reader.get();
    // Moving the pointer leaves the record where it is, so the reader's reference to the flow
    // stays valid.
    context.workflow = std::move(reading);
    return reader;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CDAGModelReader* CDAGQor::reader() const {
  if (!context_ || !context_->workflow) return nullptr;
  // The cast relies on beginReading attaching nothing but a WorkflowReading.
  return static_cast<WorkflowReading*>(context_->workflow.get())->reader.get();
}

FlowRecord* CDAGQor::flow() const {
  if (!context_ || !context_->workflow) return nullptr;
  return &static_cast<WorkflowReading*>(context_->workflow.get())->flow;
}

bool CDAGQor::parseModel(const char* path, const wchar_t* text) {
  CDAGModelReader* modelReader = beginReading(path, text);
  if (!modelReader) return false;
  // Loading happens in the reader's constructor, so its error has to be checked before any reading
  // starts.
  if (context_->errorCount == 0 && modelReader->readModel()) {
    registerStages(*api_);
    return true;
  }
  reportErrors(*api_);
  return false;
}

// Does nothing when the context yields no report.
void CDAGQor::reportErrors(IDAGApi& api) {
  const std::optional<kelvo::ErrorReportTexts> report = kelvo::errorReportOf(context_.get());
  if (!report) return;
  api.reportModelError(report->errorCount, report->diagnosticCount, report->code,
                       report->firstDiagnosticType, report->location.c_str(),
                       report->message.c_str());
}

// Each stage is announced before its details, which refer to it by name, and the flow's own texts
// come last. It is called only after a successful read, when the results for the children are
// known.
void CDAGQor::registerStages(IDAGApi& api) {
  const FlowRecord* record = flow();
  if (!record) return;
  for (const std::unique_ptr<StageRecord>& stage : record->stages) {
    api.addStage(stage->name, stage->modelType, stage->stageType, stage->parents.texts(),
                 stage->bindings, stage->dataSources, stage->bindingProperties,
                 stage->resultsForChildren.texts(), stage->outputResults, stage->solutionIndex,
                 stage->firstLine, stage->lastLine);
    api.setStageModelInfo(stage->name, stage->invokeModel, stage->usingText, stage->modelName,
                          stage->modelDescription, stage->modelRecency, stage->displayPrecision);
    for (const InputItem& item : stage->inputs.items())
      api.addInputParameter(stage->name, item.name, item.type, inlineRowsOf(item.rows),
                            item.textProperties);
    for (const DatasetParameter& parameter : stage->datasetParameters)
      api.setInputParameterDetails(
          stage->name, parameter.name, true, parameter.textProperties, parameter.numberProperties,
          inlineRowsOf(parameter.rows), parameter.indexColumns, parameter.selectedColumns,
          parameter.excludedColumns, parameter.columnNames, parameter.rowNames);
  }
  api.setFlowName(record->flowName, record->responseFormat, record->description, record->comment);
}

void CDAGQor::release() { context_.reset(); }

// Null when nothing is attached as well as for an unknown stage.
const wchar_t* CDAGQor::getStageModel(const std::wstring& stage) const {
  const CDAGModelReader* modelReader = reader();
  return modelReader ? modelReader->stageText(stage) : nullptr;
}

bool CDAGQor::getPipeline(const std::wstring& stageName, std::vector<std::wstring>& names) {
  CDAGModelReader* modelReader = reader();
  if (!modelReader) {
    // The reader's pipeline clears the list itself; doing it here too means that old names never
    // remain after a failure.
    names.clear();
    return false;
  }
  return modelReader->pipeline(stageName, names);
}

// Reads the first stage or the single model and returns its interface document, or an empty string
// after any failure, which is reported first if the context exists.
std::wstring CDAGQor::generateInterface(const char* path, const wchar_t* text) {
  std::optional<std::wstring> document;
  if (CDAGModelReader* modelReader = beginReading(path, text)) {
    if (context_->errorCount != 0 || !modelReader->readInterfaceModel()) {
      reportErrors(*api_);
    } else if (EngineRecord* record = EngineRecord::create(*context_, nullptr, 1, 8, false)) {
      document = record->writeInterface(*modelReader, *flow());
      if (context_->errorCount != 0) {
        reportErrors(*api_);
        // A document written while an error was recorded is not handed out.
        document.reset();
      }
      context_->engineRecord.reset();
    } else {
      reportErrors(*api_);
    }
  }
  // The document is a string of its own, so it survives the release of the context.
  release();
  return document.value_or(std::wstring());
}
