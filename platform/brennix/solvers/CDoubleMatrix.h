#pragma once

#include "platform/brennix/solvers/SolverEnums.h"

#include <cstddef>
#include <vector>

namespace Corvane {

// A dense matrix handed to the engine, read from the caller's data in the
// given array order. Data are copied; the caller keeps its own.
class CDoubleMatrix {
 public:
  CDoubleMatrix(_Array_Order order, int rows, int columns, const double* data);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  std::size_t get_NumElements() const { return values_.size(); }
  // The elements in storage order (row after row).
  const std::vector<double>& get_InternalValues() const { return values_; }
  double at(int row, int column) const {
    return values_[static_cast<std::size_t>(row) * columns_ + column];
  }

 private:
  int rows_;
  int columns_;
  std::vector<double> values_;  // row after row
};

}  // namespace Corvane
