#include "brennix/problem/CDAGProblem.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/StopRequest.h"
#include "support/TempDirectory.h"
#include "support/WorkbookSketch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace Corvane::DAG {
namespace {

// max 3x + 2y subject to x + y <= 4, x + 3y <= 6, x <= 3, x, y >= 0.
constexpr const wchar_t* kProductMix = LR"M({
  "modelType": "optimization",
  "comment": "product mix",
  "outputResults": {"x": {"finalValue": true}},
  "data": {"capacity": {"value": 4}},
  "formulas": {"profitX": {"formula": "=3*x"}},
  "variables": {
    "x": {"value": 0, "lower": 0, "upper": 3, "finalValue": [], "dualValue": []},
    "y": {"value": 0, "lower": 0}
  },
  "constraints": {
    "labour": {"formula": "=x + y - capacity", "upper": 0},
    "machine": {"formula": "=x + 3*y", "upper": 6}
  },
  "objective": {"formula": "=profitX + 2*y", "sense": "max"}
})M";

const OptimizedElement& named(const std::vector<OptimizedElement>& elements,
                              const std::wstring& name) {
  for (const auto& e : elements)
    if (e.name == name) return e;
  throw std::out_of_range("no element");
}

TEST(Optimize, LinearProgramThroughClp) {
  CDAGProblem problem;
  EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_NotRun);
  problem.Load(kProductMix, Load_Format_Optimization, L"");
  EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Loaded);
  problem.Optimize(DAGSolve_Type_Default, 0);
  ASSERT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Optimal)
      << problem.get_OptimizeStatusText();
  const OptimizationResult& r = problem.get_OptimizationResult();
  EXPECT_NEAR(named(r.variables, L"x").finalValue, 3, 1e-9);
  EXPECT_NEAR(named(r.variables, L"y").finalValue, 1, 1e-9);
  EXPECT_NEAR(r.objective.finalValue, 11, 1e-9);
  EXPECT_EQ(problem.get_EngineName(), L"Clp");
  EXPECT_EQ(*problem.get_OptimizationModel()->variables()[0].results,
            (CDAGJSONResults{L"finalValue", L"dualValue"}));
  // All three limits bind at (3, 1), so the shadow prices are not unique;
  // any of them is nonnegative and prices y's profit: u + 3v = 2.
  const double u = named(r.constraints, L"labour").dual;
  const double v = named(r.constraints, L"machine").dual;
  EXPECT_GE(u, -1e-9);
  EXPECT_GE(v, -1e-9);
  EXPECT_NEAR(u + 3 * v, 2, 1e-9);
  EXPECT_NEAR(named(r.constraints, L"labour").slack, 0, 1e-9);
  EXPECT_EQ(named(r.constraints, L"machine").dualUpper, v);
  EXPECT_EQ(named(r.constraints, L"machine").dualLower, 0);
  // x sits at its upper bound 3 and y at neither: y's reduced cost is 0.
  EXPECT_NEAR(named(r.variables, L"x").slack, 0, 1e-9);
  EXPECT_NEAR(named(r.variables, L"y").dual, 0, 1e-9);
  EXPECT_NEAR(named(r.constraints, L"machine").finalValue, 6, 1e-9);
  EXPECT_NEAR(problem.get_ObjectiveFinalValue().at(0), 11, 1e-9);
  EXPECT_GE(problem.get_EngineStats()[L"OptTime"].get_Value(), 0);
}

// Answers the iteration evaluator with a fixed action and counts the calls
// and messages.
struct RunWatcher : IEvaluator, IMessageCallbackEvaluator {
  std::int32_t Evaluate(CEvaluator& evaluator) override {
    if (++calls == 1) objectiveSeen = !evaluator.get_Problem().get_ObjectiveFinalValue().empty();
    return action;
  }
  void MessageCallback(CSolverMsgCallback& message) override {
    types.push_back(message.get_MsgType());
    last = message.get_ClearTextMsg();
  }
  std::int32_t action = 0;
  int calls = 0;
  bool objectiveSeen = false;  // at the first call, while the engine works
  std::vector<std::int32_t> types;
  std::wstring last;
};

TEST(Optimize, EvaluatorsFollowTheRunAndCanStopIt) {
  for (const std::int32_t action : {0, 2, 3}) {
    CDAGProblem problem;
    problem.Load(kProductMix, Load_Format_Optimization, L"");
    RunWatcher watcher;
    watcher.action = action;
    problem.get_Evaluators()[Evaluation_Kind_Iteration].set_Evaluator(&watcher);
    CSolverMsgCallback callback(problem, 8 + 16 + 64, &watcher);
    problem.Optimize(DAGSolve_Type_Default, 0);
    EXPECT_GE(watcher.calls, 2) << action;
    EXPECT_TRUE(watcher.objectiveSeen) << action;
    EXPECT_EQ(watcher.types, (std::vector<std::int32_t>{8, 64, 16})) << action;
    EXPECT_EQ(watcher.last, problem.get_OptimizeStatusText()) << action;
    EXPECT_EQ(problem.get_OptimizeStatus(),
              action == 0 ? DAGOptimize_Status_Optimal : DAGOptimize_Status_Stopped)
        << action;
  }
}

