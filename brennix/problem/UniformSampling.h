#pragma once
// The uniform numbers prepared for the uncertain variables before the
// trials run: per variable i, n numbers from stream i of the run's
// generator (a variable with its own seed draws from a stream reseeded with
// it), by Monte Carlo, Latin hypercube or randomly shifted Sobol sampling.
// Then one dependence step: each dependence record's copula
// (DependenceRecords.h) is drawn once per trial from the stream after the
// variables' ones. Under Monte Carlo sampling the draws become the members'
// numbers (a member's own seed then goes unused). Under Latin hypercube and
// Sobol sampling each member keeps its own numbers, rearranged so that
// their ranks follow the draws (Iman and Conover's rank reordering): every
// variable keeps its strata, and the members take the copula's rank
// dependence (Kendall's tau, Spearman's rho) as drawn.
#include "brennix/problem/DependenceRecords.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelvo {
class UncertainVarTable;
}

namespace Corvane::DAG {

enum class SamplingMethod { monteCarlo, latinHypercube, sobol };

struct SamplingPlan {
  std::int32_t trials = 0;
  std::int32_t seed = 0;
  std::int32_t generatorKind = 1;
  SamplingMethod method = SamplingMethod::monteCarlo;
};

// Row i - 1 takes variable i's numbers for trials 1..n at positions 0..n-1.
using UniformRows = std::vector<std::span<double>>;

// Fills the rows (one per variable of the registry, of the plan's trials)
// with every variable's numbers; throws CSolverException for dependence
// that cannot be sampled (DependenceRecords.h). Error texts name a variable
// by nameOf (when given and not empty), else by its name, else as
// "variable i".
void sampleUniforms(const SamplingPlan& plan, kelvo::UncertainVarTable& registry,
                    const UniformRows& rows, const VariableNamer& nameOf = {});

}  // namespace Corvane::DAG
