/*
 * Passes calls on the facade to the IModeler it owns, which holds the settings, the run state and
 * the results. Most setters write an engine field or map entry directly, while runs, stage queries
 * and result reads are engine calls. The non-static setters, getters, runs and queries dereference
 * engine_ without a check, so they need a facade that has not been moved from. Setting a value
 * starts no work: the engine uses it when a later call parses or runs the model.
 */
#include "dagkelvo/engine/Modeler.h"

#include "dagkelvo/engine/IModeler.h"

#include <memory>

namespace DAG::Kelvo {

Modeler::Modeler() : engine_(std::make_unique<IModeler>()) {}

// The new engine comes from IModeler's copy constructor, so a later setter on one facade does not
// reach the other's engine. other is dereferenced and must still own an engine.
Modeler::Modeler(const Modeler& other) : engine_(std::make_unique<IModeler>(*other.engine_)) {}

// Hands over the pointer without copying the engine and leaves other.engine_ null. References
// obtained earlier from other's getters stay valid, since they point into the same engine.
Modeler::Modeler(Modeler&& other) noexcept = default;

// Assigns into the engine already owned instead of replacing it, so both sides must own one: after
// b = std::move(a), a = c would dereference a null pointer, while a = std::move(c) works. The test
// skips assigning an engine to itself.
Modeler& Modeler::operator=(const Modeler& other) {
  if (this != &other) *engine_ = *other.engine_;
  return *this;
}

// Destroys the engine held until now, if there is one, and takes over the other; references into
// the old engine then dangle.
Modeler& Modeler::operator=(Modeler&& other) noexcept = default;

Modeler::~Modeler() = default;

// Stores the value without parsing it. ensureParsed keeps its outcome, a rejection by the reader
// included, and this setter does not clear it, so the model has to be set before the first call
// that parses. The exception "Unrecognized file format" leaves no outcome behind: another model
// can then be set and tried.
Modeler& Modeler::setModel(const WString& value) {
  engine_->model = value;
  return *this;
}
const Vexaro::WString& Modeler::getModel() const { return engine_->model; }

// Decides how ensureParsed treats the model. With ModelFile, a text file such as "flows/a.json"
// must start with { and end with }, outer white space aside, before the reader gets its path. With
// another value the text goes to the reader as it is, without that test.
Modeler& Modeler::setModelSource(Vexaro::Kelvo::ModelSourceType value) {
  engine_->modelSource = value;
  return *this;
}
Vexaro::Kelvo::ModelSourceType Modeler::getModelSource() const { return engine_->modelSource; }

Modeler& Modeler::setModelType(const WString& value) {
  engine_->modelType = value;
  return *this;
}
const Vexaro::WString& Modeler::getModelType() const { return engine_->modelType; }

Modeler& Modeler::setName(const WString& value) {
  engine_->name = value;
  return *this;
}
const Vexaro::WString& Modeler::getName() const { return engine_->name; }

Modeler& Modeler::setDataPath(const WString& value) {
  engine_->dataPath = value;
  return *this;
}
const Vexaro::WString& Modeler::getDataPath() const { return engine_->dataPath; }

Modeler& Modeler::setUserID(const WString& value) {
  engine_->userID = value;
  return *this;
}
const Vexaro::WString& Modeler::getUserID() const { return engine_->userID; }

// Appears as "id" in the error status document of a rejected model; when it is empty, that member
// is left out.
Modeler& Modeler::setResourceID(const WString& value) {
  engine_->resourceID = value;
  return *this;
}
const Vexaro::WString& Modeler::getResourceID() const { return engine_->resourceID; }

// A rejected model has its error status document written to this path during parsing, so set it
// before the first call that parses.
Modeler& Modeler::setResultJSONFile(const WString& value) {
  engine_->resultJSONFile = value;
  return *this;
}
const Vexaro::WString& Modeler::getResultJSONFile() const { return engine_->resultJSONFile; }

Modeler& Modeler::setResultDBFile(const WString& value) {
  engine_->resultDBFile = value;
  return *this;
}
const Vexaro::WString& Modeler::getResultDBFile() const { return engine_->resultDBFile; }

Modeler& Modeler::setExistingResultJSONFile(const WString& value) {
  engine_->existingResultJSONFile = value;
  return *this;
}
const Vexaro::WString& Modeler::getExistingResultJSONFile() const {
  return engine_->existingResultJSONFile;
}

Modeler& Modeler::setExistingResultDBFile(const WString& value) {
  engine_->existingResultDBFile = value;
  return *this;
}
const Vexaro::WString& Modeler::getExistingResultDBFile() const {
  return engine_->existingResultDBFile;
}

Modeler& Modeler::setResultDataStorage(Vexaro::Kelvo::DataStorageType value) {
  engine_->resultDataStorage = value;
  return *this;
}
Vexaro::Kelvo::DataStorageType Modeler::getResultDataStorage() const {
  return engine_->resultDataStorage;
}

Modeler& Modeler::setResponseFormat(Vexaro::Kelvo::ResponseFormatType value) {
  engine_->responseFormat = value;
  return *this;
}
Vexaro::Kelvo::ResponseFormatType Modeler::getResponseFormat() const {
  return engine_->responseFormat;
}

Modeler& Modeler::setCalculationOnly(bool value) {
  engine_->calculationOnly = value;
  return *this;
}
bool Modeler::getCalculationOnly() const { return engine_->calculationOnly; }

Modeler& Modeler::setKeepIntermediateResults(bool value) {
  engine_->keepIntermediateResults = value;
  return *this;
}
bool Modeler::getKeepIntermediateResults() const { return engine_->keepIntermediateResults; }

Modeler& Modeler::setSimplifyFinalResults(bool value) {
  engine_->simplifyFinalResults = value;
  return *this;
}
bool Modeler::getSimplifyFinalResults() const { return engine_->simplifyFinalResults; }

Modeler& Modeler::setDiagnosticVerboseFormat(bool value) {
  engine_->diagnosticVerboseFormat = value;
  return *this;
}
bool Modeler::getDiagnosticVerboseFormat() const { return engine_->diagnosticVerboseFormat; }

Modeler& Modeler::setOptimizationDiagnosticType(Diagnostic::OptimizationDiagnosticType value) {
  engine_->optimizationDiagnosticType = value;
  return *this;
}
Diagnostic::OptimizationDiagnosticType Modeler::getOptimizationDiagnosticType() const {
  return engine_->optimizationDiagnosticType;
}

Modeler& Modeler::setIntendedOptimizationModelType(
    Diagnostic::IntendedOptimizationModelType value) {
  engine_->intendedOptimizationModelType = value;
  return *this;
}
Diagnostic::IntendedOptimizationModelType Modeler::getIntendedOptimizationModelType() const {
  return engine_->intendedOptimizationModelType;
}

Modeler& Modeler::setIntendedUseOfUncertainty(Diagnostic::IntendedUseOfUncertaintyType value) {
  engine_->intendedUseOfUncertainty = value;
  return *this;
}
Diagnostic::IntendedUseOfUncertaintyType Modeler::getIntendedUseOfUncertainty() const {
  return engine_->intendedUseOfUncertainty;
}

Modeler& Modeler::setStagesToSkip(const Vexaro::StringVector& value) {
  engine_->stagesToSkip = value;
  return *this;
}
const Vexaro::StringVector& Modeler::getStagesToSkip() const { return engine_->stagesToSkip; }

// Adds the key or overwrites its value, so the last call for a key counts. The other setters below
// that index an engine map by key do the same.
Modeler& Modeler::setFittedModel(const WString& key, const WString& value) {
  engine_->fittedModels[key] = value;
  return *this;
}
const Vexaro::WString& Modeler::getFittedModel(const WString& key) const {
  return engine_->getFittedModel(key);
}

Modeler& Modeler::setFittedResultFile(const WString& key, const WString& value) {
  engine_->fittedResultFiles[key] = value;
  return *this;
}
Vexaro::WString Modeler::getFittedResultFile(const WString& key) const {
  return engine_->getFittedResultFile(key);
}

Modeler& Modeler::setReusableModel(const WString& key, const WString& value) {
  engine_->reusableModels[key] = value;
  return *this;
}
const Vexaro::WString& Modeler::getReusableModel(const WString& key) const {
  return engine_->getReusableModel(key);
}

Modeler& Modeler::setSipModel(const WString& key, const WString& value) {
  engine_->sipModels[key] = value;
  return *this;
}
const Vexaro::WString& Modeler::getSipModel(const WString& key) const {
  return engine_->getSipModel(key);
}

Modeler& Modeler::setStageResourceID(const WString& key, const WString& value) {
  engine_->stageResourceIDs[key] = value;
  return *this;
}
Vexaro::WString Modeler::getStageResourceID(const WString& key) const {
  return engine_->getStageResourceID(key);
}

void Modeler::setIncludeMIPEvaluator(bool value) { engine_->includeMIPEvaluator = value; }
bool Modeler::getIncludeMIPEvaluator() const { return engine_->includeMIPEvaluator; }

Modeler& Modeler::isExtension(bool value) {
  engine_->extension = value;
  return *this;
}
bool Modeler::isExtension() const { return engine_->extension; }
Modeler& Modeler::isCloudAppSource(bool value) {
  engine_->cloudAppSource = value;
  return *this;
}
bool Modeler::isCloudAppSource() const { return engine_->cloudAppSource; }
Modeler& Modeler::isContainer(bool value) {
  engine_->container = value;
  return *this;
}
bool Modeler::isContainer() const { return engine_->container; }

Modeler& Modeler::setWorkflowTracker(WorkflowTracker& tracker) {
  engine_->tracker = &tracker;
  return *this;
}

Modeler& Modeler::setCustomHeader(const WString& name, const WString& value) {
  engine_->customHeaders[name] = value;
  return *this;
}
const Vexaro::WString& Modeler::getCustomHeader(const WString& name) const {
  return engine_->getCustomHeader(name);
}

// Calls the engine instead of indexing a map here because the name may carry a stage:
// "Stage1.alpha" means alpha of Stage1, while "alpha" has no stage. An exception from the engine
// ends the chain of setters at this point.
Modeler& Modeler::setInputParam(const WString& name, const WString& value) {
  engine_->setInputParam(name, value);
  return *this;
}
Vexaro::WString Modeler::getInputParam(const WString& stage, const WString& name) const {
  return engine_->getInputParam(stage, name);
}

std::int32_t Modeler::getStatusCode() const { return engine_->statusCode; }
// For a rejected model this is the reader's message, with the location added when there is one:
// "Bad token" at "Line12" reads "Bad token. Location: Line12".
const Vexaro::WString& Modeler::getStatusMessage() const { return engine_->statusMessage; }
std::int64_t Modeler::getSolveTime() const { return engine_->getSolveTime(); }
Vexaro::WString Modeler::getSolveTimestamp() const { return engine_->solveTimestamp; }

void Modeler::solve(const WString& stage) { engine_->solve(stage); }
void Modeler::solve() { engine_->solve(); }
// ensureParsed does not call the reader for a workbook or an LP/MPS file. It tells them by a zip
// archive's first bytes or by the exact extensions .xlsx, .lp and .mps, and parsing registers no
// stages for them.
void Modeler::solveExcelOrLPMPS(const WString& item) { engine_->solveExcelOrLPMPS(item); }
void Modeler::diagnose(const WString& stage) { engine_->diagnose(stage); }
// Sends an empty stage name to the same engine method as the overload above, whereas solve() has
// an engine overload of its own.
void Modeler::diagnose() { engine_->diagnose(WString()); }
void Modeler::diagnoseExcelOrLPMPS(const WString& item) { engine_->diagnoseExcelOrLPMPS(item); }
bool Modeler::isStandalone() { return engine_->isStandalone(true); }
Vexaro::StringVector Modeler::getStages() { return engine_->getStages(true); }
Vexaro::StringVector Modeler::getOrderedStages() { return engine_->getOrderedStages(true); }
Vexaro::StringVector Modeler::getTerminalStages() { return engine_->getTerminalStages(true); }
Vexaro::StringVector Modeler::getSucceededStages() const { return engine_->getSucceededStages(); }
Vexaro::StringVector Modeler::getPipeline(const WString& name) {
  return engine_->getPipeline(name, false, true);
}
Vexaro::StringVector Modeler::getEvaluations() const { return engine_->getEvaluations(); }
StageInfo Modeler::getStageInformation(const WString& stage) {
  return engine_->getStageInformation(stage, false, true);
}
StageMetrics Modeler::getStageMetrics(const WString& stage) const {
  return engine_->getStageMetrics(stage);
}
// Shares its engine call with getStageInformation; the empty name and a second argument of true
// instead of false ask for the model as a whole.
StageInfo Modeler::getModelInformation() {
  return engine_->getStageInformation(WString(), true, true);
}
StageMetrics Modeler::getModelMetrics() { return engine_->getModelMetrics(); }
std::int32_t Modeler::getStatusCode(const WString& stage) const {
  return engine_->getStatusCode(stage);
}
const Vexaro::WString& Modeler::getStatusMessage(const WString& stage) const {
  return engine_->getStatusMessage(stage);
}
Vexaro::DataFrame Modeler::getResult(const WString& stage, const WString& name) {
  return engine_->getResult(stage, name);
}
Vexaro::DataFrame Modeler::getResult(const WString& name) {
  return engine_->getResult(WString(), name);
}
// Static in both classes: it gets only the path and the result name, and has no engine from which
// to read settings.
Vexaro::WString Modeler::getResultAsJSON(const WString& path, const WString& resultName) {
  return IModeler::getResultAsJSON(path, resultName);
}
Vexaro::DataFrame Modeler::getResultAsDataFrame(const WString& path, const WString& resultName) {
  return IModeler::getResultAsDataFrame(path, resultName);
}
Vexaro::WString Modeler::generateInterface(const WString& model,
                                           Vexaro::Kelvo::ModelSourceType kind,
                                           const WString& invocationName) {
  return engine_->generateInterface(model, kind, invocationName);
}

}  // namespace DAG::Kelvo