// The process-wide stop request (kelvo::requestStop) stops the run as an
// evaluator that answers 2 does.
TEST(Optimize, TheProcessStopRequestStopsTheRun) {
  CDAGProblem problem;
  problem.Load(kProductMix, Load_Format_Optimization, L"");
  kelvo::requestStop();
  problem.Optimize(DAGSolve_Type_Default, 0);
  kelvo::withdrawStopRequest();
  EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Stopped);
}

TEST(Optimize, IntegerProgramsOnCbcAndQuadraticObjectivesOnClp) {
  struct Case {
    const wchar_t* text;
    const wchar_t* engine;
    double objective, x, y;
  };
  const Case cases[] = {
      // max x + y, 2x + 2y <= 7 over integers: 3 (the relaxation gives 3.5).
      {LR"M({"variables": {"x": {"value": 0, "lower": 0, "type": "integer"},
                           "y": {"value": 0, "lower": 0, "type": "integer"}},
             "constraints": {"c": {"formula": "=2*x + 2*y", "upper": 7}},
             "objective": {"formula": "=x + y", "sense": "max"}})M",
       L"CBC", 3, std::nan(""), std::nan("")},
      // min (x - 1)^2 + (y - 2)^2 subject to x + y <= 2: x = 0.5, y = 1.5.
      {LR"M({"variables": {"x": {"value": 0}, "y": {"value": 0}},
             "constraints": {"c": {"formula": "=x + y", "upper": 2}},
             "objective": {"formula": "=(x-1)^2 + (y-2)^2", "sense": "min"}})M",
       L"Clp", 0.5, 0.5, 1.5},
  };
  for (const Case& c : cases) {
    CDAGProblem problem;
    problem.Load(c.text, Load_Format_Optimization, L"");
    problem.Optimize(DAGSolve_Type_Default, 0);
    ASSERT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Optimal) << c.engine;
    const OptimizationResult& r = problem.get_OptimizationResult();
    EXPECT_EQ(problem.get_EngineName(), c.engine);
    EXPECT_NEAR(r.objective.finalValue, c.objective, 1e-6) << c.engine;
    if (std::isnan(c.x)) continue;
    EXPECT_NEAR(named(r.variables, L"x").finalValue, c.x, 1e-6);
    EXPECT_NEAR(named(r.variables, L"y").finalValue, c.y, 1e-6);
  }
}

// The variables' bounds and the objective of a one-variable model.
std::wstring oneVariableModel(const std::wstring& bounds, const std::wstring& formula,
                              const std::wstring& sense = L"min") {
  return L"{\"variables\": {\"x\": {\"value\": 1" + bounds + L"}}, \"objective\": {\"formula\": \"" +
         formula + L"\", \"sense\": \"" + sense + L"\"}}";
}

// Two variables in [0, 10] (x in [0, xUpper]), the objective and its
// constraints.
std::wstring twoVariableModel(const std::wstring& formula, const std::wstring& constraints = L"",
                              const std::wstring& sense = L"min", const std::wstring& xUpper = L"10",
                              const std::wstring& type = L"") {
  return L"{\"variables\": {\"x\": {\"value\": 1, \"lower\": 0, \"upper\": " + xUpper + type +
         L"}, \"y\": {\"value\": 1, \"lower\": 0, \"upper\": 10" + type + L"}}" +
         (constraints.empty() ? L"" : L", \"constraints\": {" + constraints + L"}") +
         L", \"objective\": {\"formula\": \"" + formula + L"\", \"sense\": \"" + sense + L"\"}}";
}

