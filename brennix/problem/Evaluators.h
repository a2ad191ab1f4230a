#pragma once
// Callbacks into the caller while a problem optimises or simulates:
// evaluators by evaluation type, which answer with an action code
// (0 continue, 2 stop, 3 stop because time ran out).

#include <cstdint>
#include <map>

namespace Corvane {

namespace DAG {
class CDAGProblem;
}

class CEvaluator;

class IEvaluator {
 public:
  virtual ~IEvaluator() = default;
  virtual std::int32_t Evaluate(CEvaluator& evaluator) = 0;
};

// The slot of one evaluation type on a problem.
class CEvaluator {
 public:
  explicit CEvaluator(DAG::CDAGProblem& problem) : problem_(&problem) {}

  DAG::CDAGProblem& get_Problem() const { return *problem_; }
  // Not owned: the evaluator must outlive the problem's runs.
  void set_Evaluator(IEvaluator* evaluator) { evaluator_ = evaluator; }
  IEvaluator* get_Evaluator() const { return evaluator_; }
  // The installed evaluator's answer; 0 (continue) when none is installed.
  std::int32_t Call();

 private:
  DAG::CDAGProblem* problem_;
  IEvaluator* evaluator_ = nullptr;
};

class CEvaluatorCollection {
 public:
  explicit CEvaluatorCollection(DAG::CDAGProblem& problem) : problem_(problem) {}
  CEvaluatorCollection(const CEvaluatorCollection&) = delete;
  CEvaluatorCollection& operator=(const CEvaluatorCollection&) = delete;

  // The slot of that evaluation type, made empty on first use.
  CEvaluator& operator[](std::int32_t evaluationType);
  // The slot of that type when it has an evaluator installed, else null.
  CEvaluator* Find(std::int32_t evaluationType);

 private:
  DAG::CDAGProblem& problem_;
  std::map<std::int32_t, CEvaluator> slots_;
};

}  // namespace Corvane
