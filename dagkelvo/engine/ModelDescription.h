#pragma once
// What the model reader told the engine about the model: the flow name, the
// response format, the stages in registration order, and its error report.

#include "dagkelvo/engine/Stage.h"
#include "kelvomod/engine/ModelerEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DAG::Kelvo {

class ModelDescription {
 public:
  std::wstring flowName;
  Vexaro::Kelvo::ResponseFormatType responseFormat = Vexaro::Kelvo::ResponseWithoutResults;
  std::vector<std::shared_ptr<Stage>> stages;
  std::int32_t errorCount = 0;
  std::int32_t errorCode = 0;
  std::int32_t firstDiagnosticType = 0;
  std::wstring errorLocation;
  std::wstring errorMessage;
};

}  // namespace DAG::Kelvo