// Small programs against SciPy's optima (reference/optimum-reference.py,
// whose output reference/optimum-reference.txt holds): quadratics of one
// variable with the optimum inside, at and beyond either bound, convex
// quadratics of two with and without constraint rows, a linear and an
// integer program. Every optimum is reported as optimal only when it
// passes its check.
TEST(Optimize, SmallProgramsMeetScipysOptima) {
  struct Case {
    const char* name;
    std::wstring text;
    const wchar_t* engine;
    double objective, x, y;  // y: NaN for one variable
  };
  const double none = std::nan("");
  const std::wstring parabola = L"=x*x-6*x";
  const std::wstring circle = L"=(x-3)^2+(y-4)^2";
  const std::wstring coupled = L"=x^2+x*y+y^2-5*x-4*y";
  const Case cases[] = {
      {"inside", oneVariableModel(L", \"lower\": 0, \"upper\": 10", parabola), L"Clp", -9, 3, none},
      {"inside-lower-1", oneVariableModel(L", \"lower\": 1, \"upper\": 10", parabola), L"Clp", -9, 3,
       none},
      {"inside-lower-2", oneVariableModel(L", \"lower\": 2, \"upper\": 10", parabola), L"Clp", -9, 3,
       none},
      {"inside-lower-negative", oneVariableModel(L", \"lower\": -1, \"upper\": 10", parabola),
       L"Clp", -9, 3, none},
      {"at-lower", oneVariableModel(L", \"lower\": 3, \"upper\": 10", parabola), L"Clp", -9, 3, none},
      {"at-upper", oneVariableModel(L", \"lower\": 0, \"upper\": 3", parabola), L"Clp", -9, 3, none},
      {"below-lower", oneVariableModel(L", \"lower\": 4, \"upper\": 10", parabola), L"Clp", -8, 4,
       none},
      {"above-upper", oneVariableModel(L", \"lower\": -5, \"upper\": 1", parabola), L"Clp", -5, 1,
       none},
      {"lower-only", oneVariableModel(L", \"lower\": 5", parabola), L"Clp", -5, 5, none},
      {"upper-only", oneVariableModel(L", \"upper\": 1", parabola), L"Clp", -5, 1, none},
      {"max-inside", oneVariableModel(L", \"lower\": 0, \"upper\": 60", L"=-((x-28)^2)", L"max"),
       L"Clp", 0, 28, none},
      {"max-above-upper",
       oneVariableModel(L", \"lower\": 0, \"upper\": 20", L"=10-(x-28)^2", L"max"), L"Clp", -54, 20,
       none},
      {"two-free-of-rows", twoVariableModel(circle), L"Clp", 0, 3, 4},
      {"two-row-slack", twoVariableModel(circle, L"\"c\": {\"formula\": \"=x+y\", \"upper\": 8}"),
       L"Clp", 0, 3, 4},
      {"two-row-binding", twoVariableModel(circle, L"\"c\": {\"formula\": \"=x+y\", \"upper\": 5}"),
       L"Clp", 2, 2, 3},
      {"coupled-inside", twoVariableModel(coupled), L"Clp", -7, 2, 1},
      // The same programs with the variables read inside a LET or a LAMBDA.
      {"two-row-binding-let",
       twoVariableModel(L"=LET(a,x-3,b,y-4,a*a+b*b)",
                        L"\"c\": {\"formula\": \"=x+y\", \"upper\": 5}"),
       L"Clp", 2, 2, 3},
      {"coupled-inside-lambda", twoVariableModel(L"=LAMBDA(p,q,p^2+p*q+q^2-5*p-4*q)(x,y)"),
       L"Clp", -7, 2, 1},
      {"coupled-at-bound", twoVariableModel(coupled, L"", L"min", L"1"), L"Clp", -6.25, 1, 1.5},
      {"coupled-row-lower",
       twoVariableModel(coupled, L"\"c\": {\"formula\": \"=x+2*y\", \"lower\": 6}"), L"Clp", -6, 2,
       2},
      {"coupled-row-equal",
       twoVariableModel(coupled, L"\"c\": {\"formula\": \"=x-y\", \"lower\": 2, \"upper\": 2}"),
       L"Clp", -6.75, 2.5, 0.5},
      // Clp's quadratic simplex stops short at a bound here, a point that
      // fails its check; Ipopt's solution of the convex program is the
      // optimum.
      {"leaves-a-bound",
       L"{\"variables\": {\"x\": {\"value\": 1, \"lower\": -2, \"upper\": 0.2}, "
       L"\"y\": {\"value\": 1, \"lower\": -1.6, \"upper\": 0.6}}, \"objective\": "
       L"{\"formula\": \"=0.7175*x^2-2.385*x*y+12.74*x+2.1275*y^2-5*y\"}}",
       L"Ipopt", -22.6162162162, -2, 0.0540540684},
      {"lp",
       twoVariableModel(L"=x+2*y", L"\"c1\": {\"formula\": \"=x+y\", \"lower\": 3}, "
                                   L"\"c2\": {\"formula\": \"=x-y\", \"upper\": 1}"),
       L"Clp", 4, 2, 1},
      {"mip",
       twoVariableModel(L"=5*x+4*y", L"\"c1\": {\"formula\": \"=6*x+4*y\", \"upper\": 24}, "
                                     L"\"c2\": {\"formula\": \"=x+2*y\", \"upper\": 6}",
                        L"max", L"100", L", \"type\": \"integer\""),
       L"CBC", 20, 4, 0},
  };
  for (const Case& c : cases) {
    CDAGProblem problem;
    problem.Load(c.text, Load_Format_Optimization, L"");
    problem.Optimize(DAGSolve_Type_Default, 0);
    ASSERT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Optimal)
        << c.name << ": " << problem.get_OptimizeStatusText();
    EXPECT_EQ(problem.get_EngineName(), c.engine) << c.name;
    const OptimizationResult& r = problem.get_OptimizationResult();
    EXPECT_NEAR(r.objective.finalValue, c.objective, 1e-6) << c.name;
    EXPECT_NEAR(named(r.variables, L"x").finalValue, c.x, 1e-6) << c.name;
    // A continuous optimum has its reduced costs, Ipopt's as well.
    if (!r.isInteger) {
      EXPECT_TRUE(std::isfinite(named(r.variables, L"x").dual)) << c.name;
    }
    if (!std::isnan(c.y)) {
      EXPECT_NEAR(named(r.variables, L"y").finalValue, c.y, 1e-6) << c.name;
    }
  }
}

