#pragma once
// The callbacks through which a running optimization or simulation reports
// to the workflow tracker: run statistics and progress texts go into the
// tracker's state, and the tracker's stop request becomes the engine's stop
// code. A null tracker makes each of them a no-op.

#include "brennix/problem/CSolverMsgCallback.h"
#include "brennix/problem/Evaluators.h"
#include "dagkelvo/engine/WorkflowTracker.h"

#include <cstdint>

namespace DAG::Kelvo {

// Evaluation kinds and the message mask under which the evaluators are
// attached to a problem.
inline constexpr std::int32_t kProgressEvaluationKind = 0x200000;
inline constexpr std::int32_t kMIPEvaluationKind = 2;
inline constexpr std::int32_t kProgressMessageMask = 8 + 16 + 64;

// Copies the optimization statistics, reports progress and answers 0
// (continue), 2 (stop) or 3 (stop, timed out).
class OSEvaluator : public Corvane::IEvaluator {
 public:
  explicit OSEvaluator(const WorkflowTracker* tracker) : tracker(tracker) {}
  std::int32_t Evaluate(Corvane::CEvaluator& evaluator) override;

  const WorkflowTracker* tracker;
};

// Copies the "Integer Gap" statistic of an optimization; always continues.
class OSMIPEvaluator : public Corvane::IEvaluator {
 public:
  explicit OSMIPEvaluator(const WorkflowTracker* tracker) : tracker(tracker) {}
  std::int32_t Evaluate(Corvane::CEvaluator& evaluator) override;

  const WorkflowTracker* tracker;
};

// Turns status (8, 16) and progress (64) messages into the tracker's
// progress message.
class OSMessageCallbackEvaluator : public Corvane::IMessageCallbackEvaluator {
 public:
  explicit OSMessageCallbackEvaluator(const WorkflowTracker* tracker) : tracker(tracker) {}
  void MessageCallback(Corvane::CSolverMsgCallback& message) override;

  const WorkflowTracker* tracker;
};

// The text of a progress message: "[Progress] ", the clear text and the
// percentage with six decimals and "%"; without a positive maximum the
// percentage is left out.
std::wstring progressMessageText(const std::wstring& clearText, double value, double maximum);

}  // namespace DAG::Kelvo
