#pragma once
// A statistic of an element's trials asked for by its text: "mean",
// "stdDev", "variance", "min", "max", "count", "median" or "percentile(p)"
// (0 < p < 1), any letter case, optionally followed by "[s]" to restrict it
// to simulation s (1-based). Trials without a number are left out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::DAG {

class CDAGElement;

class CFunctionStatistic {
 public:
  // Reads the text; a text of no known statistic leaves the statistic
  // unknown, whose result is null.
  void Parse(const std::wstring& text);
  // The simulation the statistic is restricted to (0-based), -1 for none.
  std::int32_t get_SimOptIndex() const { return simulation_; }
  // Computes the statistic of each cell of the element.
  void Calculate(const CDAGElement& element);
  // One value per cell; null for an unknown statistic or before Calculate.
  const std::vector<double>* get_Result() const { return result_ ? &*result_ : nullptr; }

 private:
  enum class Kind { unknown, mean, stdDev, variance, min, max, count, percentile };

  Kind kind_ = Kind::unknown;
  double level_ = 0.5;
  std::int32_t simulation_ = -1;
  std::optional<std::vector<double>> result_;
};

}  // namespace Corvane::DAG
