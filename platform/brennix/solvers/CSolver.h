#pragma once

#include "platform/brennix/solvers/ProgramData.h"

namespace Corvane {

// Runs a problem's program and reports how the run ended.
class CSolver {
 public:
  explicit CSolver(ProgramData& data) : data_(data) {}

  // Solves the program as set up; the outcome is read with get_OptimizeStatus
  // and the variables' final values.
  void Optimize(_Solve_Type solveType, _Solve_Type subType);
  _Optimize_Status get_OptimizeStatus() const { return data_.status; }

 private:
  ProgramData& data_;
};

}  // namespace Corvane
