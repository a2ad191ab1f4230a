/*
 * Loads small models written as JSON text and checks what the diagnostics count in them: the model
 * class, smooth and linear variables, dependencies, bounds, the functions that go beyond a wanted
 * class, and coefficients of very different size. A problem is loaded first and then handed to the
 * constructor of CSolverDiagnostics or CSignificanceReport, with any model parameter set between
 * the two. The last test loads nothing: it fills in a program by hand and passes it to
 * analyseStructure to pin down the signs. The expected counts can be worked out from the formulas.
 */
#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CSignificanceReport.h"
#include "brennix/problem/CSolverDiagnostics.h"
#include "brennix/problem/ModelStructure.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Corvane::DAG {
namespace {

// x, y and z; a linear and a curved constraint; a quadratic objective.
constexpr const wchar_t* kMixedModel = LR"M({
  "variables": {"x": {"value": 1, "lower": 0, "upper": 5}, "y": {"value": 1, "lower": 0},
                "z": {"value": 1, "type": "integer"}},
  "constraints": {"plain": {"formula": "=x + 2*y", "upper": 4},
                  "curved": {"formula": "=EXP(y)", "upper": 3},
                  "scaled": {"formula": "=1e9*z + 1e-8*x", "upper": 1e9}},
  "objective": {"formula": "=x^2 + y"}})M";

TEST(SolverDiagnostics, CountsAndModelType) {
  CDAGProblem problem;
  problem.Load(kMixedModel, Load_Format_Optimization, L"");
  const CSolverDiagnostics d(problem);
  EXPECT_EQ(d.get_ModelType(), L"MINLP");
  EXPECT_EQ(d.get_AllVars(), 3);
  EXPECT_EQ(d.get_SmoothVars(), 2);  // x in the objective, y in "curved"
  EXPECT_EQ(d.get_LinearVars(), 1);
  // The three constraints and the objective; the smooth ones are the objective and "curved".
  EXPECT_EQ(d.get_AllFcns(), 4);
  EXPECT_EQ(d.get_SmoothFcns(), 2);
  // Dependencies are counted over the constraints alone. With the objective's x and y the total
  // would be 7.
  EXPECT_EQ(d.get_AllDpns(), 5);  // x, y; y; z, x
  // This is y in "curved"; the x^2 of the objective is left out here too.
  EXPECT_EQ(d.get_SmoothDpns(), 1);
  // x has two finite bounds, y one and z none.
  EXPECT_EQ(d.get_Bounds(), 3);
  EXPECT_EQ(d.get_Integers(), 1);
  // Five dependencies out of three constraints times three variables, in percent: about 55.6.
  EXPECT_NEAR(d.get_Sparsity(), 100.0 * 5 / 9, 1e-12);
  EXPECT_FALSE(d.get_DummyObjective());
  EXPECT_FALSE(d.get_LinearEngine());
  EXPECT_EQ(d.get_ModelExceptions().get_Count(), 0);
  EXPECT_EQ(d.get_UncertaintyExceptions().get_Count(), 0);
}

TEST(SolverDiagnostics, ExceptionsAgainstTheDesiredModel) {
  struct Case {
    double desired;
    std::vector<std::wstring> names;
  };
  // A desired model of 1 reports both the quadratic objective and EXP(y), 2 lets the quadratic
  // pass, and 3 and 0 report nothing. The objective is listed ahead of the constraints.
  const Case cases[] = {{1, {L"objective", L"curved"}}, {2, {L"curved"}}, {3, {}}, {0, {}}};
  for (const Case& c : cases) {
    CDAGProblem problem;
    problem.Load(kMixedModel, Load_Format_Optimization, L"");
    // Set before the diagnostics are built, since they take the problem in their constructor.
    problem.get_ModelParams()[L"DesiredModel"].set_Value(c.desired);
    const CSolverDiagnostics d(problem);
    std::vector<std::wstring> names;
    for (std::int32_t i = 0; i < d.get_ModelExceptions().get_Count(); ++i)
      names.push_back(d.get_ModelExceptions()[i].get_ConstraintName());
    EXPECT_EQ(names, c.names) << c.desired;
  }
  CDAGProblem problem;
  problem.Load(kMixedModel, Load_Format_Optimization, L"");
  problem.get_ModelParams()[L"DesiredModel"].set_Value(1);
  const CSolverDiagnostics diagnostics(problem);
  // Index 1, because the objective is exception 0 when the desired model is 1.
  const CDiagnosticsException& curved = diagnostics.get_ModelExceptions()[1];
  // The formula as optimized: data and formulas written out, without "=".
  EXPECT_EQ(curved.get_ConstraintFormula(), L"EXP(y)");
  EXPECT_EQ(curved.get_ConstraintRHS(), L"3");
  ASSERT_EQ(curved.get_NumExceptions(), 1);
  EXPECT_EQ(curved.get_VarAddress(0), L"y");
}

