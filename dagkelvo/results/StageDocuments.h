#pragma once
// The document of a solved calculation, decision, optimization or
// simulation stage: its status (with the status of every executed run when
// the model ran several times), the run counts and its results. Tables go
// into the document or, for intermediate stages of a run that stores its
// results in a database, into the result database; every table is recorded
// in the result index.

#include "dagkelvo/results/StageDocumentContext.h"

#include <cpprest/json.h>

#include <cstdint>
#include <unordered_set>

namespace Corvane::DAG {
class CDAGProblem;
class CJSONCalculator;
}  // namespace Corvane::DAG

namespace DAG::Kelvo {

// The engine statuses with which a stage's results are written.
const std::unordered_set<std::int32_t>& calculationResultStatuses();
const std::unordered_set<std::int32_t>& optimizationResultStatuses();
const std::unordered_set<std::int32_t>& simulationResultStatuses();

// The documents as members, the large parts written as text, and as trees.
DocumentMembers makeCalculationStageMembers(Corvane::DAG::CJSONCalculator& calculator,
                                            const StageDocumentContext& context);
DocumentMembers makeOptimizationStageMembers(Corvane::DAG::CDAGProblem& problem,
                                             const StageDocumentContext& context);
DocumentMembers makeSimulationStageMembers(Corvane::DAG::CDAGProblem& problem,
                                           const StageDocumentContext& context);
web::json::value makeCalculationStageDocument(Corvane::DAG::CJSONCalculator& calculator,
                                              const StageDocumentContext& context);
web::json::value makeOptimizationStageDocument(Corvane::DAG::CDAGProblem& problem,
                                               const StageDocumentContext& context);
web::json::value makeSimulationStageDocument(Corvane::DAG::CDAGProblem& problem,
                                             const StageDocumentContext& context);

}  // namespace DAG::Kelvo
