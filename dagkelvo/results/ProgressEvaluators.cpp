/*
 * Carries what a running solver reports into the workflow tracker's state and hands the tracker's
 * stop request back as a return code. The two Evaluate methods fill different fields of the same
 * progressInformation, and the message callback replaces progressMessage. Only OSEvaluator can
 * stop the run; a new integer gap is stored without a progress callback of its own.
 */
#include "dagkelvo/results/ProgressEvaluators.h"

#include "brennix/problem/CDAGProblem.h"

#include <string>

namespace DAG::Kelvo {
namespace {

bool isOptimizationStage(const WorkflowTracker& tracker) {
  return tracker.WorkflowTracker::getCurrentStageType() == Vexaro::WString(L"optimization");
}

}  // namespace

std::int32_t OSEvaluator::Evaluate(Corvane::CEvaluator& evaluator) {
  if (!tracker) return 0;
  Corvane::DAG::CDAGProblem& problem = evaluator.get_Problem();
  if (isOptimizationStage(*tracker)) {
    ProgressInfo& progress = tracker->state().progressInformation;
    const Corvane::CEngineStat& stats = problem.get_EngineStats();
    progress.elapsedMilliseconds = stats.get_Milliseconds();
    progress.iterations = stats.get_Iterations();
    progress.subProblems = stats.get_Subproblems();
    progress.localSolutions = stats.get_LocalSolutions();
    // Without a final objective value yet, the last one stays.
    const std::vector<double>& objective = problem.get_ObjectiveFinalValue();
    if (!objective.empty()) progress.objective = objective.front();
  }
  // Called in every kind of stage, and only after the statistics are stored, so that the callback
  // finds the new numbers in the state. The stop request is asked for afterwards.
  tracker->progressCallback();
  if (!tracker->stopCallback()) return 0;
  return tracker->WorkflowTracker::getTimedOut() ? 3 : 2;
}

std::int32_t OSMIPEvaluator::Evaluate(Corvane::CEvaluator& evaluator) {
  if (!tracker) return 0;
  try {
    Corvane::DAG::CDAGProblem& problem = evaluator.get_Problem();
    if (isOptimizationStage(*tracker))
      tracker->state().progressInformation.integerGap =
          problem.get_EngineStats()[L"Integer Gap"].get_Value();
  } catch (...) {
    // A missing gap leaves the last one; it is not reported.
  }
  return 0;
}

std::wstring progressMessageText(const std::wstring& clearText, double value, double maximum) {
  std::wstring text = L"[Progress] " + clearText;
  // Written as a negation so that a NaN maximum also takes this way out, as zero and negative ones
  // do. With value 1 and maximum 4 the text goes on to end in "25.000000%".
  if (!(maximum > 0.0)) return text;
  // std::to_wstring formats a double as "%f" does, at any magnitude.
  return text + std::to_wstring(value * 100.0 / maximum) + L"%";
}

void OSMessageCallbackEvaluator::MessageCallback(Corvane::CSolverMsgCallback& message) {
  if (!tracker) return;
  std::wstring text;
  switch (message.get_MsgType()) {
    case 8:
    case 16:
      text = L"[Status] " + message.get_ClearTextMsg();
      break;
    case 64:
      text = progressMessageText(message.get_ClearTextMsg(), message.get_ProgressValue(),
                                 message.get_ProgressMax());
      break;
    // Other message types leave the text empty, which then clears the message shown before.
    default:
      break;
  }
  tracker->state().progressMessage = Vexaro::WString(std::move(text));
  tracker->progressCallback();
}

}  // namespace DAG::Kelvo
