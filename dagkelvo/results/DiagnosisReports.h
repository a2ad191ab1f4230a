#pragma once
// The report of a diagnosed stage in place of its stage document: a status
// object, then what the engine found in the model: the decision model's
// observations, the simulation model's uncertain elements, or the
// optimization model's counts by kind, sparsity, departures from the
// intended model and scaling problems.

#include <cpprest/json.h>

namespace Corvane::DAG {
class CDAGProblem;
class CJSONCalculator;
}  // namespace Corvane::DAG

namespace DAG::Kelvo {

web::json::value makeDecisionDiagnosis(Corvane::DAG::CJSONCalculator& calculator);
// Verbose: long labels for the members and the exception tables.
web::json::value makeOptimizationDiagnosis(Corvane::DAG::CDAGProblem& problem, bool verbose);
web::json::value makeSimulationDiagnosis(Corvane::DAG::CDAGProblem& problem);

}  // namespace DAG::Kelvo