// Quadratic objectives that are not convex go to Ipopt, whose optimum is a
// local one; the point it finds is not compared.
TEST(Optimize, QuadraticObjectivesThatAreNotConvexGiveLocalOptima) {
  const std::wstring texts[] = {
      oneVariableModel(L", \"lower\": -1, \"upper\": 2", L"=-x*x"),
      oneVariableModel(L", \"lower\": -1, \"upper\": 2", L"=x*x", L"max"),
      twoVariableModel(L"=x*y-x"),
  };
  for (const std::wstring& text : texts) {
    CDAGProblem problem;
    problem.Load(text, Load_Format_Optimization, L"");
    problem.Optimize(DAGSolve_Type_Default, 0);
    EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_LocalOptimum)
        << problem.get_OptimizeStatusText();
    EXPECT_EQ(problem.get_EngineName(), L"Ipopt");
  }
}

// A workbook's quadratic objective reaches the same engine and optimum.
TEST(Optimize, AWorkbookQuadraticObjectiveFindsItsOptimum) {
  kelvo::test::TempDirectory folder;
  const std::filesystem::path path = folder.path() / "square.xlsx";
  kelvo::test::writeWorkbook(path, {{kelvo::test::SketchSheet{"S",
                                                              {{"A1", "0"},
                                                               {"B1", "=(A1-28)^2"},
                                                               {"C1", "=QorVar(A1,0,60)"},
                                                               {"C2", "=QorObj(B1,\"min\")"}}}},
                                    {},
                                    {}});
  CDAGProblem problem;
  problem.Load(path.wstring(), Load_Format_Workbook, L"");
  problem.Optimize(DAGSolve_Type_Default, 0);
  ASSERT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Optimal)
      << problem.get_OptimizeStatusText();
  const OptimizationResult& r = problem.get_OptimizationResult();
  EXPECT_EQ(r.engine, L"Clp");
  ASSERT_EQ(r.variables.size(), 1u);
  EXPECT_NEAR(r.variables[0].finalValue, 28, 1e-6);
  EXPECT_NEAR(r.objective.finalValue, 0, 1e-6);
}

TEST(Optimize, SmoothModelsThroughIpoptGiveLocalOptima) {
  struct Case {
    const wchar_t* text;
    double objective, x;
  };
  const Case cases[] = {
      // 2x + e^x = 0 at x = -W(1/2), W the Lambert function.
      {LR"M({"variables": {"x": {"value": 1}},
             "objective": {"formula": "=x^2 + EXP(x)"}})M",
       0.35173371124919584 * 0.35173371124919584 + std::exp(-0.35173371124919584),
       -0.35173371124919584},
      // min x + y on the disc x^2 + y^2 <= 2: (-1, -1).
      {LR"M({"variables": {"x": {"value": 0.5}, "y": {"value": 0.5}},
             "constraints": {"disc": {"formula": "=x^2 + y^2", "upper": 2}},
             "objective": {"formula": "=x + y"}})M",
       -2, -1},
      // max LN(x) + LN(y) with x + y <= 4: (2, 2).
      {LR"M({"variables": {"x": {"value": 1, "lower": 0.01}, "y": {"value": 1, "lower": 0.01}},
             "constraints": {"budget": {"formula": "=x + y", "upper": 4}},
             "objective": {"formula": "=LN(x) + LN(y)", "sense": "max"}})M",
       2 * std::log(2.0), 2},
  };
  for (const Case& c : cases) {
    CDAGProblem problem;
    problem.Load(c.text, Load_Format_Optimization, L"");
    problem.Optimize(DAGSolve_Type_Default, 0);
    EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_LocalOptimum)
        << problem.get_OptimizeStatusText();
    EXPECT_EQ(problem.get_EngineName(), L"Ipopt");
    const OptimizationResult& r = problem.get_OptimizationResult();
    EXPECT_NEAR(r.objective.finalValue, c.objective, 1e-6) << c.text;
    EXPECT_NEAR(named(r.variables, L"x").finalValue, c.x, 1e-6) << c.text;
  }
}

TEST(Optimize, IntegerRunsKeepTheirGap) {
  CDAGProblem problem;
  problem.Load(LR"M({"variables": {"x": {"value": 0, "type": "binary"}},
                     "objective": {"formula": "=2*x", "sense": "max"}})M",
               Load_Format_Optimization, L"");
  problem.Optimize(DAGSolve_Type_Default, 0);
  const OptimizationResult& r = problem.get_OptimizationResult();
  EXPECT_NEAR(r.objective.finalValue, 2, 1e-9);
  EXPECT_NEAR(problem.get_EngineStats()[L"Integer Gap"].get_Value(), 0, 1e-9);
  // CBC keeps the integer solutions it found, the best among them.
  ASSERT_FALSE(r.savedSolutions.empty());
  EXPECT_NEAR(r.savedSolutions.front().at(0), 1, 1e-9);
}

