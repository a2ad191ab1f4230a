/*
 * Passes messages through a mask to the evaluator, keeping the current message in the object so
 * that the evaluator can read it through the getters.
 */
#include "brennix/problem/CSolverMsgCallback.h"

#include "brennix/problem/CDAGProblem.h"

namespace Corvane {

CSolverMsgCallback::CSolverMsgCallback(DAG::CDAGProblem& problem, std::int32_t messageMask,
                                       IMessageCallbackEvaluator* evaluator)
    : problem_(problem), messageMask_(messageMask), evaluator_(evaluator) {
  problem_.set_MessageCallback(this);
}

CSolverMsgCallback::~CSolverMsgCallback() {
  // A later callback may have taken the problem's slot, and it must stay installed.
  if (problem_.get_MessageCallback() == this) problem_.set_MessageCallback(nullptr);
}

void CSolverMsgCallback::Deliver(std::int32_t msgType, const std::wstring& clearText,
                                 double progressValue, double progressMax) {
  if ((msgType & messageMask_) == 0 || !evaluator_) return;
  msgType_ = msgType;
  clearText_ = clearText;
  progressValue_ = progressValue;
  progressMax_ = progressMax;
  evaluator_->MessageCallback(*this);
}

}  // namespace Corvane
