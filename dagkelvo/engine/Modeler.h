/*
 * Gives host programs one object for a workflow model: settings go in through the setters, a solve
 * or diagnose call runs it, and status, metrics and results are read afterwards. That state lives
 * in the engine behind the single private pointer, whose type is only declared here, so hosts
 * compile without the engine's own header. The engine keeps the outcome of its parse, so inputs
 * that parsing uses, such as the model and its source, belong before the first call that parses.
 */
#pragma once
// The workflow modeler that host programs drive: a thin facade over one
// engine object, deep-copied with the facade. Setters return the facade so
// that calls chain (setIncludeMIPEvaluator returns nothing). A moved-from
// facade may only be destroyed or assigned by move.

#include "dagkelvo/engine/DiagnosticTypes.h"
#include "dagkelvo/engine/StageInfo.h"
#include "dagkelvo/engine/StageMetrics.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

#include <cstdint>
#include <memory>

namespace DAG::Kelvo {

// Stays incomplete for hosts. A std::unique_ptr member accepts that, but deleting the engine needs
// the full type, so the destructor and the move operations are defined in Modeler.cpp; defaulting
// them inside this class would break the hosts' build.
class IModeler;
class WorkflowTracker;

// The status message of a workflow run whose result database could not be
// written whole (a full disk): the run failed.
inline constexpr const wchar_t* kUnwrittenResultDatabaseText =
    L"Unable to write the result database.";

class Modeler {
 public:
  using WString = Vexaro::WString;

  Modeler();
  Modeler(const Modeler& other);
  Modeler(Modeler&& other) noexcept;
  Modeler& operator=(const Modeler& other);
  Modeler& operator=(Modeler&& other) noexcept;
  ~Modeler();

  // The value is a path when the model source is ModelFile, and the model text otherwise.
  Modeler& setModel(const WString& text);
  // Refers to the engine's own string: a later setModel shows through it, and it dangles once that
  // engine is destroyed. Copy the value to keep it.
  const WString& getModel() const;
  Modeler& setModelSource(Vexaro::Kelvo::ModelSourceType type);
  Vexaro::Kelvo::ModelSourceType getModelSource() const;
  Modeler& setModelType(const WString& text);
  const WString& getModelType() const;
  Modeler& setName(const WString& text);
  const WString& getName() const;
  Modeler& setDataPath(const WString& text);
  const WString& getDataPath() const;
  Modeler& setUserID(const WString& text);
  const WString& getUserID() const;
  Modeler& setResourceID(const WString& text);
  const WString& getResourceID() const;
  // A model that the reader rejects leaves a document here too, with its status and null
  // "results"; failing to write it does not change the status.
  Modeler& setResultJSONFile(const WString& path);
  const WString& getResultJSONFile() const;
  Modeler& setResultDBFile(const WString& path);
  const WString& getResultDBFile() const;
  Modeler& setExistingResultJSONFile(const WString& path);
  const WString& getExistingResultJSONFile() const;
  Modeler& setExistingResultDBFile(const WString& path);
  const WString& getExistingResultDBFile() const;
  Modeler& setResultDataStorage(Vexaro::Kelvo::DataStorageType type);
  Vexaro::Kelvo::DataStorageType getResultDataStorage() const;
  Modeler& setResponseFormat(Vexaro::Kelvo::ResponseFormatType format);
  Vexaro::Kelvo::ResponseFormatType getResponseFormat() const;
  Modeler& setCalculationOnly(bool value);
  bool getCalculationOnly() const;
  Modeler& setKeepIntermediateResults(bool value);
  bool getKeepIntermediateResults() const;
  Modeler& setSimplifyFinalResults(bool value);
  bool getSimplifyFinalResults() const;
  void setIncludeMIPEvaluator(bool value);
  bool getIncludeMIPEvaluator() const;
  Modeler& setDiagnosticVerboseFormat(bool value);
  bool getDiagnosticVerboseFormat() const;
  Modeler& setOptimizationDiagnosticType(Diagnostic::OptimizationDiagnosticType type);
  Diagnostic::OptimizationDiagnosticType getOptimizationDiagnosticType() const;
  Modeler& setIntendedOptimizationModelType(Diagnostic::IntendedOptimizationModelType type);
  Diagnostic::IntendedOptimizationModelType getIntendedOptimizationModelType() const;
  Modeler& setIntendedUseOfUncertainty(Diagnostic::IntendedUseOfUncertaintyType type);
  Diagnostic::IntendedUseOfUncertaintyType getIntendedUseOfUncertainty() const;
  // Overloaded by argument: with a bool it sets the flag and returns the facade, without one it
  // reads the flag. The next two pairs work alike.
  Modeler& isExtension(bool value);
  bool isExtension() const;
  Modeler& isCloudAppSource(bool value);
  bool isCloudAppSource() const;
  Modeler& isContainer(bool value);
  bool isContainer() const;
  // Replaces the whole list; names from an earlier call are not kept.
  Modeler& setStagesToSkip(const Vexaro::StringVector& stages);
  const Vexaro::StringVector& getStagesToSkip() const;
  // The tracker is kept by address; the caller keeps it alive while runs go.
  Modeler& setWorkflowTracker(WorkflowTracker& tracker);
  Modeler& setCustomHeader(const WString& name, const WString& value);
  // std::out_of_range for a name never set.
  const WString& getCustomHeader(const WString& name) const;
  Modeler& setFittedModel(const WString& name, const WString& model);
  const WString& getFittedModel(const WString& name) const;
  Modeler& setFittedResultFile(const WString& stage, const WString& path);
  // Returned by value, unlike getFittedModel, so the caller's string does not depend on the
  // engine's lifetime.
  WString getFittedResultFile(const WString& stage) const;
  Modeler& setReusableModel(const WString& reference, const WString& model);
  const WString& getReusableModel(const WString& reference) const;
  Modeler& setSipModel(const WString& name, const WString& model);
  const WString& getSipModel(const WString& name) const;
  Modeler& setStageResourceID(const WString& stage, const WString& id);
  WString getStageResourceID(const WString& stage) const;
  // "stage.name" or "name" (unscoped); IncorrectParameter for more dots.
  Modeler& setInputParam(const WString& name, const WString& value);
  // Takes stage and name as separate arguments, where setInputParam takes them joined by a dot.
  WString getInputParam(const WString& stage, const WString& name) const;

