#pragma once
// What a stage wires into its optimisation-engine problem or calculator and
// must keep alive while the engine may call back: the parent-result loader,
// the progress evaluators and the message callback.

#include "brennix/problem/CSolverMsgCallback.h"
#include "dagkelvo/results/ProgressEvaluators.h"
#include "dagkelvo/results/SolverDataLoader.h"

#include <memory>

namespace DAG::Kelvo {

struct ProblemWiring {
  SolverDataLoader loader;
  std::unique_ptr<OSEvaluator> progress;
  std::unique_ptr<OSMIPEvaluator> integerProgress;
  std::unique_ptr<OSMessageCallbackEvaluator> messages;
  std::unique_ptr<Corvane::CSolverMsgCallback> messageCallback;
};

}  // namespace DAG::Kelvo
