// Engine operations whose bodies come with the parts of the engine that are
// not built yet: each refuses with an exception rather than pretend to work.

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/WorkflowExceptions.h"

#include <string>

namespace DAG::Kelvo {

namespace {

[[noreturn]] void throwEngineNotBuilt(const char* operation) {
  throw Exception((std::string(operation) + ": not built yet.").c_str());
}

}  // namespace

void IModeler::reportModelError(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                const wchar_t*, const wchar_t*) {
  throwEngineNotBuilt("reportModelError");
}
void IModeler::addStage(const std::wstring&, const std::wstring&, const std::wstring&,
                        const TextList&, const TextRows&, const TextRows&,
                        std::vector<StringProperties>, const TextList&, const TextList&,
                        std::int32_t, std::int32_t, std::int32_t) {
  throwEngineNotBuilt("addStage");
}
void IModeler::setStageModelInfo(const std::wstring&, const std::wstring&, const std::wstring&,
                                 const std::wstring&, const std::wstring&, const std::wstring&,
                                 double) {
  throwEngineNotBuilt("setStageModelInfo");
}
void IModeler::setFlowName(const std::wstring&, const std::wstring&, const std::wstring&,
                           const std::wstring&) {
  throwEngineNotBuilt("setFlowName");
}
void IModeler::addInputParameter(const std::wstring&, const std::wstring&, const std::wstring&,
                                 const Vexaro::InlineRows&, const StringProperties&) {
  throwEngineNotBuilt("addInputParameter");
}
void IModeler::setInputParameterDetails(const std::wstring&, const std::wstring&, bool,
                                        const StringProperties&, const NumberProperties&,
                                        const Vexaro::InlineRows&, const TextList&, const TextList&,
                                        const TextList&, const TextList&, const TextList&) {
  throwEngineNotBuilt("setInputParameterDetails");
}

Vexaro::WString IModeler::getStageResourceID(const Vexaro::WString& stage) const {
  const auto found = stageResourceIDs.find(stage);
  if (found != stageResourceIDs.end()) return found->second;
  throwEngineNotBuilt("getStageResourceID of a stage without an id");
}

void IModeler::solve(const Vexaro::WString&) { throwEngineNotBuilt("solve"); }
void IModeler::solve() { throwEngineNotBuilt("solve"); }
void IModeler::solveExcelOrLPMPS(const Vexaro::WString&) {
  throwEngineNotBuilt("solveExcelOrLPMPS");
}
void IModeler::diagnose(const Vexaro::WString&) { throwEngineNotBuilt("diagnose"); }
void IModeler::diagnoseExcelOrLPMPS(const Vexaro::WString&) {
  throwEngineNotBuilt("diagnoseExcelOrLPMPS");
}
bool IModeler::isStandalone(bool) { throwEngineNotBuilt("isStandalone"); }
Vexaro::StringVector IModeler::getStages(bool) { throwEngineNotBuilt("getStages"); }
Vexaro::StringVector IModeler::getOrderedStages(bool) { throwEngineNotBuilt("getOrderedStages"); }
Vexaro::StringVector IModeler::getTerminalStages(bool) { throwEngineNotBuilt("getTerminalStages"); }
Vexaro::StringVector IModeler::getSucceededStages() const {
  throwEngineNotBuilt("getSucceededStages");
}
Vexaro::StringVector IModeler::getPipeline(const Vexaro::WString&, bool, bool) {
  throwEngineNotBuilt("getPipeline");
}
Vexaro::StringVector IModeler::getEvaluations() const { throwEngineNotBuilt("getEvaluations"); }
StageInfo IModeler::getStageInformation(const Vexaro::WString&, bool, bool) {
  throwEngineNotBuilt("getStageInformation");
}
StageMetrics IModeler::getStageMetrics(const Vexaro::WString&) const {
  throwEngineNotBuilt("getStageMetrics");
}
StageMetrics IModeler::getModelMetrics() { throwEngineNotBuilt("getModelMetrics"); }
std::int32_t IModeler::getStatusCode(const Vexaro::WString&) const {
  throwEngineNotBuilt("getStatusCode of a stage");
}
const Vexaro::WString& IModeler::getStatusMessage(const Vexaro::WString&) const {
  throwEngineNotBuilt("getStatusMessage of a stage");
}
Vexaro::DataFrame IModeler::getResult(const Vexaro::WString&, const Vexaro::WString&) {
  throwEngineNotBuilt("getResult");
}
Vexaro::WString IModeler::getResultAsJSON(const Vexaro::WString&, const Vexaro::WString&) {
  throwEngineNotBuilt("getResultAsJSON");
}
Vexaro::DataFrame IModeler::getResultAsDataFrame(const Vexaro::WString&, const Vexaro::WString&) {
  throwEngineNotBuilt("getResultAsDataFrame");
}
Vexaro::WString IModeler::generateInterface(const Vexaro::WString&, Vexaro::Kelvo::ModelSourceType,
                                            const Vexaro::WString&) {
  throwEngineNotBuilt("generateInterface");
}

}  // namespace DAG::Kelvo
