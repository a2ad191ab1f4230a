/*
 * Keeps one slot per evaluation type in a std::map, whose nodes stay put, so a reference from
 * operator[] stays valid as other types are added.
 */
#include "brennix/problem/Evaluators.h"

namespace Corvane {

std::int32_t CEvaluator::Call() { return evaluator_ ? evaluator_->Evaluate(*this) : 0; }

CEvaluator& CEvaluatorCollection::operator[](std::int32_t evaluationType) {
  return slots_.try_emplace(evaluationType, problem_).first->second;
}

CEvaluator* CEvaluatorCollection::Find(std::int32_t evaluationType) {
  const auto found = slots_.find(evaluationType);
  return found != slots_.end() && found->second.get_Evaluator() ? &found->second : nullptr;
}

}  // namespace Corvane
