#pragma once
// The engine's scaling report of an optimization model: the functions whose
// first derivatives at the initial values (their coefficients, for linear
// functions) lie more than six orders of magnitude from 1, one cell per
// such function.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::DAG {

class CDAGProblem;

class CSignificanceReport {
 public:
  // Reports on the problem's loaded optimization model; CSolverException
  // when it has none or a formula is bad.
  explicit CSignificanceReport(CDAGProblem& problem);

  // The badly scaled coefficients, of all cells.
  std::int32_t get_SigLength() const { return sigLength_; }
  std::int32_t get_CellsCount() const { return static_cast<std::int32_t>(cells_.size()); }
  // The function and its badly scaled coefficients (std::out_of_range past
  // the end).
  const std::wstring& get_CellAddress(std::int32_t i) const { return cell(i).address; }
  const std::wstring& get_CellDetails(std::int32_t i) const { return cell(i).details; }

 private:
  struct Cell {
    std::wstring address;
    std::wstring details;
  };
  const Cell& cell(std::int32_t i) const { return cells_.at(static_cast<std::size_t>(i)); }

  std::int32_t sigLength_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace Corvane::DAG
