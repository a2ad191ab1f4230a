#pragma once

#include "platform/brennix/solvers/ProgramData.h"

namespace Corvane {

// The constraint functions of a problem.
class CFunction {
 public:
  explicit CFunction(ProgramData& data) : data_(data) {}

  // The relation and right-hand side of each of the `count` constraints.
  void Relation(const _Cons_Rel* relations, const double* rightHandSides, int count);

 private:
  ProgramData& data_;
};

}  // namespace Corvane
