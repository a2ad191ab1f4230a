#pragma once
// Status and progress messages of a running problem, handed to the caller's
// message evaluator for the message types of the callback's mask.

#include <cstdint>
#include <string>

namespace Corvane {

namespace DAG {
class CDAGProblem;
}

class CSolverMsgCallback;

class IMessageCallbackEvaluator {
 public:
  virtual ~IMessageCallbackEvaluator() = default;
  virtual void MessageCallback(CSolverMsgCallback& message) = 0;
};

class CSolverMsgCallback {
 public:
  // Installs itself as the problem's message callback; neither the problem
  // nor the evaluator is owned, and the callback uninstalls itself when
  // destroyed.
  CSolverMsgCallback(DAG::CDAGProblem& problem, std::int32_t messageMask,
                     IMessageCallbackEvaluator* evaluator);
  ~CSolverMsgCallback();
  CSolverMsgCallback(const CSolverMsgCallback&) = delete;
  CSolverMsgCallback& operator=(const CSolverMsgCallback&) = delete;

  std::int32_t get_MessageMask() const { return messageMask_; }
  // The message being delivered.
  std::int32_t get_MsgType() const { return msgType_; }
  const std::wstring& get_ClearTextMsg() const { return clearText_; }
  double get_ProgressValue() const { return progressValue_; }
  double get_ProgressMax() const { return progressMax_; }

  // Hands a message to the evaluator when its type is in the mask.
  void Deliver(std::int32_t msgType, const std::wstring& clearText, double progressValue,
               double progressMax);

 private:
  DAG::CDAGProblem& problem_;
  std::int32_t messageMask_;
  IMessageCallbackEvaluator* evaluator_;
  std::int32_t msgType_ = 0;
  std::wstring clearText_;
  double progressValue_ = 0.0;
  double progressMax_ = 0.0;
};

}  // namespace Corvane