TEST(Optimize, OutcomesOfInfeasibleUnboundedAndEvaluateOnly) {
  struct Case {
    const wchar_t* text;
    std::int32_t solveType;
    std::int32_t status;
    double objective = std::nan("");  // checked when a number
  };
  const Case cases[] = {
      {LR"M({"variables": {"x": {"value": 0, "lower": 0}},
            "constraints": {"c": {"formula": "=x", "lower": 5, "upper": 4}},
            "objective": {"formula": "=x"}})M",
       DAGSolve_Type_Default, DAGOptimize_Status_Infeasible},
      {LR"M({"variables": {"x": {"value": 0, "lower": 0}},
            "objective": {"formula": "=x", "sense": "max"}})M",
       DAGSolve_Type_Default, DAGOptimize_Status_Unbounded},
      {LR"M({"variables": {"x": {"value": 2}},
            "objective": {"formula": "=EXP(x)"}})M",
       DAGSolve_Type_EvaluateOnly, DAGOptimize_Status_Optimal, std::exp(2.0)},
  };
  for (const Case& c : cases) {
    CDAGProblem problem;
    problem.Load(c.text, Load_Format_Optimization, L"");
    problem.Optimize(c.solveType, 0);
    EXPECT_EQ(problem.get_OptimizeStatus(), c.status) << problem.get_OptimizeStatusText();
    if (!std::isnan(c.objective)) {
      EXPECT_NEAR(problem.get_OptimizationResult().objective.finalValue, c.objective, 1e-12);
    }
  }
}

// The product mix as program files; CoinUtils reads both forms.
TEST(Optimize, ProgramFilesThroughCoinUtilsReaders) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto lp = dir / ("mix-" + std::to_string(::getpid()) + ".LP");
  const auto mps = dir / ("mix-" + std::to_string(::getpid()) + ".mps");
  std::ofstream(lp) << "Maximize\n profit: 3 x + 2 y\nSubject To\n labour: x + y <= 4\n"
                       " machine: x + 3 y <= 6\nBounds\n x <= 3\nEnd\n";
  std::ofstream(mps) << "NAME MIX\nROWS\n N cost\n L labour\n L machine\nCOLUMNS\n"
                        "    x cost -3 labour 1\n    x machine 1\n"
                        "    y cost -2 labour 1\n    y machine 3\nRHS\n"
                        "    rhs labour 4 machine 6\nBOUNDS\n UP bnd x 3\nENDATA\n";
  // The MPS form minimises -3x - 2y.
  for (const auto& [file, objective] : {std::pair{lp, 11.0}, std::pair{mps, -11.0}}) {
    CDAGProblem problem;
    problem.Load(file.wstring(), Load_Format_File, L"");
    EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Loaded);
    problem.Optimize(DAGSolve_Type_Default, 0);
    ASSERT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Optimal) << file;
    const OptimizationResult& r = problem.get_OptimizationResult();
    EXPECT_NEAR(named(r.variables, L"x").finalValue, 3, 1e-9) << file;
    EXPECT_NEAR(named(r.variables, L"y").finalValue, 1, 1e-9) << file;
    EXPECT_NEAR(named(r.constraints, L"machine").finalValue, 6, 1e-9) << file;
    EXPECT_NEAR(r.objective.finalValue, objective, 1e-9) << file;
    std::filesystem::remove(file);
  }
  CDAGProblem problem;
  EXPECT_THROW(problem.Load((dir / "missing-program.mps").wstring(), Load_Format_File, L""),
               CSolverException);
  EXPECT_THROW(problem.Load(L"book.xlsx", Load_Format_File, L""), CSolverException);
  // An LP text cut off before its closing End is no LP file, every time,
  // also when a comment after the cut ends in "end".
  for (const char* cut :
       {"Maximize\n profit: 3 x +\n", "Maximize\n profit: 3 x +\n\\ the end\n"}) {
    std::ofstream(lp) << cut;
    for (int attempt = 0; attempt < 20; ++attempt) {
      try {
        problem.Load(lp.wstring(), Load_Format_File, L"");
        ADD_FAILURE() << "read: " << cut;
      } catch (const CSolverException& e) {
        EXPECT_NE(e.get_Description().find(L"is no LP file."), std::wstring::npos);
      }
    }
  }
  // A comment after the End is no part of the program.
  std::ofstream(lp) << "Maximize\n profit: 3 x\nSubject To\n c: x <= 2\nEnd\n"
                       "\\ written by hand\n";
  problem.Load(lp.wstring(), Load_Format_File, L"");
  problem.Optimize(DAGSolve_Type_Default, 0);
  ASSERT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Optimal);
  EXPECT_NEAR(problem.get_OptimizationResult().objective.finalValue, 6, 1e-9);
  std::filesystem::remove(lp);
}

// Thirty formulas, each reading the one before twice: written out, the
// objective would have 2^30 terms.
std::wstring doublingFormulas() {
  std::wstring formulas = L"f0: {formula: \"=x\"}";
  for (int i = 1; i <= 30; ++i)
    formulas += L", f" + std::to_wstring(i) + L": {formula: \"=f" + std::to_wstring(i - 1) +
                L"+f" + std::to_wstring(i - 1) + L"\"}";
  return L"{formulas: {" + formulas +
         L"}, variables: {x: {value: 0}}, objective: {formula: \"=f30\"}}";
}