TEST(SolverDiagnostics, LinearModelsAndScaling) {
  CDAGProblem problem;
  problem.Load(LR"M({"variables": {"x": {"value": 0}},
                     "constraints": {"c": {"formula": "=x", "upper": 1}},
                     "objective": {"formula": "=5"}})M",
               Load_Format_Optimization, L"");
  const CSolverDiagnostics linear(problem);
  EXPECT_EQ(linear.get_ModelType(), L"LP");
  EXPECT_TRUE(linear.get_LinearEngine());
  // The objective =5 reads no variable, so it is a dummy, yet the model still counts as an LP.
  EXPECT_TRUE(linear.get_DummyObjective());
  EXPECT_EQ(CSignificanceReport(problem).get_CellsCount(), 0);

  CDAGProblem mixed;
  mixed.Load(kMixedModel, Load_Format_Optimization, L"");
  const CSignificanceReport scaling(mixed);
  ASSERT_EQ(scaling.get_CellsCount(), 1);
  EXPECT_EQ(scaling.get_SigLength(), 2);
  EXPECT_EQ(scaling.get_CellAddress(0), L"scaled");
  // The two coefficients lie 17 powers of ten apart. x is listed before z although the formula has
  // z first.
  EXPECT_EQ(scaling.get_CellDetails(0), L"Coefficients out of scale: x 1e-08, z 1e+09");

  CDAGProblem none;
  // Nothing was loaded into this problem, so there is no model to diagnose.
  EXPECT_THROW(CSolverDiagnostics{none}, CSolverException);
}

}  // namespace
}  // namespace Corvane::DAG

namespace Corvane::DAG {
namespace {

// The cells of a block count as variables of their own, each with the
// functions that depend on it.
TEST(SolverDiagnostics, ABlockCountsCellByCell) {
  CDAGProblem problem;
  problem.Load(LR"M({"variables": {"x": {"value": [1, 1, 1], "lower": 0}, "y": {"value": 1}},
    "constraints": {"linear": {"formula": "=SUM(x)", "upper": 4},
                    "curved": {"formula": "=INDEX(x,1,2)*y", "upper": 3}},
    "objective": {"formula": "=SUMPRODUCT(x,x)"}})M",
               Load_Format_Optimization, L"");
  const CSolverDiagnostics d(problem);
  EXPECT_EQ(d.get_AllVars(), 4);
  EXPECT_EQ(d.get_AllFcns(), 3);
  // Of the constraints: linear on the three cells, curved on x[2] and y.
  EXPECT_EQ(d.get_AllDpns(), 5);
  // The denominator is two constraints times four variables, the cells of x counted singly.
  EXPECT_NEAR(d.get_Sparsity(), 100.0 * 5 / 8, 1e-12);
  // The block's one "lower" counts once for each of its three cells; y has no bound.
  EXPECT_EQ(d.get_Bounds(), 3);
}

// The structure of a maximum's program is in the model's own sense: the
// program minimises the negated objective, gradient and Hessian alike.
TEST(SolverDiagnostics, AProgramsMaximumKeepsItsOwnSense) {
  NamedProgram named;
  named.maximize = true;
  named.objectiveName = L"profit";
  named.variableNames = {L"x", L"y"};
  named.rowNames = {L"labour"};
  BoundedProgram& p = named.program;
  p.variables = 2;
  p.lower = {0, -std::numeric_limits<double>::infinity()};
  p.upper = {3, std::numeric_limits<double>::infinity()};
  p.integer = {false, true};
  p.objective = {-3, -2};    // profit = 3 x + 2 y - x^2
  // As -profit = x^2 - 3x - 2y, the entry for x is the second derivative 2, not the coefficient 1
  // of x^2.
  p.hessian = {2, 0, 0, 0};  // of -profit
  p.rows = {1, 1};
  p.rowLower = {-std::numeric_limits<double>::infinity()};
  p.rowUpper = {4};
  const ModelStructure structure = analyseStructure(named);
  ASSERT_EQ(structure.functions.size(), 2u);
  const FunctionStructure& objective = structure.functions[0];
  EXPECT_EQ(objective.name, L"profit");
  EXPECT_EQ(objective.functionClass, FunctionClass::quadratic);
  // The linear part with its sign turned back: the slope in x is 3 - 2x, which is 3 at x = 0.
  EXPECT_EQ(objective.gradient, (std::vector<double>{3, 2}));
  EXPECT_EQ(objective.hessian, (std::vector<double>{-2, 0, 0, 0}));
  // Rows are not negated for a maximum, so the coefficients of "labour" come back as given.
  EXPECT_EQ(structure.functions[1].gradient, (std::vector<double>{1, 1}));
  // The bounds 0 and 3 of x; the infinite ones of y and the row limit 4 do not count.
  EXPECT_EQ(structure.finiteBounds, 2);
  EXPECT_EQ(structure.integers, 1);
}

}  // namespace
}  // namespace Corvane::DAG
