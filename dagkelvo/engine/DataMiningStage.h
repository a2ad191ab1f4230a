#pragma once
// A data-mining stage handed to the data-science engine: the stage's
// parents' result files, input parameters, headers and flags go to a
// modeler made for the stage; its document, metrics, evaluations and
// fitted-model file come back.

#include <cstdint>

namespace DAG::Kelvo {

class IModeler;
struct StageRun;

// Fills run.result and returns the data-science engine's status code.
std::int32_t runDataMiningStage(IModeler& engine, StageRun& run);

}  // namespace DAG::Kelvo
