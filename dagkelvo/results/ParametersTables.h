#pragma once
// The "Parameters" tables of result documents: the run number, then one
// column per parameter of the calculator's or problem's runs.

#include "platform/pellum/DataFrame.h"

#include <cstdint>
#include <string>

namespace Corvane::DAG {
class CDAGProblem;
class CJSONCalculator;
}  // namespace Corvane::DAG

namespace DAG::Kelvo {

// "calculationIndex" 1 … n (the index column), then per parameter its
// values over the n calculations: reals when it has any, else integers,
// else texts; a parameter without values of these kinds gets no column.
// No columns at all without parameters. The calculation index is put back
// (except when the data library refuses a column whose values are fewer
// than n, whose exception then reaches the caller).
Vexaro::DataFrame makeCalculationParametersTable(Corvane::DAG::CJSONCalculator& calculator,
                                                 std::int32_t n);

// "optimizationIndex" (kind "optimization") or "simulationIndex" (any other
// kind) 1 … n, then per parameter its number in each run (NaN where it has
// none). The run index is put back.
Vexaro::DataFrame makeProblemParametersTable(Corvane::DAG::CDAGProblem& problem, std::int32_t n,
                                             const std::wstring& kind);

}  // namespace DAG::Kelvo
