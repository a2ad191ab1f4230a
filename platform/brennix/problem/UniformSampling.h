#pragma once
// The uniform numbers prepared for the uncertain variables before the
// trials run: per variable i, n numbers from stream i of the run's
// generator (a variable with its own seed draws from a stream reseeded with
// it), by Monte Carlo, Latin hypercube or randomly shifted Sobol sampling,
// then bound together by the correlation records through a normal copula.
#include <cstdint>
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

// Row i - 1 holds variable i's numbers for trials 1..n at positions 0..n-1.
using UniformRows = std::vector<std::vector<double>>;

// The numbers of every variable of the registry; throws CSolverException
// for what cannot be sampled (copulas, dependency groups, a correlation
// matrix that cannot be repaired).
UniformRows sampleUniforms(const SamplingPlan& plan, kelvo::UncertainVarTable& registry);

}  // namespace Corvane::DAG
