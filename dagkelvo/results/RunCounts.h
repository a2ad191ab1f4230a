#pragma once
// The executed runs of a calculator or problem: those whose status is not
// -10. Each counter walks the run indexes and puts the current one back.

#include <cstdint>

namespace Corvane::DAG {
class CDAGProblem;
class CJSONCalculator;
}  // namespace Corvane::DAG

namespace DAG::Kelvo {

std::int32_t countExecutedCalculations(Corvane::DAG::CJSONCalculator& calculator);
std::int32_t countExecutedOptimizations(Corvane::DAG::CDAGProblem& problem);
std::int32_t countExecutedSimulations(Corvane::DAG::CDAGProblem& problem);

}  // namespace DAG::Kelvo
