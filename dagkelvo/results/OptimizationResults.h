#pragma once
// The results of an optimization's variables and functions in the stage
// document: per element asked for, its index columns and one column per
// result value asked (initial, final, dual and slack values).

#include "dagkelvo/results/IndexFrames.h"
#include "dagkelvo/results/StageDocumentContext.h"

#include <cpprest/json.h>

#include <cstdint>

namespace Corvane::DAG {
class CDAGProblem;
}

namespace DAG::Kelvo {

// The executed runs of a problem and its current run index.
struct RunPosition {
  std::int32_t executed = 1;
  std::int32_t current = 0;

  // The index shape of an element of size cells over runs runs.
  IndexShape shape(std::int32_t size, std::int32_t runs) const {
    IndexShape indexShape;
    indexShape.size = size;
    indexShape.runs = runs;
    indexShape.executed = executed;
    indexShape.current = current;
    return indexShape;
  }
};

// Every variable, then every function (constraints, then the objective) of
// the problem.
void addOptimizationResults(DocumentMembers& document, Corvane::DAG::CDAGProblem& problem,
                            const StageDocumentContext& context, RunPosition runs);

}  // namespace DAG::Kelvo
