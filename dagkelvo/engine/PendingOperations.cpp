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

void IModeler::solve(const Vexaro::WString&) { throwEngineNotBuilt("solve"); }
void IModeler::solve() { throwEngineNotBuilt("solve"); }
void IModeler::solveExcelOrLPMPS(const Vexaro::WString&) {
  throwEngineNotBuilt("solveExcelOrLPMPS");
}
void IModeler::diagnose(const Vexaro::WString&) { throwEngineNotBuilt("diagnose"); }
void IModeler::diagnoseExcelOrLPMPS(const Vexaro::WString&) {
  throwEngineNotBuilt("diagnoseExcelOrLPMPS");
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

}  // namespace DAG::Kelvo
