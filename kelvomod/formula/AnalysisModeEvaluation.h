#pragma once
// A formula evaluated in a derivative or interval mode: its names stand for
// decision variables 1, 2, ... with given values or ranges, the calling
// thread evaluates in the mode with the storage and curvature flags asked
// for and its scratch payload of the mode sized for the variables (for
// modes 9 and 13 the two variable groups and their length; for mode 17 the
// radius of each variable, half the width of its range), and non-smooth
// operations are allowed. In the expression-node modes (8, 12, 16, 19 and
// 23) the formula table's node limits are set and the thread gets the node
// buffer of the mode. The entry of hosts that show the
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

// A block of decision variables: a name standing for an array of rows ×
// columns consecutive variables, row by row, from the variable at position
// first (1-based).
struct DecisionVariableBlock {
  std::wstring name;
  std::int32_t first = 1;
  std::int32_t rows = 1;
  std::int32_t columns = 1;
};

// A cell of a named array of constants: a number, a text, a truth value,
// or blank (which stays blank: COUNT passes over it, AVERAGE does not
// count it).
struct ConstantCell {
  enum class Kind { blank, number, text, boolean } kind = Kind::blank;
  double number = 0;  // a truth value's 0 or 1
  std::wstring text;
};

// A name standing for an array of rows × columns constants, row by row.
struct NamedConstants {
  std::wstring name;
  std::int32_t rows = 1;
  std::int32_t columns = 1;
  std::vector<ConstantCell> cells;
};

struct AnalysisModeSettings {
  ValueKind mode = kind::interval;
  std::vector<DecisionVariableSetting> variables;  // positions 1, 2, ...
  std::vector<DecisionVariableBlock> blocks;
  std::vector<NamedConstants> constants;
  bool sparse = false;     // derivatives kept in sparse storage
  bool curvature = false;  // interval gradients keep their curvature class
  // The node limits of the expression-node modes (both of the formula
  // table's limits).
  std::int32_t nodeLimit = 100000;
  // Modes 9 and 13: the first variable of each of the two groups and the
  // number of variables in each; without them both groups are all the
  // variables, so that the mixed block is the Hessian.
  bool blocksGiven = false;
  std::int32_t firstGroupStart = 0;
  std::int32_t secondGroupStart = 0;
  std::int32_t groupLength = 0;
  // Trial-vector mode: the number of points of each variable's range (the
  // size of the trial dimension).
  std::int32_t trials = 0;
  // The formula compiler's options word (its name groups among them, see
  // BuiltinNameTable).
  std::uint32_t compilerOptions = 0;
};

// The evaluation modes that the entry evaluates in: the trial-vector,
// gradient, Hessian, interval-gradient, interval-Hessian, interval,
// mixed-Hessian, interval mixed-Hessian, affine-form and dependency-set
// modes, and the expression-node modes.
bool isEntryAnalysisMode(ValueKind mode);
// The expression-node modes: adjoint (8), interval adjoint (12), interval
// graph (16), linearity (19) and graph nodes (23).
bool isNodeMode(ValueKind mode);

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
