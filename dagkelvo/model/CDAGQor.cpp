#include "dagkelvo/model/CDAGQor.h"

#include "dagkelvo/engine/WorkflowExceptions.h"

namespace {

[[noreturn]] void throwReaderNotBuilt() {
  throw DAG::Kelvo::Exception("The workflow model reader is not built yet.");
}

}  // namespace

CDAGQor::CDAGQor(IDAGApi& api) : api_(&api) {}

CDAGQor::~CDAGQor() { release(); }

bool CDAGQor::parseModel(const char*, const wchar_t*) { throwReaderNotBuilt(); }

void CDAGQor::registerStages(IDAGApi&) { throwReaderNotBuilt(); }

void CDAGQor::reportErrors(IDAGApi&) { throwReaderNotBuilt(); }

// No interpreter context is ever created yet, so there is nothing to free.
void CDAGQor::release() {}

const wchar_t* CDAGQor::getStageModel(const std::wstring&) const { return nullptr; }

bool CDAGQor::getPipeline(const std::wstring&, std::vector<std::wstring>&) {
  throwReaderNotBuilt();
}

std::wstring CDAGQor::generateInterface(const char*, const wchar_t*) { throwReaderNotBuilt(); }
