#pragma once
// The workflow engine object: every setting of a run, the registered model,
// the per-stage results of the last run and the run status. The model reader
// registers the model through the IDAGApi slots.

#include "dagkelvo/engine/DAGModelCallback.h"
#include "dagkelvo/engine/EngineState.h"
#include "dagkelvo/engine/StageInfo.h"
#include "dagkelvo/engine/StageReader.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/IDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>

class CDAGQor;

namespace web::json {
class value;
}

namespace DAG::Kelvo {

class RunDocument;
class DocumentMembers;
class StageSteps;
struct StageRun;

class IModeler : public DAGModelCallback, public EngineState {
 public:
  // Defaults, and a model reader bound to this object.
  IModeler();
  // A copy of a loaded engine shares its reader (and so the loaded model);
  // a copy of one not yet loaded gets a reader of its own, bound to the
  // copy. The copy's result database starts closed: a database handle has
  // one owner.
  IModeler(const IModeler& other);
  IModeler& operator=(const IModeler& other);
  // The reader's interpreter state is released by its last owner.
  ~IModeler() override;

  void reportModelError(std::int32_t errorCount, std::int32_t diagnosticCount,
                        std::int32_t errorCode, std::int32_t firstDiagnosticType,
                        const wchar_t* locationText, const wchar_t* message) override;
  void addStage(const std::wstring& name, const std::wstring& declaredType,
                const std::wstring& sectionType, const TextList& parents, const TextRows& bindings,
                const TextRows& dataSources, std::vector<StringProperties> datasetBindings,
                const TextList& resultsForBindings, const TextList& allResults,
                std::int32_t solutionIndex, std::int32_t extraValue1,
                std::int32_t extraValue2) override;
  void setStageModelInfo(const std::wstring& name, const std::wstring& invokeModel,
                         const std::wstring& usingText, const std::wstring& modelName,
                         const std::wstring& modelDescription, const std::wstring& recency,
                         double displayPrecision) override;
  void setFlowName(const std::wstring& flowName, const std::wstring& responseFormatText,
                   const std::wstring& headerText1, const std::wstring& headerText2) override;
  void addInputParameter(const std::wstring& stageName, const std::wstring& parameterName,
                         const std::wstring& entryText, const Vexaro::InlineRows& valueLists,
                         const StringProperties& stringProperties) override;
  void setInputParameterDetails(const std::wstring& stageName, const std::wstring& parameterName,
                                bool apply, const StringProperties& stringProperties,
                                const NumberProperties& numberProperties,
                                const Vexaro::InlineRows& valueLists, const TextList& indexColumns,
                                const TextList& selectedColumns, const TextList& excludedColumns,
                                const TextList& columnNames, const TextList& rowNames) override;

  // Splits "stage.name" or "name" (unscoped); more than one "." throws
  // IncorrectParameter and stores nothing.
  void setInputParam(const Vexaro::WString& name, const Vexaro::WString& value);
  // Throws std::out_of_range for a name never set.
  const Vexaro::WString& getCustomHeader(const Vexaro::WString& name) const;
  // Milliseconds from startTime to endTime; 0 while either is not taken.
  std::int64_t getSolveTime() const;

  // Read side of the per-key settings: plain table reads, exact keys.
  const Vexaro::WString& getFittedModel(const Vexaro::WString& name) const;
  Vexaro::WString getFittedResultFile(const Vexaro::WString& stage) const;
  const Vexaro::WString& getReusableModel(const Vexaro::WString& reference) const;
  const Vexaro::WString& getSipModel(const Vexaro::WString& name) const;
  Vexaro::WString getStageResourceID(const Vexaro::WString& stage) const;
  Vexaro::WString getInputParam(const Vexaro::WString& stage, const Vexaro::WString& name) const;

  // Loads the model once: flags a workbook or LP/MPS file, or has the
  // reader parse the model text (or file). False, with the status set and
  // the error document written to resultJSONFile, when the reader rejected
  // it; the outcome is kept. Throws "Unrecognized file format" (and the
  // reader's or file's exceptions) without keeping anything.
  bool ensureParsed();

  // Runs, queries and look-ups of the loaded model.
  void solve(const Vexaro::WString& stage);
  void solve();
  void solveExcelOrLPMPS(const Vexaro::WString& item);
  void diagnose(const Vexaro::WString& stage);
  void diagnoseExcelOrLPMPS(const Vexaro::WString& item);
  bool isStandalone(bool checkSyntax);
  Vexaro::StringVector getStages(bool checkSyntax);
  Vexaro::StringVector getOrderedStages(bool checkSyntax);
  Vexaro::StringVector getTerminalStages(bool checkSyntax);
  Vexaro::StringVector getSucceededStages() const;
  Vexaro::StringVector getPipeline(const Vexaro::WString& name, bool allowEmptyName,
                                   bool checkSyntax);
  Vexaro::StringVector getPredecessors(const Vexaro::WString& name, bool checkSyntax);
  Vexaro::StringVector getSuccessors(const Vexaro::WString& name, bool checkSyntax);
  bool isTerminal(const Vexaro::WString& name, bool checkSyntax);
  Vexaro::StringVector getEvaluations() const;
  StageInfo getStageInformation(const Vexaro::WString& stage, bool allowEmptyName,
                                bool checkSyntax);
  StageMetrics getStageMetrics(const Vexaro::WString& stage) const;
  StageMetrics getModelMetrics();
  std::int32_t getStatusCode(const Vexaro::WString& stage) const;
  const Vexaro::WString& getStatusMessage(const Vexaro::WString& stage) const;
  Vexaro::DataFrame getResult(const Vexaro::WString& stage, const Vexaro::WString& name);
  static Vexaro::WString getResultAsJSON(const Vexaro::WString& path,
                                         const Vexaro::WString& resultName);
  static Vexaro::DataFrame getResultAsDataFrame(const Vexaro::WString& path,
                                                const Vexaro::WString& resultName);
  Vexaro::WString generateInterface(const Vexaro::WString& model,
                                    Vexaro::Kelvo::ModelSourceType kind,
                                    const Vexaro::WString& invocationName);

