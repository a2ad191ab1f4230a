#pragma once
// The results of a simulation's uncertain variables and functions in the
// stage document: per element asked for, its trials and percentiles as
// tables of the index columns and the values.

#include "dagkelvo/results/OptimizationResults.h"
#include "dagkelvo/results/StageDocumentContext.h"

#include <cpprest/json.h>

namespace Corvane::DAG {
class CDAGProblem;
}

namespace DAG::Kelvo {

// Every uncertain variable, then every uncertain function of the problem.
void addSimulationResults(DocumentMembers& document, Corvane::DAG::CDAGProblem& problem,
                          const StageDocumentContext& context, RunPosition runs);

}  // namespace DAG::Kelvo