TEST(Optimize, BadModelsThrowAndMakeUpNoResult) {
  const std::wstring doubling = doublingFormulas();
  const wchar_t* loadFailures[] = {
      LR"M({"variables": {"x": {"value": 0}}, "objective": {"formula": "=x"}, "solver": {}})M",
      LR"M({"variables": {"x": {"value": 0}}})M",
      LR"M({"variables": {"x": {"formula": "=1"}}, "objective": {"formula": "=x"}})M",
      LR"M({"variables": {"x": {"value": 0, "type": "real"}}, "objective": {"formula": "=x"}})M",
      LR"M({"modelType": "simulation", "variables": {"x": {"value": 0}}, "objective": {"formula": "=x"}})M",
      LR"M({"formulas": {"a": {"formula": "=b"}, "b": {"formula": "=a"}},
           "variables": {"x": {"value": 0}}, "objective": {"formula": "=a + x"}})M",
      doubling.c_str(),
      LR"M({"variables": {"x": {"value": 0, "finalValue": [1]}}, "objective": {"formula": "=x"}})M",
  };
  for (const wchar_t* text : loadFailures) {
    CDAGProblem problem;
    EXPECT_THROW(
        {
          problem.Load(text, Load_Format_Optimization, L"");
          problem.Optimize(DAGSolve_Type_Default, 0);
        },
        CSolverException)
        << text;
    EXPECT_NE(problem.get_OptimizeStatus(), DAGOptimize_Status_Optimal) << text;
  }
  const wchar_t* solveFailures[] = {
      LR"M({"variables": {"x": {"value": 0}}, "objective": {"formula": "=ABS(x)"}})M",
      LR"M({"variables": {"x": {"value": 0}}, "objective": {"formula": "=x +* 2"}})M",
  };
  for (const wchar_t* text : solveFailures) {
    CDAGProblem problem;
    problem.Load(text, Load_Format_Optimization, L"");
    EXPECT_THROW(problem.Optimize(DAGSolve_Type_Default, 0), CSolverException) << text;
    EXPECT_TRUE(problem.get_OptimizationResult().variables.empty()) << text;
  }
  CDAGProblem workbook;
  EXPECT_THROW(workbook.Load(L"book.xlsx", Load_Format_Workbook, L""), CSolverException);
  EXPECT_THROW(workbook.Optimize(DAGSolve_Type_Default, 0), CSolverException);
}

}  // namespace
}  // namespace Corvane::DAG

namespace Corvane::DAG {
namespace {

// Three optimizations: the capacity takes the values of its table in turn,
// x stays at its bound 3 and y takes the rest, worth 2 each.
TEST(Optimize, EachOptimizationTakesItsParameterValues) {
  CDAGProblem problem;
  problem.Load(LR"M({"data": {"cap": {"formula": "=QorOptParam({4,6,8})"},
                              "step": {"formula": "=QorOptParam(10,20)"}},
    "variables": {"x": {"value": 0, "lower": 0, "upper": 3}, "y": {"value": 0, "lower": 0}},
    "constraints": {"c": {"formula": "=x + y - cap", "upper": 0}},
    "objective": {"formula": "=3*x + 2*y", "sense": "max"},
    "engineSettings": {"optimizations": 3, "trials": 10}})M",
               Load_Format_Optimization, L"");
  ASSERT_EQ(problem.get_NumOptimizations(), 3);
  EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Loaded);
  problem.Optimize(DAGSolve_Type_Default, -1);
  const double objectives[] = {11, 15, 19};
  const double steps[] = {10, 15, 20};
  CParameterCollection& parameters = problem.get_OptimizationParameters();
  ASSERT_EQ(parameters.get_Count(), 2);
  for (std::int32_t i = 0; i < 3; ++i) {
    problem.set_OptimizationIndex(i);
    EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_Optimal) << i;
    EXPECT_NEAR(problem.get_OptimizationResult().objective.finalValue, objectives[i], 1e-9) << i;
    EXPECT_EQ(parameters[0].get_Name(), L"cap");
    EXPECT_EQ(parameters[0].get_Value(), objectives[i] / 2 - 1.5) << i;
    EXPECT_DOUBLE_EQ(parameters[1].get_Value(), steps[i]) << i;
  }
  problem.set_OptimizationIndex(3);
  EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_NotRun);
  EXPECT_TRUE(problem.get_OptimizationResult().variables.empty());
}

