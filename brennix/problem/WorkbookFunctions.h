#pragma once
// The functions of a workbook's optimization, calculated by the
// interpreter's workbook mode over the workbook's own cells: the decision
// variables are cells whose values are set before each evaluation, the
// objective and the constraints are the values of their markers' cells
// (see WorkbookModel.h). Each evaluation calculates the book afresh from
// the same seed (the model's "seed" setting, else one of the load), so a
// volatile function (RAND) is drawn once per evaluation and the same in
// each: the engine and the check of its optimum see one draw. In a book
// without anything whose value may change from one pass to the next but
// the variables (see formulasMayBeFixed), every evaluation after the first
// calculates only the formulas over the variables; the others keep their
// values of the first.
//
// A function's class comes from the interpreter's linearity analysis,
// evaluated over the workbook's cells (each variable's cell a decision
// variable of the analysis, formulas and ranges carrying what depends on
// it): a non-smooth function is refused, one the analysis finds beyond
// quadratic is smooth. The form of the others comes from one pass of the
// interpreter's Hessian mode over the cells at the point (derivatives in
// sparse storage, exact for a polynomial): a function without second
// derivatives that agrees with the plane through its value and gradient at
// further points away from it is linear; one with them (for at most
// kQuadraticFormVariables variables) that agrees with the quadratic is
// quadratic with that Hessian. When the Hessian mode does not carry a
// function through, the form comes from evaluations at the point and at
// unit steps of each variable from it instead: the differences of those
// values for the plane, and for at most kQuadraticVariables variables
// those at steps of two variables at once for the Hessian. Every other
// function is smooth, its derivatives taken by central differences
// wherever it is evaluated.

#include "brennix/problem/FunctionForm.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {
struct ModelElement;
class Symbol;
}  // namespace kelvo

namespace Corvane::DAG {

class SimulationModel;
struct SimulationModelEntry;
struct WorkbookModel;

class WorkbookFunctions {
 public:
  // The most variables for which a function that is not linear is tested
  // for a quadratic one by steps (the test evaluates the book n(n+1)/2
  // times).
  static constexpr std::size_t kQuadraticVariables = 60;
  // The most variables of a quadratic form from the Hessian mode: its
  // Hessian is held dense and its convexity found by a Jacobi eigenvalue
  // sweep (n³ a sweep).
  static constexpr std::size_t kQuadraticFormVariables = 500;

  // Compiles the workbook's cells, taking over their texts (workbook.cells
  // is empty afterwards); throws CSolverException as the workbook's
  // calculation does.
  explicit WorkbookFunctions(WorkbookModel& workbook);
  ~WorkbookFunctions();
  WorkbookFunctions(const WorkbookFunctions&) = delete;
  WorkbookFunctions& operator=(const WorkbookFunctions&) = delete;

  std::size_t variableCount() const { return variables_.size(); }

  // The objective's form (first) and each constraint's at x, with their
  // classes (a non-smooth function's derivatives by differences). Throws
  // CSolverException naming the cell of a function that is an error value
  // or no number at x ("Plan!B2: #VALUE!").
  std::vector<FunctionForm> analyze(const std::vector<double>& x);
  // The cell that names function f in messages.
  std::wstring placeOf(std::size_t f) const;

  // The value, gradient and Hessian of function f (0 the objective, then
  // the constraints) at x by central differences; throws as analyze.
  FunctionForm expand(std::int32_t f, const std::vector<double>& x);

 private:
  // Binds each variable's cell to a decision variable of the context's
  // model, so that the analysis modes seed it where a formula reads it.
  void bindVariables();
  // The class the interpreter's linearity analysis gives each function
  // over the workbook's cells at x: non-smooth, smooth (beyond quadratic),
  // or linear (a linear or quadratic function).
  std::vector<FunctionClass> analysedClasses(const std::vector<double>& x);
  // The refusal of function f whose analysis needs more operations over
  // the variables than it holds (the analysis modes' node limit): it reads
  // more formulas over them (byFormulas), or its analysis ran out.
  CSolverException analysisTooLarge(const SimulationModelEntry& f, bool byFormulas) const;
  // Refuses a function that reads more formulas over the variables than its
  // analysis has operations (each takes one at least), before the book is
  // evaluated for it.
  void refuseFunctionsTooLargeToAnalyse() const;
  // Refuses a formula that reads the cell of a marker that declares
  // variables or settings, naming both.
  void refuseReadMarkers(const WorkbookModel& workbook);
  // What a function's form may be: the plane of its gradient at the point,
  // and the quadratic of a gradient and a Hessian, each when known.
  struct CandidateForm {
    bool linearKnown = false;
    std::vector<double> linearGradient;
    bool quadraticKnown = false;
    std::vector<double> quadraticGradient;
    std::vector<double> hessian;  // variables × variables by row
  };
  // The candidates of every function from one pass of the Hessian mode at
  // x (the values checked against base); false when a function is not
  // carried through (an error, or neither a number nor derivatives).
  bool derivedCandidates(const std::vector<double>& x, const std::vector<double>& base,
                         std::vector<CandidateForm>& candidates);
  // Whether function k agrees with the plane of gradient g at the tested
  // points.
  using LinearTest = std::function<bool(std::size_t k, const std::vector<double>& g)>;
  // The candidates from the values at unit steps, and, when a function
  // that the analysis finds linear or quadratic is not linear, at steps of
  // two variables at once; none when the book fails at a step.
  void steppedCandidates(const std::vector<double>& x, const std::vector<double>& base,
                         const std::vector<FunctionClass>& classes, const LinearTest& isLinear,
                         std::vector<CandidateForm>& candidates);
  // Starts a pass of the evaluation mode over the book.
  void startPass(std::int32_t mode);
  // Whether a formula that reads no variable has the same value in every
  // pass: no volatile formula, INDIRECT, OFFSET, data table, draw of an
  // uncertain function or iterative calculation in the book.
  bool formulasMayBeFixed() const;
  // Splits the book's formulas into those over the variables and the rest.
  void splitFormulasByVariables();
  // The functions' values with the variables at x.
  std::vector<double> valuesAt(const std::vector<double>& x);
  // The same, or nothing when a function is not a number at x.
  bool tryValuesAt(const std::vector<double>& x, std::vector<double>& values);

  std::unique_ptr<SimulationModel> model_;
  std::int32_t seed_ = 1;  // of the draws of every evaluation
  std::vector<const SimulationModelEntry*> variables_;  // in the model's order
  std::vector<kelvo::ModelElement*> elements_;          // of each variable, owned by the context
  std::vector<const SimulationModelEntry*> functions_;  // the objective, then the constraints
  // The formulas over the variables, in the order of evaluation; the
  // others hold their values at every point once every formula is
  // calculated (fixedFormulasCalculated_). A pass after that computes
  // afresh what is over the variables (the formulas, ranges and names that
  // they read, the variables among them: renewedInPasses_) and what the
  // context made since the first pass, symbolsMadeByFirstPass_ symbols.
  std::vector<const SimulationModelEntry*> formulasOverVariables_;
  std::vector<kelvo::Symbol*> renewedInPasses_;
  std::int32_t symbolsMadeByFirstPass_ = 0;
  bool fixedFormulasCalculated_ = false;
  // The expansions of every function at the last point expanded.
  std::vector<double> expandedAt_;
  std::vector<FunctionForm> expanded_;
};

}  // namespace Corvane::DAG
