// Workbook optimizations of many variables, solved to SciPy's optima
// (reference/workbook-optimizations-reference.py): a product mix under
// five SUMPRODUCT capacities over computed columns, and portfolios whose
// variance SUMPRODUCT(MMULT(C,w),w) is quadratic on either side of the
// size up to which a Hessian is also found by steps; and books that are
// not quadratic found so.
#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CSolverDiagnostics.h"
#include "brennix/problem/WorkbookFunctions.h"
#include "support/TempDirectory.h"
#include "support/WorkbookSketch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace Corvane::DAG {
namespace {

using kelvo::test::SketchSheet;

// The letters of column c (from 1).
std::string column(int c) {
  std::string name;
  for (; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
  return name;
}

std::string exact(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

class WorkbookOptimizationsTest : public ::testing::Test {
 protected:
  std::wstring write(const SketchSheet& sheet) {
    const std::filesystem::path path = folder.path() / "book.xlsx";
    kelvo::test::writeWorkbook(path, {{sheet}, {}, {}});
    return path.wstring();
  }

  // The problem's result once the book of the sheet is loaded and optimized.
  const OptimizationResult& optimized(CDAGProblem& problem, const SketchSheet& sheet) {
    problem.Load(write(sheet), Load_Format_Workbook, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    return problem.get_OptimizationResult();
  }

  // The portfolio of n assets of the reference: the covariance in A1 on,
  // the weights in column n + 2 from equal ones, the returns in row n + 2
  // and the markers in column n + 4, with the objective in its row 2.
  SketchSheet portfolio(int n, const std::string& objective) {
    SketchSheet sheet{"P", {}};
    const auto b = [](int i, int k) { return ((i * (k + 3) + 2 * k) % 7) - 3; };
    double returns = 0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        int sum = (i == j) * 100 * (1 + i % 5);
        for (int k = 0; k < 3; ++k) sum += b(i, k) * b(j, k);
        sheet.cells.push_back({column(j + 1) + std::to_string(i + 1), exact(sum / 10000.0)});
      }
      const double r = (3 + (37 * i) % 17) / 100.0;
      returns += r;
      sheet.cells.push_back({column(i + 1) + std::to_string(n + 2), exact(r)});
      sheet.cells.push_back({column(n + 2) + std::to_string(i + 1), exact(1.0 / n)});
    }
    const std::string w = column(n + 2) + "1:" + column(n + 2) + std::to_string(n);
    const std::string covariance = "A1:" + column(n) + std::to_string(n);
    const std::string at = column(n + 4);
    std::string formula = objective;
    for (std::size_t p; (p = formula.find("{C}")) != std::string::npos;)
      formula.replace(p, 3, covariance);
    for (std::size_t p; (p = formula.find("{w}")) != std::string::npos;) formula.replace(p, 3, w);
    sheet.cells.insert(
        sheet.cells.end(),
        {{at + "1", "=QorVar(" + w + ",0,1)"},
         {at + "2", formula},
         {at + "3", "=QorObj(" + at + "2,\"min\")"},
         {at + "4", "=SUM(" + w + ")"},
         {at + "5", "=QorCon(" + at + "4,\"=\",1)"},
         {at + "6", "=MMULT(A" + std::to_string(n + 2) + ":" + column(n) + std::to_string(n + 2) +
                        "," + w + ")"},
         {at + "7", "=QorCon(" + at + "6,\">=\"," + exact(returns / n + 0.01) + ")"}});
    return sheet;
  }

  kelvo::test::TempDirectory folder;
};

// The five capacities bind the mix where the profit alone would not: Clp
// reaches linprog's optimum from coefficients read off the book.
TEST_F(WorkbookOptimizationsTest, AProductMixUnderFiveCapacitiesReachesLinprogsOptimum) {
  constexpr int kRows = 300;
  const struct {
    int multiplier, modulus, base;
  } resources[] = {{53, 17, 1}, {29, 13, 2}, {7, 11, 1}, {41, 19, 3}, {11, 5, 1}};
  SketchSheet mix{"Mix", {}};
  for (int p = 1; p <= kRows; ++p) {
    const std::string r = std::to_string(p + 1);
    mix.cells.insert(mix.cells.end(), {{"A" + r, std::to_string(p)},
                                       {"B" + r, "0"},
                                       {"C" + r, std::to_string(20 + 37 * p % 91)},
                                       {"D" + r, std::to_string(5 + 13 * p % 7)},
                                       {"E" + r, "=C" + r + "-D" + r}});
    for (int k = 0; k < 5; ++k)
      mix.cells.push_back({column(6 + k) + r, "=" + std::to_string(resources[k].base) + "+MOD(" +
                                                  std::to_string(resources[k].multiplier) + "*A" +
                                                  r + "," + std::to_string(resources[k].modulus) +
                                                  ")"});
  }
  const std::string last = std::to_string(kRows + 1);
  mix.cells.insert(mix.cells.end(), {{"L1", "=QorVar(B2:B" + last + ",0,10)"},
                                     {"M1", "=SUMPRODUCT(E2:E" + last + ",B2:B" + last + ")"},
                                     {"L2", "=QorObj(M1,\"max\")"}});
  for (int k = 0; k < 5; ++k) {
    const std::string c = column(6 + k), row = std::to_string(k + 2);
    mix.cells.push_back({"M" + row, "=SUMPRODUCT(" + c + "2:" + c + last + ",B2:B" + last + ")"});
    mix.cells.push_back({"L" + std::to_string(k + 3),
                         "=QorCon(M" + row + ",\"<=\"," + std::to_string((k + 2) * kRows) + ")"});
  }
  CDAGProblem problem;
  const OptimizationResult& r = optimized(problem, mix);
  ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
  EXPECT_EQ(r.engine, L"Clp");
  EXPECT_EQ(r.variables.size(), static_cast<std::size_t>(kRows));
  EXPECT_NEAR(r.objective.finalValue, 15001.382978723406, 1e-6);
}

// The variance is quadratic and convex: an optimum on Clp within 1e-9 of
// SLSQP's, below the step Hessian's size and just above it.
TEST_F(WorkbookOptimizationsTest, APortfolioReachesSlsqpsVarianceOnEitherSideOfTheStepSize) {
  static_assert(WorkbookFunctions::kQuadraticVariables == 60);
  const struct {
    int assets;
    double variance;
  } cases[] = {{12, 0.0017307096055892699}, {61, 0.00035916894575042653}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assets);
    CDAGProblem problem;
    problem.Load(write(portfolio(c.assets, "=SUMPRODUCT(MMULT({C},{w}),{w})")),
                 Load_Format_Workbook, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    const OptimizationResult& r = problem.get_OptimizationResult();
    ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
    EXPECT_EQ(r.engine, L"Clp");
    EXPECT_NEAR(r.objective.finalValue, c.variance, 1e-9);
    ASSERT_EQ(r.constraints.size(), 2u);
    EXPECT_NEAR(r.constraints[0].finalValue, 1, 1e-9);
  }
}

// Ranges that grow a row per row down a running balance of the variable
// (K4 =J4*B1, K{r} =K{r-1}+J{r}*B1; down L the growing range's SUM, down
// N its last cell by INDEX) read the balance of each pass: the objective,
// linear in x, is x times the sums of the balance of x = 1, and the cap on
// the last balance binds at x = 2.
TEST_F(WorkbookOptimizationsTest, RangesGrowingDownABalanceOfTheVariableReadEachPassesBalance) {
  constexpr int kFirst = 4;
  constexpr int kLast = 23;
  SketchSheet sheet{"S", {{"B1", "1"}, {"D1", "=QorVar(B1,0,3)"}}};
  double balance = 0;  // of x = 1
  double sums = 0;     // of the balance's growing ranges and of their last cells
  for (int r = kFirst; r <= kLast; ++r) {
    const std::string row = std::to_string(r);
    const int number = (r * 7) % 13;
    balance += number;
    double growing = 0;
    for (int i = kFirst, b = 0; i <= r; ++i) growing += b += (i * 7) % 13;
    sums += growing + balance;
    const std::string product = "J" + row + "*$B$1";
    sheet.cells.insert(
        sheet.cells.end(),
        {{"J" + row, std::to_string(number)},
         {"K" + row, r == kFirst ? "=" + product : "=K" + std::to_string(r - 1) + "+" + product},
         {"L" + row, "=SUM($K$4:K" + row + ")"},
         {"N" + row, "=INDEX($K$4:K" + row + ",ROWS($K$4:K" + row + "))"}});
  }
  const std::string last = std::to_string(kLast);
  sheet.cells.insert(sheet.cells.end(),
                     {{"D2", "=SUM(L4:L" + last + ")+SUM(N4:N" + last + ")"},
                      {"D3", "=QorObj(D2,\"max\")"},
                      {"D4", "=QorCon(K" + last + ",\"<=\"," + exact(2 * balance) + ")"}});
  CDAGProblem problem;
  const OptimizationResult& r = optimized(problem, sheet);
  ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
  ASSERT_EQ(r.variables.size(), 1u);
  EXPECT_NEAR(r.variables[0].finalValue, 2, 1e-9);
  EXPECT_NEAR(r.objective.finalValue, 2 * sums, 1e-9 * sums);
  ASSERT_EQ(r.constraints.size(), 1u);
  EXPECT_NEAR(r.constraints[0].finalValue, 2 * balance, 1e-9 * balance);
}

// Beyond quadratic stays beyond: over 61 weights (above the step Hessian's
// size) the diagnostics find the objective smooth and the model nonlinear,
// for a power the analysis sees and for one through a LET.
TEST_F(WorkbookOptimizationsTest, AnObjectiveBeyondQuadraticIsFoundNonlinear) {
  constexpr int kWeights = 61;
  for (const char* power : {"SUMPRODUCT(A1:A61,A1:A61,A1:A61)", "LET(s,SUM(A1:A61),s*s*s)"}) {
    SCOPED_TRACE(power);
    SketchSheet sheet{"S",
                      {{"C1", "=QorVar(A1:A61,0,1)"},
                       {"C2", std::string("=SUMPRODUCT(A1:A61,A1:A61)+") + power},
                       {"C3", "=QorObj(C2,\"min\")"},
                       {"C4", "=SUM(A1:A61)"},
                       {"C5", "=QorCon(C4,\"=\",1)"}}};
    for (int i = 1; i <= kWeights; ++i)
      sheet.cells.push_back({"A" + std::to_string(i), exact(1.0 / kWeights)});
    CDAGProblem problem;
    problem.Load(write(sheet), Load_Format_Workbook, L"");
    const CSolverDiagnostics d(problem);
    EXPECT_EQ(d.get_ModelType(), L"NLP");
    EXPECT_EQ(d.get_SmoothFcns(), 1);
  }
}

// A smooth objective over formulas that read no variable (C1 and C2 from
// the numbers in A): its minimum COSH(0) + 0 lies where x and y are their
// values, 7 and -2.5, whether the passes after the first keep those
// formulas (nothing volatile in the book) or calculate every cell (a RAND
// elsewhere in it).
TEST_F(WorkbookOptimizationsTest, FormulasThatReadNoVariableKeepTheirValuesAtEveryPoint) {
  for (const char* volatileCell : {"=1", "=RAND()"}) {
    SCOPED_TRACE(volatileCell);
    SketchSheet sheet{"S",
                      {{"A1", "3"},
                       {"A2", "-5"},
                       {"A3", volatileCell},
                       {"C1", "=2*A1+1"},
                       {"C2", "=C1*0+A2/2"},
                       {"B1", "0"},
                       {"B2", "0"},
                       {"D1", "=QorVar(B1:B2,-20,20)"},
                       {"D2", "=COSH(B1-C1)+(B2-C2)^2"},
                       {"D3", "=QorObj(D2,\"min\")"}}};
    CDAGProblem problem;
    const OptimizationResult& r = optimized(problem, sheet);
    ASSERT_EQ(r.status, DAGOptimize_Status_LocalOptimum) << problem.get_OptimizeStatusText();
    ASSERT_EQ(r.variables.size(), 2u);
    EXPECT_NEAR(r.variables[0].finalValue, 7, 1e-5);
    EXPECT_NEAR(r.variables[1].finalValue, -2.5, 1e-5);
    EXPECT_NEAR(r.objective.finalValue, 1, 1e-9);
  }
}

// A range built at run time (its end from INDEX) takes in C1, which reads
// the variable, though the formula names neither: the objective is
// SUM(C1:E2) = 2 B1 + 14, at most 34.
TEST_F(WorkbookOptimizationsTest, ARangeBuiltAtRunTimeReadsTheVariablesThroughItsCells) {
  SketchSheet sheet{"S",
                    {{"B1", "0"},
                     {"C1", "=2*B1"},
                     {"C2", "5"},
                     {"D1", "1"},
                     {"D2", "1"},
                     {"E1", "3"},
                     {"E2", "4"},
                     {"G1", "=QorVar(B1,0,10)"},
                     {"F1", "=SUM(C2:INDEX(E1:E5,1))"},
                     {"G2", "=QorObj(F1,\"max\")"}}};
  CDAGProblem problem;
  const OptimizationResult& r = optimized(problem, sheet);
  ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
  ASSERT_EQ(r.variables.size(), 1u);
  EXPECT_NEAR(r.variables[0].finalValue, 10, 1e-9);
  EXPECT_NEAR(r.objective.finalValue, 34, 1e-9);
}

}  // namespace
}  // namespace Corvane::DAG
