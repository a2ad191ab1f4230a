#pragma once
// A formula evaluated in a derivative or interval mode: its names stand for
// decision variables 1, 2, ... with given values or ranges, the calling
// thread evaluates in the mode, and non-smooth operations are allowed. The
// entry of hosts that show the analysis modes (and of tests).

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
};

// The evaluation modes that the entry evaluates in: the gradient, Hessian,
// interval-gradient, interval-Hessian and interval modes.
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
