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

Vexaro::WString IModeler::generateInterface(const Vexaro::WString&, Vexaro::Kelvo::ModelSourceType,
                                            const Vexaro::WString&) {
  throwEngineNotBuilt("generateInterface");
}

}  // namespace DAG::Kelvo