// A stop asked after the first optimization leaves the others not run.
TEST(Optimize, AStopRequestEndsTheOptimizations) {
  CDAGProblem problem;
  problem.Load(LR"M({"variables": {"x": {"value": 0, "lower": 0, "upper": 1}},
    "objective": {"formula": "=x", "sense": "max"}, "engineSettings": {"optimizations": 3}})M",
               Load_Format_Optimization, L"");
  RunWatcher watcher;
  watcher.action = 2;
  problem.get_Evaluators()[Evaluation_Kind_Iteration].set_Evaluator(&watcher);
  problem.Optimize(DAGSolve_Type_Default, -1);
  const std::int32_t statuses[] = {DAGOptimize_Status_Optimal, DAGOptimize_Status_NotRun,
                                   DAGOptimize_Status_NotRun};
  for (std::int32_t i = 0; i < 3; ++i) {
    problem.set_OptimizationIndex(i);
    EXPECT_EQ(problem.get_OptimizeStatus(), statuses[i]) << i;
  }
}

// A circle among the formulas an objective or constraint reads is error
// 23 naming it, from the formula met again back to it.
TEST(Optimize, ACircleAmongFormulasIsError23NamingIt) {
  CDAGProblem problem;
  try {
    problem.Load(
        LR"M({"formulas": {"a": {"formula": "=b+1"}, "b": {"formula": "=c*2"}, "c": {"formula": "=a"}},
                      "variables": {"x": {"value": 0}}, "objective": {"formula": "=c + x"}})M",
        Load_Format_Optimization, L"");
    ADD_FAILURE() << "the circle was accepted";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_ErrorCode(), kelvo::kErrorCircularReference);
    EXPECT_NE(e.get_Description().find(L"c -> a -> b -> c"), std::wstring::npos)
        << e.get_Description();
  }
}

TEST(Optimize, AnOptimizationCountOutsideItsRangeIsRefused) {
  for (const wchar_t* count : {L"0", L"2.5", L"1001"}) {
    CDAGProblem problem;
    const std::wstring text =
        LR"M({"variables": {"x": {"value": 0, "lower": 0, "upper": 1}},
              "objective": {"formula": "=x", "sense": "max"}, "engineSettings": {"optimizations": )M" +
        std::wstring(count) + L"}}";
    EXPECT_THROW(problem.Load(text, Load_Format_Optimization, L""), CSolverException) << count;
    EXPECT_EQ(problem.get_NumOptimizations(), 0);
  }
}

}  // namespace
}  // namespace Corvane::DAG

namespace Corvane::DAG {
namespace {

// Quadratic and nonlinear objectives over integers run on Bonmin.
TEST(Optimize, SmoothObjectivesOverIntegersOnBonmin) {
  struct Case {
    const wchar_t* text;
    double objective, x;
  };
  const Case cases[] = {
      // min (x - 2.6)^2 + (y - 1.2)^2 over integers with x + y <= 3: of
      // (3, 0), (2, 1) and (1, 2), (2, 1) is nearest: 0.36 + 0.04.
      {LR"M({"variables": {"x": {"value": 0, "lower": 0, "upper": 5, "type": "integer"},
                           "y": {"value": 0, "lower": 0, "upper": 5, "type": "integer"}},
             "constraints": {"c": {"formula": "=x + y", "upper": 3}},
             "objective": {"formula": "=(x-2.6)^2 + (y-1.2)^2", "sense": "min"}})M",
       0.4, 2},
      // max 10 ln(1 + x) - x: the real optimum is 9, itself an integer.
      {LR"M({"variables": {"x": {"value": 1, "lower": 0, "upper": 20, "type": "integer"}},
             "objective": {"formula": "=10*LN(1+x) - x", "sense": "max"}})M",
       10 * std::log(10.0) - 9, 9},
  };
  for (const Case& c : cases) {
    CDAGProblem problem;
    problem.Load(c.text, Load_Format_Optimization, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_LocalOptimum) << c.x;
    EXPECT_EQ(problem.get_EngineName(), L"Bonmin");
    const OptimizationResult& r = problem.get_OptimizationResult();
    EXPECT_NEAR(r.objective.finalValue, c.objective, 1e-6) << c.x;
    EXPECT_NEAR(r.variables[0].finalValue, c.x, 1e-6);
  }
}

}  // namespace
}  // namespace Corvane::DAG

