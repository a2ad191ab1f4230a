#pragma once
// A formula evaluated in a derivative or interval mode: its names stand for
// decision variables 1, 2, ... with given values or ranges, the calling
// thread evaluates in the mode with the storage and curvature flags asked
// for and its scratch payload of the mode sized for the variables, and
// non-smooth operations are allowed. The entry of hosts that show the
// analysis modes (and of tests).

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/ValueKind.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// A decision variable: its name and its range [low, high] (a point when the
// two agree); its value is the midpoint.
struct DecisionVariableSetting {
  std::wstring name;
  double low = 0;
  double high = 0;
};

struct AnalysisModeSettings {
  ValueKind mode = kind::interval;
  std::vector<DecisionVariableSetting> variables;  // positions 1, 2, ...
  bool sparse = false;     // derivatives kept in sparse storage
  bool curvature = false;  // interval gradients keep their curvature class
  // Trial-vector mode: the number of points of each variable's range (the
  // size of the trial dimension).
  std::int32_t trials = 0;
};

// The evaluation modes that the entry evaluates in: the trial-vector,
// gradient, Hessian, interval-gradient, interval-Hessian, interval and
// dependency-set modes.
bool isEntryAnalysisMode(ValueKind mode);

// Compiles and evaluates the formula in the mode.
class AnalysisModeEvaluation {
 public:
  AnalysisModeEvaluation(std::wstring_view formulaText, const AnalysisModeSettings& settings);

  const FormulaEvaluation& evaluation() const { return evaluation_; }
  FormulaEvaluation& evaluation() { return evaluation_; }

 private:
  FormulaEvaluation evaluation_;
};

}  // namespace kelvo
