#pragma once
// The optimizations of an optimization model text: "engineSettings"
// "optimizations" N runs the model N times, each "data" or "formulas" entry
// that calls QorOptParam taking the value of that run (the s-th of N values
// of its range or table) before the model's formulas are written out.

#include "brennix/problem/ModelInputs.h"
#include "brennix/problem/OptimizationModel.h"

#include <string>
#include <vector>

namespace Corvane::DAG {

struct OptimizationModelRuns {
  std::vector<OptimizationModel> models;  // one per optimization
  // The entries that vary from run to run, with their value in each run.
  std::vector<std::pair<std::wstring, std::vector<double>>> parameters;
};

// Reads the text with its inputs; throws CSolverException for a bad model,
// a count outside 1 to kMaxModelRuns, and a varying entry that gives no
// number in some run.
OptimizationModelRuns loadOptimizationRuns(const std::wstring& text, const ModelInputs& inputs);

}  // namespace Corvane::DAG
