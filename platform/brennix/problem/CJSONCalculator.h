#pragma once
// The engine's calculator for calculation and decision models: executes a
// model text (or takes a loaded problem), calculates it and saves its
// results. Calculation is not provided by this engine yet: Execute,
// Calculate and the saves throw CSolverException (not supported).

#include "platform/brennix/problem/CDAGIdentity.h"
#include "platform/brennix/problem/ParentDataLoader.h"

#include <cstdint>
#include <string>

namespace Corvane::DAG {

class CDAGProblem;

// The status of a calculation that did not run.
enum _Calculate_Status { Calculate_Status_NotRun = -10 };

// The observations a calculation made.
class CDAGObservationCollection {
 public:
  std::int32_t get_Count() const { return count_; }

 private:
  std::int32_t count_ = 0;
};

class CJSONCalculator : public CDAGIdentity {
 public:
  CJSONCalculator() = default;
  // A calculator of the model that problem loaded (not owned; it must
  // outlive the calculator).
  explicit CJSONCalculator(CDAGProblem& problem) : problem_(&problem) {}
  CJSONCalculator(const CJSONCalculator&) = delete;
  CJSONCalculator& operator=(const CJSONCalculator&) = delete;

  // The loaded problem calculated, null for a calculator of model text.
  CDAGProblem* get_Problem() const { return problem_; }
  CDAGProblemPairs& get_Pairs() { return pairs_; }
  const CDAGObservationCollection& get_Observations() const { return observations_; }

  void Execute(const std::wstring& model, const std::wstring& headers);
  void Calculate();
  void SaveExternalResults();
  void SaveResults(const std::wstring& path);

  // Calculations run, the one whose results are read, and its outcome.
  std::int32_t get_NumCalculations() const { return 0; }
  std::int32_t get_CalculationIndex() const { return calculationIndex_; }
  void set_CalculationIndex(std::int32_t index) { calculationIndex_ = index; }
  std::int32_t get_Status() const { return Calculate_Status_NotRun; }
  std::wstring get_StatusText() const { return L"Not run."; }

 private:
  CDAGProblem* problem_ = nullptr;
  CDAGProblemPairs pairs_;
  CDAGObservationCollection observations_;
  std::int32_t calculationIndex_ = 0;
};

}  // namespace Corvane::DAG
