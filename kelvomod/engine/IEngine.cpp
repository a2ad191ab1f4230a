#include "kelvomod/engine/IEngine.h"

#include "kelvomod/engine/RunFailures.h"

#include <string>

namespace Vexaro::Kelvo {
namespace {

[[noreturn]] void throwSlotNotBuilt(const char* slot) {
  throw Vexaro::Exception(std::string("The engine's ") + slot + " is not built yet.",
                          Vexaro::Unsupported);
}

}  // namespace

void IEngine::setParseError(std::int32_t errorCount, std::int32_t, std::int32_t errorCode,
                            std::int32_t diagnosticType, const std::wstring& location,
                            const std::wstring& message) {
  parseError = {errorCount, errorCode, diagnosticType, location, message};
}

void IEngine::addEstimator(const kelvo::EstimatorRecord&, const kelvo::TextProperties&,
                           const kelvo::NumberProperties&, const std::wstring&, const std::wstring&,
                           const std::wstring&) {
  throwSlotNotBuilt("estimator intake");
}

void IEngine::addAction(const kelvo::ActionRecord&, const kelvo::TextProperties&,
                        const kelvo::NumberProperties&, const std::wstring&, const kelvo::TextRows&,
                        const std::wstring&) {
  throwSlotNotBuilt("action intake");
}

void IEngine::startRun() {
  ModelDescription::startRun();
  evaluationRecords.clear();
}

std::wstring IEngine::runActions(RunMode mode) {
  return runWithFailureHandlers(*this, mode, []() -> std::wstring {
    throw Vexaro::Exception("Running the model's actions is not built yet.", Vexaro::Unsupported);
  });
}

StringVector IEngine::collectEvaluations(bool withPrefix) const {
  StringVector names;
  names.setName(L"Evaluations");
  const std::wstring prefix = withPrefix && !modelName.empty() ? modelName + L"." : std::wstring();
  for (const auto& [action, records] : evaluationRecords) {
    for (const auto& record : records)
      names.push_back(WString(prefix + action + L"." + record.first));
  }
  return names;
}

}  // namespace Vexaro::Kelvo
