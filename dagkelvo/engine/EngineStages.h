#pragma once
// The steps of the stages that the optimisation engine runs: the problem of
// every such stage, the optimization and simulation runs, and the
// calculation and decision stages through the calculator.

#include <cstdint>
#include <string>

namespace DAG::Kelvo {

class IModeler;
struct StageDocumentContext;
struct StageRun;

// The response format that answers a workbook model with an XML result file.
inline constexpr std::int32_t kResponseFormatXml = 3;

void prepareStageProblem(IModeler& engine, StageRun& run);
std::int32_t runOptimizationOrSimulationStage(IModeler& engine, StageRun& run);
std::int32_t runCalculationStage(IModeler& engine, StageRun& run);

// The parent repository and the address of a runtime parameter's value:
// the text before and after its first "."; without "." both are the whole
// value.
struct RuntimeParameterSource {
  std::wstring repository;
  std::wstring address;
};
RuntimeParameterSource splitRuntimeParameterValue(const std::wstring& value);

// The document context of the stage: where its tables go, what it
// declares and binds, and how its tables are written.
StageDocumentContext stageDocumentContext(IModeler& engine, const StageRun& run);

}  // namespace DAG::Kelvo