  // Runs one stage, or in workbook mode the workbook or LP/MPS model at the
  // path stage (item: the part of it to run, or null), and leaves its
  // document in result. Run mode 1 solves, 2 diagnoses, 3 solves in
  // calculation-only mode. A failure of the stage ends in the document's
  // "status" and the run status; only a failed save of partial results
  // throws.
  void runStage(DocumentMembers& result, const Vexaro::WString& stage, const Vexaro::WString* item,
                bool workbookMode, std::int32_t runMode);
  // Adds the "results" entries of an earlier run document that belong to
  // stage (named stage or starting with stage + ".") to the result index.
  void mergeStageResults(const Vexaro::WString& stage, const web::json::value& document);
  // Saves the open result database to path when results go to a database.
  void saveResultDatabase(const Vexaro::WString& path);
  // The open result database is a file that the run keeps: a database file,
  // or the mixed database saved to its file with the intermediate results.
  bool keepsResultDatabase() const;

  Vexaro::Database::IDatabase resultDatabase;
  std::shared_ptr<CDAGQor> modelReader;

  // Puts a reader in the place of modelReader for this object (not its
  // copies); the reader must outlive the object's loads and queries.
  void useReaderStandIn(StageReader& reader) { readerStandIn_ = &reader; }
  // Puts other kind-specific stage steps in the place of the engine's own,
  // for this object; they must outlive its runs.
  void useStageStepsStandIn(StageSteps& steps) { stepsStandIn_ = &steps; }

 private:
  // Loads the model; with checkSyntax, a rejected model throws
  // "Syntax error. " and the status message.
  void checkParsed(bool checkSyntax);
  // The reader's parse and pipeline, through the stand-in when one is set.
  bool readerParse(const char* path, const wchar_t* text);
  bool readerPipeline(const std::wstring& name, std::vector<std::wstring>& names);
  const wchar_t* readerStageModel(const std::wstring& name);
  StageSteps& stageSteps();

  // Steps of the stage runner.
  void prepareNamedStage(StageRun& run);
  // The model of a stage that invokes a reusable model, once its interface
  // fits the stage's; a workbook switches the stage to workbook mode.
  // Throws UnableToLocateReusableModel or InterfaceModelMismatch.
  void resolveReusableModel(StageRun& run);
  bool reuseEarlierResult(StageRun& run);
  bool skipForFailedParent(StageRun& run);
  std::int32_t dispatchStage(StageRun& run);
  void failStage(StageRun& run, std::int32_t engineCode, const web::json::value& code,
                 const Vexaro::WString& codeText);
  void savePartialResults(StageRun& run);

  // Steps of the solve drivers.
  void startRun();
  std::int32_t stageRunMode() const;
  void solveSingleModel();
  void solveWithoutStages(const Vexaro::WString& stage, const Vexaro::WString* item,
                          bool workbookMode);
  // The model path's last element from its last "." ("" without one).
  Vexaro::WString modelFileExtension() const;
  void openResultDatabase();
  void moveUnscopedParametersTo(const Vexaro::WString& stage);
  void runStageLoop(RunDocument& document, const Vexaro::StringVector& stages);
  void finishFlowDocument(RunDocument& document, const Vexaro::StringVector& stages,
                          const Vexaro::StringVector& kept);
  // The "results" member written as text.
  std::string resultsMember() const;
  void writeRunDocument(const DocumentMembers& document);
  void writeRunDocument(RunDocument& document);
  void noteUnwrittenResultFile();
  // Writes the status document of a rejected model to resultJSONFile.
  void reportRejectedModel();

  // Steps of the diagnose drivers: the start time once, and the finished
  // document's status, the stage's record and the result file.
  void startDiagnosis();
  void finishDiagnosis(web::json::value& document, const Vexaro::WString& stageKey);

  // The reader a copy of other starts with.
  std::shared_ptr<CDAGQor> readerForCopyOf(const IModeler& other);
  // Lets go of the reader, releasing its interpreter state when this was
  // its last owner.
  void dropModelReader();

  StageReader* readerStandIn_ = nullptr;
  StageSteps* stepsStandIn_ = nullptr;
  // While the solve loop runs: whether one of its stages has not succeeded.
  // Until one has, no stage can have a failed parent, and the parent check
  // is spared its walk over the stage's pipeline.
  std::optional<bool> failedStageInLoop_;
};

}  // namespace DAG::Kelvo
