// Stages run by the optimisation engine: the problem every such stage
// starts from (identity, parent results, inputs, progress callbacks, a
// workbook or LP/MPS file), the optimization and simulation runs, and
// calculation and decision stages through the calculator.

#include "dagkelvo/engine/EngineStages.h"

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/ProblemWiring.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/StageRun.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/engine/WorkflowTracker.h"
#include "dagkelvo/results/BrennixFrameReading.h"
#include "dagkelvo/results/DiagnosisReports.h"
#include "dagkelvo/results/StageDocuments.h"
#include "platform/pellum/InlineVariant.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <functional>

namespace DAG::Kelvo {

namespace {

using web::json::value;
using Corvane::DAG::CDAGProblem;
using Corvane::DAG::CJSONCalculator;

// Formats of the model text of each stage kind.
constexpr std::int32_t kLoadOptimizationText = 4146;
constexpr std::int32_t kLoadSimulationText = 8242;
constexpr std::int32_t kLoadFile = 0;
constexpr std::int32_t kSolveTypeDefault = -1;
constexpr std::int32_t kSaveResultDocument = 7;
// The results of a workbook model as XML.
constexpr std::int32_t kSaveXmlResults = -1;
// The optimize kind of the full diagnosis; every other setting diagnoses
// with kind 1.
constexpr std::int32_t kDiagnoseFully = 6;
constexpr std::int32_t kDiagnosisComplete = 100;

ProblemWiring& wiringOf(StageRun& run) {
  if (!run.wiring) run.wiring = std::make_shared<ProblemWiring>();
  return *run.wiring;
}

// The parent-result loader of the stage, reading from the result database
// when the run keeps its results there.
SolverDataLoader& parentLoader(IModeler& engine, StageRun& run) {
  SolverDataLoader& loader = wiringOf(run).loader;
  loader.storage = engine.resultDataStorage;
  loader.database = engine.resultDataStorage != Vexaro::Kelvo::StorageNone &&
                            engine.resultDatabase.isOpen()
                        ? &engine.resultDatabase
                        : nullptr;
  return loader;
}

// One pair (parent name, parent result document) per parent; a parent
// without a stage record fails the stage.
void addParentPairs(IModeler& engine, const Stage& stage, Corvane::DAG::CDAGProblemPairs& pairs) {
  for (const auto& parentName : stage.parents) {
    const std::shared_ptr<Stage> parent = engine.findStage(parentName);
    if (!parent) throw NoSuchStage(Vexaro::toUtf8(parentName).c_str());
    pairs.Set(parent->name, parent->resultFile);
  }
}

// The stage's input parameters as the engine's runtime parameters: bound to
// the parent result their value names, and holding their value table.
void addRuntimeParameters(const Stage& stage,
                          Corvane::DAG::CDAGInputRuntimeParamCollection& parameters) {
  for (const auto& parameter : stage.inputParameters) {
    const std::wstring& name = parameter->getStringProperty(L"name");
    if (name.empty()) continue;
    Corvane::DAG::CDAGInputRuntimeParam& runtime = parameters.LookUpCreate(name);
    const std::wstring& value = parameter->getStringProperty(L"value");
    if (!value.empty()) {
      const RuntimeParameterSource source = splitRuntimeParameterValue(value);
      runtime.set_ParentRepository(source.repository);
      runtime.set_Address(source.address);
    }
    if (hasNoValueTable(parameter->valueRows)) continue;
    Corvane::Data::CMemoryDataFrame table =
        toMemoryDataFrame(Vexaro::InlineVariant::toDataFrame(parameter->valueRows));
    table.set_Name(name);
    runtime.set_Value(std::move(table));
  }
}

// The input values the caller set for the stage, in ascending order of
// name, as texts on the engine's input parameters; with the unscoped values
// when there are none for the stage and the unscoped ones may serve.
void setInputValues(IModeler& engine, const StageRun& run, bool useUnscoped,
                    Corvane::DAG::CInputParameterCollection& parameters) {
  auto values = engine.inputParams.find(run.stage);
  if (values == engine.inputParams.end() && useUnscoped) values = engine.inputParams.find(L"");
  if (values == engine.inputParams.end()) return;
  for (const auto& [name, text] : values->second) parameters[name].set_ValueAsString(text);
}

// The stage's kind of a workbook or LP/MPS model, from the model type or
// the model's own kind parameters.
void decideWorkbookKind(IModeler& engine, StageRun& run, const Vexaro::WString& headers) {
  CDAGProblem& problem = *run.problem;
  problem.Load(run.modelRef, kLoadFile, headers);
  const bool otherLoadStatus = isOtherLoadStatus(problem.get_OptimizeStatus());
  run.stageType = engine.modelType;
  auto& params = problem.get_ModelParams();
  if (run.stageType.empty()) {
    if (params[L"OptModel"].get_Value() == 1.0) run.stageType = L"optimization";
    else if (params[L"SimModel"].get_Value() == 1.0) run.stageType = L"simulation";
    else if (params[L"CalcModel"].get_Value() == 1.0) run.stageType = L"calculation";
  }
  if (run.stageType.empty()) {
    if (otherLoadStatus) throw InvalidModelType();
    run.stageType = L"optimization";
  }
  engine.stageMetrics[run.stageKey].iType = run.stageType;
  if (engine.tracker) {
    engine.tracker->state().currentStageType = run.stageType;
    engine.tracker->progressCallback();
  }
}

// The text of the result file of response format 2: the stage document
// that format 1 answers with; after a failure what of it can still be
// made, with the failure's status.
std::string resultFileText(const StageRun& run,
                           const std::function<DocumentMembers()>& makeDocument) {
  if (!run.result.has(U("status"))) return makeDocument().serialize();
  DocumentMembers document;
  try {
    document = makeDocument();
  } catch (const std::exception&) {
  }
  document[U("status")] = run.result.at(U("status"));
  return document.serialize();
}

// The document of the calculator. The status is read at the calculation
// index the document's head used: reading the outputs of several
// calculations moves the index.
DocumentMembers calculationStageDocument(IModeler& engine, StageRun& run) {
  CJSONCalculator& calculator = *run.calculator;
  const std::int32_t headIndex = calculator.get_CalculationIndex();
  DocumentMembers document =
      makeCalculationStageMembers(calculator, stageDocumentContext(engine, run));
  calculator.set_CalculationIndex(headIndex);
  return document;
}

// The stage document of the problem's kind (a workbook calculated by a
// calculator made from the problem: the calculator's).
DocumentMembers problemStageDocument(IModeler& engine, StageRun& run) {
  if (run.calculator) return calculationStageDocument(engine, run);
  if (run.stageType == L"simulation")
    return makeSimulationStageMembers(*run.problem, stageDocumentContext(engine, run));
  return makeOptimizationStageMembers(*run.problem, stageDocumentContext(engine, run));
}

// The document or result file of a solved problem; its status code.
struct SolvedStatus {
  std::int32_t code;
  std::wstring text;
};

void answerWithResultFile(IModeler& engine, StageRun& run, const SolvedStatus& status) {
  if (engine.responseFormat == kResponseFormatXml && !run.workbookMode)
    throw Exception("XML response format can only be used for Excel models.");
  run.problem->Save(engine.resultJSONFile, engine.responseFormat == kResponseFormatXml
                                               ? kSaveXmlResults
                                               : kSaveResultDocument);
  value statusObject = value::object(true);
  statusObject[U("code")] = value::number(status.code);
  statusObject[U("codeText")] = value::string(Vexaro::toUtf8(status.text));
  run.result[U("status")] = std::move(statusObject);
}

bool answersWithFile(const IModeler& engine) {
  return engine.responseFormat == Vexaro::Kelvo::ResponseWithResults ||
         engine.responseFormat == kResponseFormatXml;
}

// The variables of integer or binary type.
std::int32_t countIntegerVariables(const CDAGProblem& problem) {
  const Corvane::DAG::OptimizationModel* model = problem.get_OptimizationModel();
  if (!model) return 0;
  return static_cast<std::int32_t>(std::count_if(
      model->variables().begin(), model->variables().end(),
      [](const Corvane::DAG::OptimizationVariable& v) { return v.integer; }));
}

// The stage's model text once its engine has read it: let go of, so that
// no copy of it is held while the stage runs and its results are written.
void releaseModelText(StageRun& run) { Vexaro::WString().swap(run.modelRef); }

std::int32_t runOptimization(IModeler& engine, StageRun& run, const Vexaro::WString& headers) {
  CDAGProblem& problem = *run.problem;
  if (!run.workbookMode) {
    problem.Load(run.modelRef, kLoadOptimizationText, headers);
    releaseModelText(run);
  }
  OptimizationMetrics& metrics = engine.stageMetrics[run.stageKey].optimization;
  metrics.numVariables = problem.get_NumVariables(Corvane::DAG::Element_Type_All);
  metrics.numIntegerVariables = countIntegerVariables(problem);
  metrics.numFunctions = problem.get_NumFunctions(Corvane::DAG::Element_Type_All);
  if (run.runMode == RunDiagnose) {
    problem.Optimize(engine.optimizationDiagnosticType == kDiagnoseFully ? kDiagnoseFully : 1, -1);
  } else {
    problem.Optimize(kSolveTypeDefault, -1);
  }
  problem.SaveExternalResults();
  if (run.runMode == RunDiagnose) {
    run.result =
        DocumentMembers(makeOptimizationDiagnosis(problem, engine.diagnosticVerboseFormat));
  } else if (answersWithFile(engine)) {
    answerWithResultFile(engine, run,
                         {problem.get_OptimizeStatus(), problem.get_OptimizeStatusText()});
  } else {
    run.result = makeOptimizationStageMembers(problem, stageDocumentContext(engine, run));
  }
  bool executed = false;
  const std::int32_t current = problem.get_OptimizationIndex();
  for (std::int32_t i = 0; i < problem.get_NumOptimizations() && !executed; ++i) {
    problem.set_OptimizationIndex(i);
    executed = problem.get_OptimizeStatus() != -10;
  }
  problem.set_OptimizationIndex(current);
  return executed ? problem.get_OptimizeStatus() : -1;
}

std::int32_t runSimulation(IModeler& engine, StageRun& run, const Vexaro::WString& headers) {
  CDAGProblem& problem = *run.problem;
  if (!run.workbookMode) {
    problem.Load(run.modelRef, kLoadSimulationText, headers);
    releaseModelText(run);
  }
  SimulationMetrics& metrics = engine.stageMetrics[run.stageKey].simulation;
  metrics.numUncertainVariables = problem.get_NumVariables(Corvane::DAG::Element_Type_Uncertain);
  metrics.numUncertainFunctions = problem.get_NumFunctions(Corvane::DAG::Element_Type_Uncertain);
  if (run.runMode == RunDiagnose) {
    run.result = DocumentMembers(makeSimulationDiagnosis(problem));
    return kDiagnosisComplete;
  }
  problem.Simulate(-1);
  problem.SaveExternalResults();
  if (answersWithFile(engine)) {
    answerWithResultFile(engine, run,
                         {problem.get_SimulateStatus(), problem.get_SimulateStatusText()});
  } else {
    run.result = makeSimulationStageMembers(problem, stageDocumentContext(engine, run));
  }
  return problem.get_SimulateStatus();
}

Vexaro::StringVector textList(const std::vector<std::wstring>& texts) {
  return Vexaro::StringVector(std::vector<Vexaro::WString>(texts.begin(), texts.end()));
}

}  // namespace

RuntimeParameterSource splitRuntimeParameterValue(const std::wstring& value) {
  const std::size_t dot = value.find(L'.');
  if (dot == std::wstring::npos) return {value, value};
  return {value.substr(0, dot), value.substr(dot + 1)};
}

StageDocumentContext stageDocumentContext(IModeler& engine, const StageRun& run) {
  StageDocumentContext context;
  context.resultDataStorage = engine.resultDataStorage;
  context.database = &engine.resultDatabase;
  context.resultIndex = &engine.resultIndex;
  context.terminal = run.terminal;
  context.standalone = run.standalone;
  context.simplify = run.terminal && engine.simplifyFinalResults;
  context.keep = run.terminal || engine.keepIntermediateResults;
  context.databaseKept = engine.keepsResultDatabase();
  context.runMode = run.runMode;
  if (run.stageRecord) {
    context.stageName = run.stage;
    context.requested = textList(run.stageRecord->allResults);
    context.bindings = textList(run.stageRecord->resultsForBindings);
    context.solutionNumber = run.stageRecord->solutionIndex;
  } else if (run.problem && !run.problem->get_RequestedResults().empty()) {
    // A workbook model asks the results of its elements itself.
    context.elementRequests = &run.problem->get_RequestedResults();
  }
  return context;
}

void prepareStageProblem(IModeler& engine, StageRun& run) {
  run.problem = std::make_unique<CDAGProblem>();
  CDAGProblem& problem = *run.problem;
  problem.set_Name(run.stageKey);
  problem.set_ID(run.resourceId);
  problem.set_UserID(engine.userID);
  problem.set_DataPath(engine.dataPath);
  problem.get_ModelParams()[L"LoadModelExceptions"].set_Value(0);
  problem.set_ResultDocumentMaker([&engine, &run] {
    return resultFileText(run, [&engine, &run] { return problemStageDocument(engine, run); });
  });
  if (engine.extension) problem.get_ModelParams()[L"UseExcelAutoforDataTransfer"].set_Value(1);
  problem.get_Pairs().set_Loader(&parentLoader(engine, run));
  if (run.stageRecord) {
    addParentPairs(engine, *run.stageRecord, problem.get_Pairs());
    addRuntimeParameters(*run.stageRecord, problem.get_RuntimeParams());
  }
  for (const auto& [name, text] : engine.sipModels) {
    Corvane::DAG::CDAGStochasticInfoPacket packet;
    packet.set_Name(name);
    packet.set_Value(text);
    problem.get_StochasticInfoPackets().Add(packet);
  }
  ProblemWiring& wiring = wiringOf(run);
  wiring.progress = std::make_unique<OSEvaluator>(engine.tracker);
  problem.get_Evaluators()[kProgressEvaluationKind].set_Evaluator(wiring.progress.get());
  if (engine.includeMIPEvaluator) {
    wiring.integerProgress = std::make_unique<OSMIPEvaluator>(engine.tracker);
    problem.get_Evaluators()[kMIPEvaluationKind].set_Evaluator(wiring.integerProgress.get());
  }
  wiring.messages = std::make_unique<OSMessageCallbackEvaluator>(engine.tracker);
  wiring.messageCallback = std::make_unique<Corvane::CSolverMsgCallback>(
      problem, kProgressMessageMask, wiring.messages.get());
  setInputValues(engine, run, run.workbookMode, problem.get_InputParams());
  if (run.runMode == RunDiagnose) {
    problem.get_ModelParams()[L"DesiredModel"].set_Value(engine.intendedOptimizationModelType);
    problem.get_ModelParams()[L"UseOfUncertainty"].set_Value(engine.intendedUseOfUncertainty);
  } else if (run.runMode == RunCalculationOnly) {
    problem.get_ModelParams()[L"SolveMode"].set_Value(7);
  }
  if (run.workbookMode) decideWorkbookKind(engine, run, customHeaderText(engine.customHeaders));
}

std::int32_t runOptimizationOrSimulationStage(IModeler& engine, StageRun& run) {
  const Vexaro::WString headers = customHeaderText(engine.customHeaders);
  if (run.stageType == L"optimization") return runOptimization(engine, run, headers);
  if (run.stageType == L"simulation") return runSimulation(engine, run, headers);
  throw InvalidModelType();
}

std::int32_t runCalculationStage(IModeler& engine, StageRun& run) {
  if (run.stageType != L"calculation" && run.stageType != L"decision") throw InvalidModelType();
  if (run.workbookMode) {
    run.calculator = std::make_unique<CJSONCalculator>(*run.problem);
    run.calculator->set_Name(L"");
  } else {
    run.calculator = std::make_unique<CJSONCalculator>();
    run.calculator->set_Name(run.stageKey);
  }
  CJSONCalculator& calculator = *run.calculator;
  calculator.set_ResultDocumentMaker([&engine, &run] {
    return resultFileText(run, [&engine, &run] { return calculationStageDocument(engine, run); });
  });
  calculator.set_ID(run.resourceId);
  calculator.set_UserID(engine.userID);
  if (!run.workbookMode) {
    calculator.get_Pairs().set_Loader(&parentLoader(engine, run));
    if (run.stageRecord) {
      addParentPairs(engine, *run.stageRecord, calculator.get_Pairs());
      addRuntimeParameters(*run.stageRecord, calculator.get_RuntimeParams());
    }
    calculator.set_DataPath(engine.dataPath);
    setInputValues(engine, run, false, calculator.get_InputParams());
    calculator.Execute(run.modelRef, customHeaderText(engine.customHeaders));
    releaseModelText(run);
  }
  calculator.Calculate();
  engine.stageMetrics[run.stageKey].calculation.numObservations =
      calculator.get_Observations().get_Count();
  if (run.runMode == RunDiagnose) {
    run.result = DocumentMembers(makeDecisionDiagnosis(calculator));
    return kDiagnosisComplete;
  }
  calculator.SaveExternalResults();
  // The results are written from the observations alone: the model's
  // formulas (a workbook's cells) need not be held while their text is
  // made.
  calculator.ReleaseModel();
  if (run.workbookMode) run.problem->ReleaseModel();
  if (engine.responseFormat == Vexaro::Kelvo::ResponseWithResults) {
    calculator.SaveResults(engine.resultJSONFile);
    value status = value::object(true);
    status[U("code")] = value::number(calculator.get_Status());
    status[U("codeText")] = value::string(Vexaro::toUtf8(calculator.get_StatusText()));
    run.result[U("status")] = std::move(status);
    return calculator.get_Status();
  }
  run.result = calculationStageDocument(engine, run);
  return calculator.get_Status();
}

}  // namespace DAG::Kelvo