namespace Corvane::DAG {
namespace {

// A variable whose value is a list is a block: one variable per cell,
// "x[1]", "x[2]", … row by row, the name standing for the array in
// formulas. Each case has a known optimum.
TEST(Optimize, BlocksOfVariablesOptimizeCellByCell) {
  struct Case {
    const wchar_t* text;
    const wchar_t* engine;
    double objective;
    std::vector<double> cells;
  };
  const double ln2 = std::log(2.0);
  const Case cases[] = {
      // The product mix over a 1x2 block: (3, 1), 11.
      {LR"M({"variables": {"x": {"value": [[0, 0]], "lower": 0, "upper": 3}},
             "constraints": {"labour": {"formula": "=SUM(x)", "upper": 4},
                             "machine": {"formula": "=SUMPRODUCT({1,3},x)", "upper": 6}},
             "objective": {"formula": "=SUMPRODUCT({3,2},x)", "sense": "max"}})M",
       L"Clp", 11, {3, 1}},
      // min sum of (x_k^2 - 2 x_k) over a row of three (a one-level list):
      // each x_k = 1, -3.
      {LR"M({"variables": {"x": {"value": [5, -4, 0]}},
             "objective": {"formula": "=SUMPRODUCT(x,x) - 2*SUM(x)", "sense": "min"}})M",
       L"Clp", -3, {1, 1, 1}},
      // The point of x + y + z <= 3 nearest (1, 2, 3), through operators
      // over the block: (0, 1, 2) at squared distance 3.
      {LR"M({"variables": {"x": {"value": [0, 0, 0]}},
             "constraints": {"total": {"formula": "=SUM(x*2)", "upper": 6}},
             "objective": {"formula": "=SUM((x-{1,2,3})^2)", "sense": "min"}})M",
       L"Clp", 3, {0, 1, 2}},
      // min sum of (e^x_k - 2 x_k) plus a scalar y: x_k = ln 2, y at its
      // lower bound 1.
      {LR"M({"variables": {"x": {"value": [0, 1]}, "y": {"value": 3, "lower": 1}},
             "objective": {"formula": "=SUM(EXP(x)) - 2*SUM(x) + y", "sense": "min"}})M",
       L"Ipopt", 2 * (2 - 2 * ln2) + 1, {ln2, ln2, 1}},
  };
  for (const Case& c : cases) {
    CDAGProblem problem;
    problem.Load(c.text, Load_Format_Optimization, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    EXPECT_EQ(problem.get_EngineName(), c.engine) << c.text;
    const OptimizationResult& r = problem.get_OptimizationResult();
    EXPECT_NEAR(r.objective.finalValue, c.objective, 1e-6) << c.text;
    ASSERT_EQ(r.variables.size(), c.cells.size()) << c.text;
    for (std::size_t k = 0; k < c.cells.size(); ++k)
      EXPECT_NEAR(r.variables[k].finalValue, c.cells[k], 1e-6) << c.text << " cell " << k;
  }
  // A block in a model optimized twice, its bound taken per optimization.
  CDAGProblem twice;
  twice.Load(LR"M({"data": {"cap": {"formula": "=QorOptParam({2,4})"}},
    "variables": {"x": {"value": [0, 0], "lower": 0}},
    "constraints": {"c": {"formula": "=SUM(x) - cap", "upper": 0}},
    "objective": {"formula": "=SUMPRODUCT({1,3},x)", "sense": "max"},
    "engineSettings": {"optimizations": 2}})M",
             Load_Format_Optimization, L"");
  twice.Optimize(DAGSolve_Type_Default, -1);
  for (std::int32_t run = 0; run < 2; ++run) {
    twice.set_OptimizationIndex(run);
    EXPECT_NEAR(twice.get_OptimizationResult().objective.finalValue, 6.0 * (run + 1), 1e-9);
    EXPECT_NEAR(named(twice.get_OptimizationResult().variables, L"x[2]").finalValue,
                2.0 * (run + 1), 1e-9);
  }

  CDAGProblem problem;
  problem.Load(LR"M({"variables": {"x": {"value": [[0, 0], [0, 0]]}},
    "objective": {"formula": "=SUMPRODUCT(x,x)", "sense": "min"}})M",
               Load_Format_Optimization, L"");
  std::vector<std::wstring> names;
  for (const OptimizationVariable& v : problem.get_OptimizationModel()->variables())
    names.push_back(v.name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"x[1]", L"x[2]", L"x[3]", L"x[4]"}));
  // Cells that are no number, and an empty block, are refused.
  for (const wchar_t* bad : {LR"M({"variables": {"x": {"value": [1, "a"]}},
                                   "objective": {"formula": "=SUM(x)"}})M",
                             LR"M({"variables": {"x": {"value": []}},
                                   "objective": {"formula": "=SUM(x)"}})M"}) {
    CDAGProblem refused;
    EXPECT_THROW(refused.Load(bad, Load_Format_Optimization, L""), CSolverException) << bad;
  }
}

}  // namespace
}  // namespace Corvane::DAG
namespace Corvane::DAG {
namespace {

// With one optimization a parameter takes its first value, as in the first
// of several; written into the functions unevaluated it would stand for 0.
TEST(Optimize, ASingleOptimizationTakesItsParameterValue) {
  for (const wchar_t* parameter : {L"QorOptParam({4,6})", L"QorOptParam(4,6)"}) {
    CDAGProblem problem;
    problem.Load(LR"M({"data": {"cap": {"formula": "=)M" + std::wstring(parameter) +
                     LR"M("}}, "variables": {"x": {"value": 0}},
      "constraints": {"c": {"formula": "=x - cap", "upper": 0}},
      "objective": {"formula": "=x", "sense": "max"}})M",
                 Load_Format_Optimization, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    EXPECT_NEAR(problem.get_OptimizationResult().variables[0].finalValue, 4, 1e-9) << parameter;
    EXPECT_EQ(problem.get_NumOptimizations(), 1);
    EXPECT_EQ(problem.get_OptimizationParameters().get_Count(), 0) << parameter;
  }
}

}  // namespace
}  // namespace Corvane::DAG