  // Speaks for the run as a whole, StatusParseError after a rejected model; the overload with a
  // stage asks about that stage.
  std::int32_t getStatusCode() const;
  const WString& getStatusMessage() const;
  // Milliseconds of the last run; 0 before a run has ended.
  std::int64_t getSolveTime() const;
  WString getSolveTimestamp() const;

  void solve(const WString& stage);
  void solve();
  void solveExcelOrLPMPS(const WString& item);
  void diagnose(const WString& stage);
  void diagnose();
  void diagnoseExcelOrLPMPS(const WString& item);
  bool isStandalone();
  Vexaro::StringVector getStages();
  Vexaro::StringVector getOrderedStages();
  Vexaro::StringVector getTerminalStages();
  Vexaro::StringVector getSucceededStages() const;
  Vexaro::StringVector getPipeline(const WString& name);
  Vexaro::StringVector getEvaluations() const;
  StageInfo getStageInformation(const WString& stage);
  StageMetrics getStageMetrics(const WString& stage) const;
  StageInfo getModelInformation();
  StageMetrics getModelMetrics();
  std::int32_t getStatusCode(const WString& stage) const;
  const WString& getStatusMessage(const WString& stage) const;
  Vexaro::DataFrame getResult(const WString& stage, const WString& name);
  Vexaro::DataFrame getResult(const WString& name);
  static WString getResultAsJSON(const WString& path, const WString& resultName);
  static Vexaro::DataFrame getResultAsDataFrame(const WString& path, const WString& resultName);
  WString generateInterface(const WString& model, Vexaro::Kelvo::ModelSourceType kind,
                            const WString& invocationName);

 private:
  // The default and copy constructors fill this, and a move out of the facade leaves it null.
  // unique_ptr does not pass const on to its target, so the compiler will not stop a const method
  // from changing the engine.
  std::unique_ptr<IModeler> engine_;
};

}  // namespace DAG::Kelvo
