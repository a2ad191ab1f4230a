#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"
#include "brennix/problem/SimulationModel.h"
#include "brennix/problem/TrialSummary.h"
#include "brennix/problem/WorkbookFormulaCalls.h"
#include "brennix/problem/WorkbookPlaces.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/PeerWorkbookScript.h"
#include "support/TempDirectory.h"
#include "support/TestSourceDir.h"
#include "support/WorkbookPeerBooks.h"
#include "support/WorkbookSketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>

namespace Corvane::DAG {
namespace {

// A formula that is one call, as its markers are: its name and the trimmed
// texts of its arguments, the name alone found the same way; quotes and
// nested brackets do not end the call, and anything after it makes it no
// whole call.
TEST(WholeFormulaCallTest, FindsTheCallThatIsTheWholeFormula) {
  struct Case {
    const wchar_t* formula;
    const wchar_t* name;  // null: no whole call
    std::vector<std::wstring> arguments;
  };
  const Case cases[] = {
      {L"QorVar(B2:B9, 0, 10)", L"QorVar", {L"B2:B9", L"0", L"10"}},
      {L"  QorObj (M1,\"max\")  ", L"QorObj", {L"M1", L"\"max\""}},
      {L"QorCon(M2,\"<=\",MAX(1,{2,3}))", L"QorCon", {L"M2", L"\"<=\"", L"MAX(1,{2,3})"}},
      {L"f('a)b'!A1,\"x,)\")", L"f", {L"'a)b'!A1", L"\"x,)\""}},
      {L"NOW()", L"NOW", {}},
      {L"QorVar(B2:B9)+1", nullptr, {}},
      {L"QorVar(B2:B9", nullptr, {}},
      {L"f(\"open)", nullptr, {}},
      {L"$A$1", nullptr, {}},
      {L"(1+2)", nullptr, {}},
  };
  for (const Case& c : cases) {
    const std::optional<WorkbookCall> call = wholeFormulaCall(c.formula);
    const std::optional<std::wstring_view> name = wholeFormulaCallName(c.formula);
    ASSERT_EQ(call.has_value(), c.name != nullptr) << c.formula;
    ASSERT_EQ(name.has_value(), c.name != nullptr) << c.formula;
    if (!c.name) continue;
    EXPECT_EQ(*name, c.name) << c.formula;
    EXPECT_EQ(call->arguments, c.arguments) << c.formula;
  }
}

using kelvo::test::SketchSheet;
using kelvo::test::WorkbookSketch;

// The production plan: chairs and tables made from the hours and wood at
// hand, for the most profit (50 chairs, 20 tables, 3300).
WorkbookSketch productionPlan() {
  return {{SketchSheet{"Plan",
                       {{"A1", "chairs"},
                        {"B1", "0"},
                        {"A2", "tables"},
                        {"B2", "0"},
                        {"A4", "hours"},
                        {"B4", "=2*B1+5*B2"},
                        {"A5", "wood"},
                        {"B5", "=B1+4*B2"},
                        {"A7", "profit"},
                        {"B7", "=SUMPRODUCT(Prices!B1:B2,B1:B2)"},
                        {"D1", "=QorVar(B1:B2,0)"},
                        {"D2", "=QorCon(B2,\"<=\",30)"},
                        {"D4", "=QorCon(B4,\"<=\",200)"},
                        {"D5", "=QorCon(wood,\"<=\",WoodAtHand)"},
                        {"D7", "=QorObj(profit,\"max\")"}}},
           SketchSheet{"Prices", {{"B1", "30"}, {"B2", "90"}, {"B3", "130"}}}},
          {{"make", "=Plan!$B$1:$B$2"},
           {"wood", "=Plan!$B$5"},
           {"profit", "=Plan!$B$7"},
           {"WoodAtHand", "=Prices!$B$3"},
           {"hours", "=Plan!$B$4"}},
          {}};
}

class WorkbookModelTest : public ::testing::Test {
 protected:
  std::wstring write(const WorkbookSketch& sketch, const char* name = "book.xlsx") {
    const std::filesystem::path path = folder.path() / name;
    kelvo::test::writeWorkbook(path, sketch);
    return path.wstring();
  }
  // The load's failure, or "no failure".
  std::wstring loadFailure(const std::wstring& path) {
    try {
      CDAGProblem problem;
      problem.Load(path, Load_Format_Workbook, L"");
    } catch (const CSolverException& e) {
      return e.get_Description();
    }
    return L"no failure";
  }
  // The numbers of a calculation that finishes, by result name.
  std::map<std::wstring, double> calculatedNumbers(const std::wstring& path) {
    CDAGProblem problem;
    problem.Load(path, Load_Format_Workbook, L"");
    CJSONCalculator calculator(problem);
    calculator.Calculate();
    return calculatedNumbers(calculator);
  }
  std::map<std::wstring, double> calculatedNumbers(const CJSONCalculator& calculator) {
    EXPECT_EQ(calculator.get_Status(), Calculate_Status_Finished);
    std::map<std::wstring, double> values;
    const CDAGObservationCollection& o = calculator.get_Observations();
    for (std::int32_t k = 0; k < o.get_Count(); ++k) values[o[k].get_Name()] = o[k].get_Value();
    return values;
  }
  // A calculation whose formulas give error values: each observation's
  // text and value, and the warnings.
  struct ErrorValues {
    std::vector<std::wstring> texts;
    std::vector<double> values;
    std::vector<std::wstring> warnings;
  };
  ErrorValues calculatedWithErrorValues(const std::wstring& path) {
    CDAGProblem problem;
    problem.Load(path, Load_Format_Workbook, L"");
    CJSONCalculator calculator(problem);
    calculator.Calculate();
    EXPECT_EQ(calculator.get_Status(), Calculate_Status_ErrorValues);
    ErrorValues r;
    const CDAGObservationCollection& o = calculator.get_Observations();
    for (std::int32_t k = 0; k < o.get_Count(); ++k) {
      r.texts.push_back(o[k].get_Text());
      r.values.push_back(o[k].get_Value());
    }
    r.warnings = calculator.get_Warnings();
    return r;
  }
  std::vector<double> kinds(CDAGProblem& problem) {
    auto& p = problem.get_ModelParams();
    return {p[L"OptModel"].get_Value(), p[L"SimModel"].get_Value(), p[L"CalcModel"].get_Value()};
  }

  kelvo::test::TempDirectory folder;
};

TEST_F(WorkbookModelTest, TheProductionPlanSolvesAsItsModelTextDoes) {
  CDAGProblem problem;
  problem.Load(write(productionPlan()), Load_Format_File, L"");
  EXPECT_EQ(kinds(problem), (std::vector<double>{1, 0, 1}));
  problem.Optimize(DAGSolve_Type_Default, -1);
  const OptimizationResult& r = problem.get_OptimizationResult();
  ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
  EXPECT_EQ(r.engine, L"Clp");
  ASSERT_EQ(r.variables.size(), 2u);
  EXPECT_EQ(r.variables[0].name, L"make[1]");
  EXPECT_NEAR(r.variables[0].finalValue, 50, 1e-7);
  EXPECT_NEAR(r.variables[1].finalValue, 20, 1e-7);
  EXPECT_EQ(r.objective.name, L"profit");
  EXPECT_NEAR(r.objective.finalValue, 3300, 1e-7);
  // Constraints are named by their left side, or by their marker cell when
  // the left side is a variable.
  ASSERT_EQ(r.constraints.size(), 3u);
  EXPECT_EQ(r.constraints[0].name, L"Plan_D2");
  EXPECT_EQ(r.constraints[1].name, L"hours");
  EXPECT_EQ(r.constraints[2].name, L"wood");
  EXPECT_NEAR(r.constraints[1].finalValue, 200, 1e-7);
  EXPECT_NEAR(r.constraints[2].finalValue, 130, 1e-7);
}

TEST_F(WorkbookModelTest, IntegerVariablesAndInputsReplacedByInputParameters) {
  WorkbookSketch sketch{{SketchSheet{"S",
                                     {{"A1", "0"},
                                      {"A2", "=QorInput(3.5)"},
                                      {"A3", "=A1*2"},
                                      {"B1", "=QorVar(A1,0,,\"integer\")"},
                                      {"B2", "=QorCon(A1,\"<=\",A2)"},
                                      {"B3", "=QorObj(A3,\"max\")"}}}},
                        {{"x", "=S!$A$1"}, {"cap", "=S!$A$2"}},
                        {}};
  const std::wstring path = write(sketch);
  CDAGProblem problem;
  problem.Load(path, Load_Format_Workbook, L"");
  problem.Optimize(DAGSolve_Type_Default, -1);
  EXPECT_EQ(problem.get_OptimizationResult().engine, L"CBC");
  EXPECT_NEAR(problem.get_OptimizationResult().variables[0].finalValue, 3, 1e-9);

  CDAGProblem withInput;
  withInput.get_InputParams()[L"cap"].set_ValueAsString(L"7.2");
  withInput.Load(path, Load_Format_Workbook, L"");
  withInput.Optimize(DAGSolve_Type_Default, -1);
  EXPECT_NEAR(withInput.get_OptimizationResult().variables[0].finalValue, 7, 1e-9);
  EXPECT_NEAR(withInput.get_OptimizationResult().objective.finalValue, 14, 1e-9);
}

// A calculation's input is its marker cell, whose value an input parameter
// of its name replaces; the formulas that read it, a range among them, take
// that value.
TEST_F(WorkbookModelTest, ACalculationsInputIsReplacedByItsInputParameter) {
  const std::wstring path = write(
      {{SketchSheet{"S",
                    {{"A1", "=QorInput(3)"}, {"A2", "4"}, {"B1", "=A1*2"}, {"B2", "=SUM(A1:A2)"}}}},
       {{"rate", "=S!$A$1"}},
       {}});
  for (const auto& [given, doubled] : {std::pair<const wchar_t*, double>{nullptr, 6},
                                       std::pair<const wchar_t*, double>{L"10", 20}}) {
    CDAGProblem problem;
    if (given) problem.get_InputParams()[L"rate"].set_ValueAsString(given);
    problem.Load(path, Load_Format_Workbook, L"");
    EXPECT_EQ(kinds(problem), (std::vector<double>{0, 0, 1}));
    CJSONCalculator calculator(problem);
    calculator.Calculate();
    ASSERT_EQ(calculator.get_Status(), Calculate_Status_Finished);
    const CDAGObservationCollection& o = calculator.get_Observations();
    ASSERT_EQ(o.get_Count(), 2);
    EXPECT_EQ(o[0].get_Value(), doubled);
    EXPECT_EQ(o[1].get_Value(), doubled / 2 + 4);
  }
}

TEST_F(WorkbookModelTest, TwoInputSimulationMatchesItsClosedForm) {
  // X ~ Normal(10, 2) and Y ~ Uniform(0, 6): X + Y has mean 13 and
  // variance 4 + 3.
  WorkbookSketch sketch{
      {SketchSheet{"Inputs", {{"B1", "=QorNormal(10,2)"}, {"B2", "=QorUniform(0,6)"}}},
       SketchSheet{"Out",
                   {{"B1", "=QorOutput(Inputs!B1+Inputs!B2)"},
                    {"D1", "=QorModel(\"trials\",4000)"},
                    {"D2", "=QorModel(\"seed\",7)"}}}},
      {{"total", "=Out!$B$1"}},
      {}};
  CDAGProblem problem;
  problem.Load(write(sketch), Load_Format_File, L"");
  EXPECT_EQ(kinds(problem), (std::vector<double>{0, 1, 1}));
  problem.Simulate(-1);
  ASSERT_EQ(problem.get_NumVariables(Element_Type_Uncertain), 2);
  ASSERT_EQ(problem.get_NumFunctions(Element_Type_Uncertain), 1);
  const CDAGElement total = problem.get_Function(Element_Type_Uncertain, 0);
  EXPECT_EQ(total.get_Name(), L"total");
  const std::span<const double> trials = total.get_AllTrials();
  ASSERT_EQ(trials.size(), 4000u);
  double sum = 0;
  for (double t : trials) sum += t;
  const double standardError = std::sqrt(7.0 / 4000);
  EXPECT_NEAR(sum / 4000, 13, 5 * standardError);
}

TEST_F(WorkbookModelTest, CalculationAcrossSheetsNamesAndTables) {
  WorkbookSketch sketch{
      {SketchSheet{"Data", {{"B1", "2.5"}, {"B2", "4"}, {"D2", "10"}, {"D3", "20"}, {"D4", "30"}}},
       SketchSheet{"Calc",
                   {{"A1", "=Data!B1*Data!B2"},
                    {"A2", "=A1+rate"},
                    {"A3", "=SUM(Sales[Amount])+A2"},
                    {"A4", "=IF(A3>50,\"high\",\"low\")"}}}},
      {{"rate", "=0.5"}, {"Calc!rate", "=Data!$B$2"}},
      {{"Data", "D1:D4", "Sales", {"Amount"}}}};
  CDAGProblem problem;
  problem.Load(write(sketch), Load_Format_Workbook, L"");
  EXPECT_EQ(kinds(problem), (std::vector<double>{0, 0, 1}));
  CJSONCalculator calculator(problem);
  calculator.Calculate();
  ASSERT_EQ(calculator.get_Status(), Calculate_Status_Finished);
  const CDAGObservationCollection& o = calculator.get_Observations();
  ASSERT_EQ(o.get_Count(), 4);
  EXPECT_EQ(o[0].get_Name(), L"Calc_A1");
  EXPECT_DOUBLE_EQ(o[0].get_Value(), 10);
  EXPECT_DOUBLE_EQ(o[1].get_Value(), 14);  // the sheet's own rate: Data!B2
  EXPECT_DOUBLE_EQ(o[2].get_Value(), 74);
  EXPECT_EQ(o[3].get_Text(), L"high");
}

TEST_F(WorkbookModelTest, AZipArchiveIsTakenForAWorkbookWhateverItsName) {
  CDAGProblem problem;
  problem.Load(write(productionPlan(), "plan.lp"), Load_Format_File, L"");
  EXPECT_EQ(problem.get_NumOptimizations(), 1);
  EXPECT_EQ(problem.get_NumVariables(Element_Type_All), 2);
}

TEST_F(WorkbookModelTest, ABookWithoutFormulasDeclaresNoKind) {
  CDAGProblem problem;
  problem.Load(write({{SketchSheet{"S", {{"A1", "1"}}}}, {}, {}}), Load_Format_Workbook, L"");
  EXPECT_EQ(kinds(problem), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(problem.get_OptimizeStatus(), DAGOptimize_Status_NotRun);
}

TEST_F(WorkbookModelTest, BadWorkbooksAreRefusedNamingTheirCell) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> cells;
    std::wstring message;  // a part of the failure
  };
  const Case cases[] = {
      {{{"A1", "1"}, {"B1", "=QorVar(A1,\"low\")"}}, L"S!B1: '\"low\"' is no number."},
      {{{"A1", "1"}, {"B1", "=QorVar(A1,0,1,\"real\")"}}, L"S!B1: The variables' type"},
      {{{"A1", "1"}, {"B1", "=QorCon(A1,\"<\",2)"}}, L"S!B1: A constraint's relation"},
      {{{"A1", "1"}, {"B1", "=QorObj(A1,\"most\")"}}, L"S!B1: The objective's sense"},
      {{{"A1", "1"}, {"B1", "=QorEngine(\"Clp\")"}}, L"S!B1: QorEngine is not read"},
      {{{"A1", "=QorModel(\"speed\",2)"}}, L"S!A1: The setting 'speed' is unknown."},
      {{{"A1", "=B1+1"}, {"B1", "=A1+1"}}, L"[S!A1 -> S!B1 -> S!A1]"},
      {{{"A1", "=C1*2"}, {"C1", "=QorVar(D1)"}, {"D1", "1"}},
       L"S!A1: The marker in S!C1 is read by a formula."},
      {{{"A1", "=QorVar(B1:C1048576)"}}, L"S!A1: The range S!B1:C1048576 is too large"},
      // A constraint's two ranges are of one shape, or its right side is
      // one value.
      {{{"A1", "1"}, {"B1", "=QorCon(A1:A2,\"<=\",C1:C3)"}},
       L"S!B1: The constraint's sides differ in shape: A1:A2 and C1:C3."},
      {{{"A1", "1"}, {"B1", "=QorCon(A1:A2,\"<=\",C1:D1)"}},
       L"S!B1: The constraint's sides differ in shape: A1:A2 and C1:D1."},
      {{{"A1", "1"}, {"B1", "=QorCon(A1,\">=\",C1:C2)"}},
       L"S!B1: The constraint's sides differ in shape: A1 and C1:C2."},
  };
  for (const Case& c : cases) {
    const std::wstring failure = loadFailure(write({{SketchSheet{"S", c.cells}}, {}, {}}));
    EXPECT_NE(failure.find(c.message), std::wstring::npos) << failure;
  }
  const std::filesystem::path notABook = folder.path() / "notabook.xlsx";
  std::ofstream(notABook) << "PK not really a zip archive";
  EXPECT_NE(loadFailure(notABook.wstring()), L"no failure");
}

// The observation of a book's calculation named as the cell is: equal to
// Gnumeric's value of it.
void expectPeerValue(const CDAGObservation& o, const std::string& peer) {
  switch (o.get_Kind()) {
    case CDAGObservation::Kind::number:
      EXPECT_NEAR(o.get_Value(), std::stod(peer), 1e-12 * std::max(1.0, std::fabs(o.get_Value())));
      break;
    case CDAGObservation::Kind::boolean:
      EXPECT_EQ(o.get_Value() != 0 ? "TRUE" : "FALSE", peer);
      break;
    default:
      EXPECT_EQ(std::string(o.get_Text().begin(), o.get_Text().end()), peer);
  }
}

TEST_F(WorkbookModelTest, EachClassOfFormulasCalculatesAsGnumericOrItsClosedFormGives) {
  std::vector<std::pair<std::string, WorkbookSketch>> books = {
      {"formula-cells", kelvo::test::formulaCellsBook()},
      {"blanks", kelvo::test::blanksBook()},
      {"local-names", kelvo::test::localNamesBook()},
      {"product-mix", kelvo::test::productMixBook(false)}};
  for (auto& classBook : kelvo::test::calculationClassBooks())
    books.push_back(std::move(classBook));
  for (const auto& [name, book] : books) {
    CDAGProblem problem;
    problem.Load(write(book), Load_Format_Workbook, L"");
    CJSONCalculator calculator(problem);
    calculator.Calculate();
    EXPECT_EQ(calculator.get_Status(),
              name == "unknown-function" || name == "sheet-spans" || name == "let-lambda"
                  ? Calculate_Status_ErrorValues
                  : Calculate_Status_Finished)
        << name;
    std::map<std::string, std::string> peer = kelvo::test::peerValues(name);
    const CDAGObservationCollection& o = calculator.get_Observations();
    for (std::int32_t k = 0; k < o.get_Count(); ++k) {
      std::string place(o[k].get_Name().begin(), o[k].get_Name().end());
      place[place.find('_')] = '!';
      const auto value = peer.find(place);
      if (value == peer.end()) continue;
      SCOPED_TRACE(name + (" " + place));
      expectPeerValue(o[k], value->second);
      peer.erase(value);
    }
    EXPECT_TRUE(peer.empty()) << name << ": " << peer.begin()->first << " is not calculated";
  }
}

// max 45c + 80t + 110d with 2c + 5t + 7d <= 400 and 0 <= c, t, d <= 100:
// profit per wood is 22.5, 16 and 15.7, so the wood goes to 100 chairs
// (200), then to 40 tables (200): 4500 + 3200 = 7700 (Gnumeric gives D5
// 7700 and F5 400 at that point).
TEST_F(WorkbookModelTest, AProductMixOfPerProductFormulasSumsThemAtTheSolversPoint) {
  CDAGProblem problem;
  problem.Load(write(kelvo::test::productMixBook(true)), Load_Format_Workbook, L"");
  problem.Optimize(DAGSolve_Type_Default, -1);
  const OptimizationResult& r = problem.get_OptimizationResult();
  ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
  EXPECT_EQ(r.engine, L"Clp");  // the sums of formula cells stay linear
  ASSERT_EQ(r.variables.size(), 3u);
  const double units[] = {100, 40, 0};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(r.variables[k].finalValue, units[k], 1e-7);
  const std::map<std::string, std::string> peer = kelvo::test::peerValues("product-mix");
  EXPECT_NEAR(r.objective.finalValue, std::stod(peer.at("Mix!D5")), 1e-7);
  ASSERT_EQ(r.constraints.size(), 1u);
  EXPECT_NEAR(r.constraints[0].finalValue, std::stod(peer.at("Mix!F5")), 1e-7);
}

// Demands ~ Normal(100, 10), Normal(50, 5), Normal(20, 2) at prices 2, 3
// and 5: the revenue formulas sum to a mean of 450 and a variance of
// 400 + 225 + 100. Normal(10, 1) plus the average of 3, 4 and 5 among
// blanks has the mean 14.
TEST_F(WorkbookModelTest, ASimulationSumsFormulaCellsOverUncertainOnes) {
  WorkbookSketch sketch{{SketchSheet{"Sim",
                                     {{"B2", "=QorNormal(100,10)"},
                                      {"B3", "=QorNormal(50,5)"},
                                      {"B4", "=QorNormal(20,2)"},
                                      {"C2", "2"},
                                      {"C3", "3"},
                                      {"C4", "5"},
                                      {"D2", "=B2*C2"},
                                      {"D3", "=B3*C3"},
                                      {"D4", "=B4*C4"},
                                      {"E1", "=QorOutput(SUM(D2:D4))"},
                                      {"E2", "=QorOutput(QorNormal(10,1)+AVERAGE(Blanks!A1:A9))"},
                                      {"G1", "=QorModel(\"trials\",4000)"},
                                      {"G2", "=QorModel(\"seed\",11)"}}},
                         kelvo::test::blanksBook().sheets[0]},
                        {},
                        {}};
  CDAGProblem problem;
  problem.Load(write(sketch), Load_Format_Workbook, L"");
  problem.Simulate(-1);
  ASSERT_EQ(problem.get_NumFunctions(Element_Type_Uncertain), 2);
  const std::pair<double, double> expected[] = {{450, std::sqrt(725.0)}, {14, 1}};
  for (std::int32_t k = 0; k < 2; ++k) {
    const std::span<const double> trials =
        problem.get_Function(Element_Type_Uncertain, k).get_AllTrials();
    ASSERT_EQ(trials.size(), 4000u);
    double sum = 0;
    for (double t : trials) sum += t;
    EXPECT_NEAR(sum / 4000, expected[k].first, 5 * expected[k].second / std::sqrt(4000.0)) << k;
  }
}

// A formula that cannot be compiled is its cell's error value, which what
// reads it gives on; the warning names the cell and the cause, and every
// other cell calculates.
// Two normal cells correlated by one matrix (rank correlation 0.8), held
// in cells, in a defined name of them, or written into each formula (the
// members of a matrix so written are those of the same coefficients): their
// trials' correlation is near
// 0.8 (a normal copula's Pearson correlation of normal margins is
// 2 sin(0.8 pi / 6) = 0.813), their means and deviations those of the
// margins.
TEST_F(WorkbookModelTest, CellsCorrelatedByAMatrixInCellsOrANameDrawTogether) {
  for (const char* matrix : {"F1:G2", "Corr", "{1,0.8;0.8,1}"}) {
    SCOPED_TRACE(matrix);
    const std::string m = matrix;
    WorkbookSketch sketch{{SketchSheet{"S",
                                       {{"F1", "1"},
                                        {"G1", "0.8"},
                                        {"F2", "0.8"},
                                        {"G2", "1"},
                                        {"A1", "=QorNormal(10,2,QorCorrMatrix(" + m + ",1))"},
                                        {"A2", "=QorNormal(20,3,QorCorrMatrix(" + m + ",2))"},
                                        {"B1", "=QorOutput(A1)"},
                                        {"B2", "=QorOutput(A2)"},
                                        {"D1", "=QorModel(\"trials\",4000)"},
                                        {"D2", "=QorModel(\"seed\",5)"}}}},
                          {{"Corr", "=S!$F$1:$G$2"}},
                          {}};
    CDAGProblem problem;
    problem.Load(write(sketch), Load_Format_Workbook, L"");
    EXPECT_EQ(kinds(problem), (std::vector<double>{0, 1, 1}));
    problem.Simulate(-1);
    const std::span<const double> x =
        problem.get_Function(Element_Type_Uncertain, 0).get_AllTrials();
    const std::span<const double> y =
        problem.get_Function(Element_Type_Uncertain, 1).get_AllTrials();
    ASSERT_EQ(x.size(), 4000u);
    ASSERT_EQ(y.size(), 4000u);
    double mx = 0, my = 0;
    for (std::size_t k = 0; k < x.size(); ++k) mx += x[k] / 4000, my += y[k] / 4000;
    double sxx = 0, syy = 0, sxy = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
      sxx += (x[k] - mx) * (x[k] - mx);
      syy += (y[k] - my) * (y[k] - my);
      sxy += (x[k] - mx) * (y[k] - my);
    }
    EXPECT_NEAR(mx, 10, 5 * 2 / std::sqrt(4000.0));
    EXPECT_NEAR(my, 20, 5 * 3 / std::sqrt(4000.0));
    EXPECT_NEAR(std::sqrt(sxx / 3999), 2, 0.15);
    EXPECT_NEAR(sxy / std::sqrt(sxx * syy), 0.81, 0.04);
  }
}

// A simulation's range of 1,000 uncertain cells, Uniform(0, 1) each, summed:
// the sum has the mean 500 and the deviation sqrt(1000 / 12).
TEST_F(WorkbookModelTest, ASimulationSumsALargeRangeOfUncertainCells) {
  SketchSheet sheet{"U",
                    {{"B1", "=QorOutput(SUM(A1:A1000))"},
                     {"D1", "=QorModel(\"trials\",2000)"},
                     {"D2", "=QorModel(\"seed\",9)"}}};
  for (int row = 1; row <= 1000; ++row)
    sheet.cells.push_back({"A" + std::to_string(row), "=QorUniform(0,1)"});
  CDAGProblem problem;
  problem.Load(write({{sheet}, {}, {}}), Load_Format_Workbook, L"");
  problem.Simulate(-1);
  const std::span<const double> sums =
      problem.get_Function(Element_Type_Uncertain, 0).get_AllTrials();
  ASSERT_EQ(sums.size(), 2000u);
  double mean = 0, square = 0;
  for (double t : sums) mean += t / 2000;
  for (double t : sums) square += (t - mean) * (t - mean) / 1999;
  const double deviation = std::sqrt(1000 / 12.0);
  EXPECT_NEAR(mean, 500, 5 * deviation / std::sqrt(2000.0));
  EXPECT_NEAR(std::sqrt(square), deviation, 0.1 * deviation);
}

// OFFSET and INDIRECT over uncertain cells hand on the trials of the cells
// they reach: Normal(10, 2) + Normal(20, 3) is Normal(30, sqrt(13)), whose
// 5th and 95th percentiles are 30 -+ 1.6449 sqrt(13). An OFFSET whose
// position is uncertain is refused naming its cell.
TEST_F(WorkbookModelTest, OffsetAndIndirectOverUncertainCellsSumTheirTrials) {
  for (const char* sum :
       {"=QorOutput(SUM(OFFSET(A1,0,0,2,1)))", "=QorOutput(SUM(OFFSET(C1,0,-2,2)))",
        "=QorOutput(SUM(INDIRECT(\"A1:A2\")))"}) {
    SCOPED_TRACE(sum);
    CDAGProblem problem;
    problem.Load(write({{SketchSheet{"S",
                                     {{"A1", "=QorNormal(10,2)"},
                                      {"A2", "=QorNormal(20,3)"},
                                      {"B1", sum},
                                      {"D1", "=QorModel(\"trials\",4000)"},
                                      {"D2", "=QorModel(\"seed\",3)"}}}},
                        {},
                        {}}),
                 Load_Format_Workbook, L"");
    problem.Simulate(-1);
    ASSERT_EQ(problem.get_NumFunctions(Element_Type_Uncertain), 1);
    const TrialSummary s = summarizeTrials(
        problem.get_Function(Element_Type_Uncertain, 0).get_AllTrials(), {0.05, 0.95});
    const double deviation = std::sqrt(13.0);
    ASSERT_EQ(s.count, 4000);
    EXPECT_NEAR(s.mean, 30, 5 * deviation / std::sqrt(4000.0));
    EXPECT_NEAR(s.stdDev, deviation, 0.1 * deviation);
    ASSERT_EQ(s.percentiles.size(), 2u);
    EXPECT_NEAR(s.percentiles[0], 30 - 1.6449 * deviation, 0.5);
    EXPECT_NEAR(s.percentiles[1], 30 + 1.6449 * deviation, 0.5);
  }
  CDAGProblem problem;
  problem.Load(write({{SketchSheet{"S",
                                   {{"A1", "=QorNormal(10,2)"},
                                    {"A2", "=QorIntUniform(0,1)"},
                                    {"B1", "=QorOutput(SUM(OFFSET(A1,A2,0)))"}}}},
                      {},
                      {}}),
               Load_Format_Workbook, L"");
  try {
    problem.Simulate(-1);
    ADD_FAILURE() << "the simulation ran";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_ErrorCode(), kelvo::kErrorVectorEvaluation);
    EXPECT_NE(e.get_Description().find(L"[S!B1]"), std::wstring::npos) << e.get_Description();
  }
}

// max C1 + AVERAGE(A1:A5) subject to C1 * COUNT(A1:A5) <= 30 with A2:A4
// 3, 4, 5 and A1, A5 blank: COUNT is 3 and AVERAGE 4, so C1 = 10 and the
// objective 14; through helper cells holding AVERAGE and MIN, 10 + 4 + 3.
TEST_F(WorkbookModelTest, BlanksStayBlankInAnOptimizationsFunctions) {
  const std::pair<std::vector<std::pair<std::string, std::string>>, double> cases[] = {
      {{{"D1", "=C1+AVERAGE(A1:A5)"}}, 14},
      {{{"F1", "=AVERAGE(A1:A5)"}, {"F2", "=MIN(A1:A5)"}, {"D1", "=C1+F1+F2"}}, 17}};
  for (const auto& [objective, optimum] : cases) {
    SCOPED_TRACE(objective.back().second);
    SketchSheet plan{"P",
                     {{"A2", "3"},
                      {"A3", "4"},
                      {"A4", "5"},
                      {"C1", "0"},
                      {"D2", "=C1*COUNT(A1:A5)"},
                      {"E1", "=QorVar(C1,0)"},
                      {"E2", "=QorObj(D1,\"max\")"},
                      {"E3", "=QorCon(D2,\"<=\",30)"}}};
    plan.cells.insert(plan.cells.end(), objective.begin(), objective.end());
    CDAGProblem problem;
    problem.Load(write({{plan}, {}, {}}), Load_Format_Workbook, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    const OptimizationResult& r = problem.get_OptimizationResult();
    ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
    EXPECT_EQ(r.engine, L"Clp");
    EXPECT_NEAR(r.variables[0].finalValue, 10, 1e-9);
    EXPECT_NEAR(r.objective.finalValue, optimum, 1e-9);
  }
}

// A defined name whose formula does not compile is the error of every cell
// that reads it, the first naming the cause; the other cells calculate.
TEST_F(WorkbookModelTest, ANameThatFailsIsTheErrorOfEveryCellThatReadsIt) {
  const ErrorValues r = calculatedWithErrorValues(
      write({{SketchSheet{"S", {{"A1", "=bad*2"}, {"A2", "=bad+1"}, {"A3", "=5"}}}},
             {{"bad", "=1+"}},
             {}}));
  ASSERT_EQ(r.texts.size(), 3u);
  EXPECT_EQ(r.texts[0], L"#VALUE!");
  EXPECT_EQ(r.texts[1], L"#VALUE!");
  EXPECT_EQ(r.values[2], 5);
  const std::vector<std::wstring>& warnings = r.warnings;
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].find(L"The formula 'S!A1' gives #VALUE!: it cannot be compiled: "), 0u)
      << warnings[0];
  EXPECT_EQ(warnings[1], L"The formula 'S!A2' gives #VALUE!.");
}

// A location holds its sheet in a byte: a book of 258 sheets (Main, then
// S1 to S257, each with 1 in A1) is read on its first 255. A reference to a
// sheet past them, alone or in a span of sheets, is #VALUE! naming the
// limit, never a cell of another sheet (S256 is sheet 257, 1 past 256, so
// a byte would read Main); a span within them sums as it should; a formula
// on a sheet past them refuses the book.
TEST_F(WorkbookModelTest, SheetsPastThe255thAreRefusedNamingTheLimit) {
  WorkbookSketch book{{SketchSheet{"Main",
                                   {{"B5", "42"},
                                    {"A1", "=SUM(S1:S257!A1)"},
                                    {"A2", "=S256!B5"},
                                    {"A3", "=SUM(S1:S254!A1)"}}}},
                      {},
                      {}};
  for (int s = 1; s <= 257; ++s) book.sheets.push_back({"S" + std::to_string(s), {{"A1", "1"}}});
  const ErrorValues r = calculatedWithErrorValues(write(book));
  EXPECT_EQ(r.texts, (std::vector<std::wstring>{L"#VALUE!", L"#VALUE!", L""}));
  ASSERT_EQ(r.values.size(), 3u);
  EXPECT_EQ(r.values[2], 254);
  const std::vector<std::wstring>& warnings = r.warnings;
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            L"The formula 'Main!A1' gives #VALUE!: it cannot be compiled: Range failure "
            L"['S255' is sheet 256 of the book: a formula reads the first 255 sheets only]");
  EXPECT_NE(warnings[1].find(L"['S256' is sheet 257 of the book: a formula reads the first 255 "
                             L"sheets only]"),
            std::wstring::npos)
      << warnings[1];

  book.sheets.back().cells.push_back({"B1", "=A1*2"});
  EXPECT_EQ(loadFailure(write(book, "formula.xlsx")),
            L"S257!B1: The formula is on sheet 258 of the book: formulas are calculated on the "
            L"first 255 sheets only.");
}

// An objective that is no number says what it is (a text). One that reads
// a blank cell is the 0 a spreadsheet shows there, a number.
TEST_F(WorkbookModelTest, AnObjectiveThatIsNoNumberSaysWhatItIs) {
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"=\"t\"&B1", L"S!A1: no number: the function's value is the text \"t1\""},
  };
  for (const auto& [objective, refusal] : cases) {
    CDAGProblem problem;
    problem.Load(write({{SketchSheet{"S",
                                     {{"A1", objective},
                                      {"B1", "1"},
                                      {"C1", "=QorVar(B1,0,1)"},
                                      {"C2", "=QorObj(A1,\"max\")"}}}},
                        {},
                        {}}),
                 Load_Format_Workbook, L"");
    try {
      problem.Optimize(DAGSolve_Type_Default, -1);
      ADD_FAILURE() << objective << ": the optimization ran";
    } catch (const CSolverException& e) {
      EXPECT_EQ(e.get_Description(), refusal);
    }
  }
}

// An optimization's range of 5,000 constants is read by name, whatever its
// size: max C1 * SUM(A1:A5000) with C1 in [0, 2] is 2 * 5000 * 5001 / 2.
TEST_F(WorkbookModelTest, AnOptimizationReadsALargeRangeOfConstants) {
  SketchSheet plan{"P",
                   {{"C1", "0"},
                    {"D1", "=C1*SUM(A1:A5000)"},
                    {"E1", "=QorVar(C1,0,2)"},
                    {"E2", "=QorObj(D1,\"max\")"}}};
  for (int row = 1; row <= 5000; ++row)
    plan.cells.push_back({"A" + std::to_string(row), std::to_string(row)});
  CDAGProblem problem;
  problem.Load(write({{plan}, {}, {}}), Load_Format_Workbook, L"");
  problem.Optimize(DAGSolve_Type_Default, -1);
  const OptimizationResult& r = problem.get_OptimizationResult();
  ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
  EXPECT_EQ(r.engine, L"Clp");
  EXPECT_NEAR(r.objective.finalValue, 5000.0 * 5001, 1e-6);
}

// A product mix of 1,000 rows (reference/product-mix-reference.py: profit
// 10 + (37 r mod 91) and hours 1 + (53 r mod 17) per unit of product r, at
// most 10 units each, 2000 hours) solves on Clp to SciPy's optimum, whether
// its variables are one block or 1,000 cells of their own, and whether the
// functions are SUMPRODUCTs over them or sums of per-row formulas.
TEST_F(WorkbookModelTest, AProductMixOf1000RowsSolvesToLinprogsOptimum) {
  enum class Layout { block, cells, rowFormulas };
  for (const Layout layout : {Layout::block, Layout::cells, Layout::rowFormulas}) {
    SCOPED_TRACE(static_cast<int>(layout));
    SketchSheet mix{"Mix", {}};
    for (int r = 1; r <= 1000; ++r) {
      const std::string row = std::to_string(r + 1);
      mix.cells.insert(mix.cells.end(), {{"B" + row, "0"},
                                         {"C" + row, std::to_string(10 + 37 * r % 91)},
                                         {"E" + row, std::to_string(1 + 53 * r % 17)}});
      if (layout == Layout::cells) mix.cells.push_back({"H" + row, "=QorVar(B" + row + ",0,10)"});
      if (layout == Layout::rowFormulas)
        mix.cells.insert(mix.cells.end(),
                         {{"D" + row, "=B" + row + "*C" + row}, {"F" + row, "=B" + row + "*E" + row}});
    }
    if (layout != Layout::cells) mix.cells.push_back({"H1", "=QorVar(B2:B1001,0,10)"});
    if (layout == Layout::rowFormulas)
      mix.cells.insert(mix.cells.end(), {{"G1", "=SUM(D2:D1001)"}, {"G2", "=SUM(F2:F1001)"}});
    else
      mix.cells.insert(mix.cells.end(), {{"G1", "=SUMPRODUCT(C2:C1001,B2:B1001)"},
                                         {"G2", "=SUMPRODUCT(E2:E1001,B2:B1001)"}});
    mix.cells.insert(mix.cells.end(),
                     {{"I1", "=QorObj(G1,\"max\")"}, {"I2", "=QorCon(G2,\"<=\",2000)"}});
    CDAGProblem problem;
    problem.Load(write({{mix}, {}, {}}), Load_Format_Workbook, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    const OptimizationResult& r = problem.get_OptimizationResult();
    ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
    EXPECT_EQ(r.engine, L"Clp");
    EXPECT_EQ(r.variables.size(), 1000u);
    EXPECT_NEAR(r.objective.finalValue, 78920, 1e-6);
    ASSERT_EQ(r.constraints.size(), 1u);
    EXPECT_NEAR(r.constraints[0].finalValue, 2000, 1e-6);
  }
}

// The book of a committed workbook that books/make-books.py (openpyxl)
// writes.
std::wstring committedBook(const char* name) {
  return (std::filesystem::path(kelvo::test::sourceDir()) / "tests/brennix/problem/books" / name)
      .wstring();
}

// A constraint over a range is one constraint a cell, against the cell in
// the same place of a right range or against a right side of one value;
// the optima are SciPy's (reference/range-constraints-reference.py). With
// only A1 constrained, the small book's optimum would be 13.
TEST_F(WorkbookModelTest, AConstraintOverARangeConstrainsEachOfItsCells) {
  const struct {
    const char* book;
    double objective;
    std::vector<double> variables;
    std::vector<std::wstring> constraints;
    std::vector<double> constrained;  // the left cells' values
  } cases[] = {
      {"range-constraint.xlsx", 8, {3, 5}, {L"Small_D3[1]", L"Small_D3[2]"}, {3, 5}},
      // Each month's demand on another sheet (a defined name of a 2 x 3
      // range), then each month's hours, formula cells, against 80.
      {"production-plan.xlsx",
       640,
       {40, 10, 30, 20, 35, 25},
       {L"Plan_H3[1]", L"Plan_H3[2]", L"Plan_H3[3]", L"Plan_H3[4]", L"Plan_H3[5]", L"Plan_H3[6]",
        L"Plan_B5_D5[1]", L"Plan_B5_D5[2]", L"Plan_B5_D5[3]"},
       {40, 10, 30, 20, 35, 25, 80, 80, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.book);
    CDAGProblem problem;
    problem.Load(committedBook(c.book), Load_Format_Workbook, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    const OptimizationResult& r = problem.get_OptimizationResult();
    ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
    EXPECT_NEAR(r.objective.finalValue, c.objective, 1e-6);
    ASSERT_EQ(r.variables.size(), c.variables.size());
    for (std::size_t k = 0; k < c.variables.size(); ++k)
      EXPECT_NEAR(r.variables[k].finalValue, c.variables[k], 1e-6) << k;
    ASSERT_EQ(r.constraints.size(), c.constraints.size());
    for (std::size_t k = 0; k < c.constraints.size(); ++k) {
      EXPECT_EQ(r.constraints[k].name, c.constraints[k]);
      EXPECT_NEAR(r.constraints[k].finalValue, c.constrained[k], 1e-6) << k;
    }
  }
}

// Spans of sheets as LibreOffice saves them ('Jan 2024':'Feb 2024'!B2:B2,
// each sheet quoted apart) calculate to Gnumeric's values (255, 412.5,
// 142.75 and 255); Excel's form ('Jan 2024:Feb 2024'!B2) to the same
// 120 + 135.
TEST_F(WorkbookModelTest, SpansOfSheetsReadInBothWaysTheyAreSaved) {
  const std::map<std::wstring, double> values =
      calculatedNumbers(committedBook("sheet-spans.xlsx"));
  EXPECT_EQ(values, (std::map<std::wstring, double>{{L"Summary_A1", 255},
                                                    {L"Summary_A2", 255},
                                                    {L"Summary_A3", 412.5},
                                                    {L"Summary_A4", 142.75},
                                                    {L"Summary_A5", 255}}));
}

// A smooth objective goes to Ipopt with derivatives by differences: max
// LN(A1) + LN(B1) subject to A1 + B1 <= 10 is A1 = B1 = 5, 2 ln 5.
TEST_F(WorkbookModelTest, ASmoothObjectiveOfCellsReachesItsOptimumOnIpopt) {
  CDAGProblem problem;
  problem.Load(write({{SketchSheet{"S",
                                   {{"A1", "1"},
                                    {"B1", "1"},
                                    {"C1", "=LN(A1)+LN(B1)"},
                                    {"D1", "=QorVar(A1:B1,0.001,20)"},
                                    {"D2", "=QorObj(C1,\"max\")"},
                                    {"D3", "=QorCon(A1+B1,\"<=\",10)"}}}},
                      {},
                      {}}),
               Load_Format_Workbook, L"");
  problem.Optimize(DAGSolve_Type_Default, -1);
  const OptimizationResult& r = problem.get_OptimizationResult();
  ASSERT_EQ(r.status, DAGOptimize_Status_LocalOptimum) << problem.get_OptimizeStatusText();
  EXPECT_EQ(r.engine, L"Ipopt");
  EXPECT_NEAR(r.variables[0].finalValue, 5, 1e-5);
  EXPECT_NEAR(r.variables[1].finalValue, 5, 1e-5);
  EXPECT_NEAR(r.objective.finalValue, 2 * std::log(5.0), 1e-6);
}

// The interpreter's linearity analysis runs over the cells: through a
// formula cell and a range, a linear objective goes to Clp, a function
// beyond quadratic to Ipopt, and a non-smooth one (IF on a variable, ABS)
// is refused naming its cell, even where it bends far from the point.
TEST_F(WorkbookModelTest, TheAnalysisOverTheCellsClassesEachFunction) {
  struct Case {
    std::string objective;  // of S!C1, over A1 in [0.5, 10] from 1, A2 =A1*2 and B1:B2 = 3, 4
    std::wstring engine;    // empty: refused
    double optimum;         // at A1 <= 5
  };
  const Case cases[] = {
      {"=SUM(A1:A2)*2", L"Clp", 30},
      // 3 A1 + 4 (2 A1) and 9 A1 + 16 (2 A1), the variables' factors in
      // every place of the product.
      {"=SUMPRODUCT(B1:B2,A1:A2)", L"Clp", 55},
      {"=SUMPRODUCT(A1:A2,B1:B2)", L"Clp", 55},
      {"=SUMPRODUCT(B1:B2,B1:B2,A1:A2)", L"Clp", 205},
      {"=SUMPRODUCT(A1:A2,B1:B2,B1:B2)", L"Clp", 205},
      {"=SUMPRODUCT(B1:B2,A1:A2,B1:B2)", L"Clp", 205},
      {"=LN(A2)", L"Ipopt", std::log(10.0)},
      {"=IF(A1>1000,A1^2,A1)", L"", 0},
      {"=ABS(SUM(A1:A2)-3)", L"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objective);
    CDAGProblem problem;
    problem.Load(write({{SketchSheet{"S",
                                     {{"A1", "1"},
                                      {"A2", "=A1*2"},
                                      {"B1", "3"},
                                      {"B2", "4"},
                                      {"C1", c.objective},
                                      {"D1", "=QorVar(A1,0.5,10)"},
                                      {"D2", "=QorObj(C1,\"max\")"},
                                      {"D3", "=QorCon(A1,\"<=\",5)"}}}},
                        {},
                        {}}),
                 Load_Format_Workbook, L"");
    if (c.engine.empty()) {
      try {
        problem.Optimize(DAGSolve_Type_Default, -1);
        ADD_FAILURE() << "the optimization ran";
      } catch (const CSolverException& e) {
        EXPECT_EQ(e.get_Description(), L"The function 'S!C1' is not smooth: it cannot be optimized.");
      }
      continue;
    }
    problem.Optimize(DAGSolve_Type_Default, -1);
    const OptimizationResult& r = problem.get_OptimizationResult();
    EXPECT_EQ(r.engine, c.engine);
    EXPECT_NEAR(r.variables[0].finalValue, 5, 1e-6);
    EXPECT_NEAR(r.objective.finalValue, c.optimum, 1e-6);
  }
}

// The linearity analysis of a function holds 100,000 operations over the
// variables: an objective summing 100,001 formulas over the variable
// (A_r = $C$1*r+0) is refused before the analysis runs, one summing 20,001
// formulas of six operations each when the analysis runs out; neither is
// called a lack of memory.
TEST_F(WorkbookModelTest, AFunctionBeyondItsAnalysisIsRefusedNamingTheLimit) {
  const auto book = [&](int rows, const std::string& formula) {
    SketchSheet s{"S",
                  {{"B1", "=SUM(A1:A" + std::to_string(rows) + ")"},
                   {"C1", "0"},
                   {"D1", "=QorVar(C1,0,1)"},
                   {"E1", "=QorObj(B1,\"max\")"}}};
    for (int r = 1; r <= rows; ++r)
      s.cells.push_back({"A" + std::to_string(r), "=" + formula + std::to_string(r) + "+0"});
    return write({{s}, {}, {}}, ("rows" + std::to_string(rows) + ".xlsx").c_str());
  };
  const struct {
    int rows;
    std::string formula;  // of A_r, before r
    const wchar_t* refusal;
  } cases[] = {
      {100001, "$C$1*",
       L"S!B1: the function reads more than 100000 formulas over the decision variables; its "
       L"linearity analysis holds at most 100000 operations over them, one at least for each."},
      {20001, "$C$1+$C$1+$C$1+$C$1+$C$1*",
       L"S!B1: the linearity analysis of the function takes more than the 100000 operations over "
       L"the decision variables that it holds."},
  };
  for (const auto& c : cases) {
    CDAGProblem problem;
    problem.Load(book(c.rows, c.formula), Load_Format_Workbook, L"");
    try {
      problem.Optimize(DAGSolve_Type_Default, -1);
      ADD_FAILURE() << c.rows << ": the optimization ran";
    } catch (const CSolverException& e) {
      EXPECT_EQ(e.get_Description(), c.refusal);
    }
  }
}

// What a calculation reads, an optimization reads over its variables: a
// whole column, OFFSET (over constants: A1:A2 hold 0.5 each), INDIRECT,
// LET, SUMIF and VLOOKUP. max B1 + B2 with B1, B2 in [0, 5] and B1 <= 4 is
// 9 on Clp in each.
TEST_F(WorkbookModelTest, AnOptimizationReadsWhatACalculationReadsOverItsVariables) {
  for (const char* objective : {"=SUM(B:B)", "=(B1+B2)*SUM(OFFSET(A1,0,0,2,1))",
                                "=INDIRECT(\"B1\")+B2", "=LET(s,B1,s+B2)", "=SUMIF(A1:A2,\">0\",B1:B2)",
                                "=VLOOKUP(0.5,A1:B2,2,FALSE)+B2"}) {
    SCOPED_TRACE(objective);
    CDAGProblem problem;
    problem.Load(write({{SketchSheet{"S",
                                     {{"A1", "0.5"},
                                      {"A2", "0.5"},
                                      {"B1", "0"},
                                      {"B2", "0"},
                                      {"C1", objective},
                                      {"D1", "=QorVar(B1:B2,0,5)"},
                                      {"D2", "=QorObj(C1,\"max\")"},
                                      {"D3", "=QorCon(B1,\"<=\",4)"}}}},
                        {},
                        {}}),
                 Load_Format_Workbook, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    const OptimizationResult& r = problem.get_OptimizationResult();
    ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
    EXPECT_EQ(r.engine, L"Clp");
    EXPECT_NEAR(r.objective.finalValue, 9, 1e-9);
  }
}

// A volatile function is drawn once per evaluation and the same in each:
// max A1 subject to A1 + 10 RAND() <= 5 is linear, its optimum A1 = 5 - 10u
// with the constraint at 5 in every load, whatever u each load draws.
TEST_F(WorkbookModelTest, ARandInAConstraintIsOneDrawForTheEngineAndTheCheck) {
  const std::wstring path = write({{SketchSheet{"S",
                                                {{"A1", "0"},
                                                 {"B1", "=QorVar(A1,-20,20)"},
                                                 {"B2", "=QorObj(A1,\"max\")"},
                                                 {"B3", "=QorCon(A1+10*RAND(),\"<=\",5)"}}}},
                                   {},
                                   {}});
  for (int load = 0; load < 5; ++load) {
    CDAGProblem problem;
    problem.Load(path, Load_Format_Workbook, L"");
    problem.Optimize(DAGSolve_Type_Default, -1);
    const OptimizationResult& r = problem.get_OptimizationResult();
    ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
    EXPECT_EQ(r.engine, L"Clp");
    EXPECT_GE(r.variables[0].finalValue, -5 - 1e-9);
    EXPECT_LE(r.variables[0].finalValue, 5 + 1e-9);
    EXPECT_NEAR(r.constraints[0].finalValue, 5, 1e-9);
  }
}

// An objective that is an error value at the solver's point fails the run
// with that error, naming the objective's cell.
TEST_F(WorkbookModelTest, AnObjectiveThatIsAnErrorFailsNamingItsCellAndTheError) {
  const std::pair<std::string, std::wstring> cases[] = {{"=B1*A1", L"Plan!B2: #VALUE!"},
                                                        {"=LN(B1-5)", L"Plan!B2: #NUM!"}};
  for (const auto& [objective, failure] : cases) {
    SCOPED_TRACE(objective);
    CDAGProblem problem;
    problem.Load(write({{SketchSheet{"Plan",
                                     {{"A1", "abc"},
                                      {"B1", "0"},
                                      {"B2", objective},
                                      {"D1", "=QorVar(B1,0,10)"},
                                      {"D2", "=QorObj(B2,\"max\")"},
                                      {"D3", "=QorCon(B1,\"<=\",5)"}}}},
                        {},
                        {}}),
                 Load_Format_Workbook, L"");
    try {
      problem.Optimize(DAGSolve_Type_Default, -1);
      ADD_FAILURE() << "the optimization ran";
    } catch (const CSolverException& e) {
      EXPECT_NE(e.get_ErrorCode(), kelvo::kErrorGeneralJson);
      EXPECT_EQ(e.get_Description(), failure);
    }
  }
}

// A simulation output that is an error value fails the run naming its cell
// and the error: one that cannot be compiled, one that is an error in every
// trial.
TEST_F(WorkbookModelTest, ASimulationOutputThatIsAnErrorFailsNamingItsCell) {
  const std::pair<std::string, std::wstring> cases[] = {
      {"=QorOutput(A1*SUMA(1))", L"Sim!B1: #NAME? ("},
      {"=QorOutput(A1*\"abc\")", L"Sim!B1: an error value in every trial."}};
  for (const auto& [output, failure] : cases) {
    SCOPED_TRACE(output);
    CDAGProblem problem;
    problem.Load(
        write({{SketchSheet{
                   "Sim", {{"A1", "=QorNormal(10,1)"}, {"B1", output}, {"B2", "=QorOutput(A1)"}}}},
               {},
               {}}),
        Load_Format_Workbook, L"");
    try {
      problem.Simulate(-1);
      ADD_FAILURE() << "the simulation ran";
    } catch (const CSolverException& e) {
      EXPECT_EQ(e.get_Description().find(failure), 0u) << e.get_Description();
    }
  }
}

TEST_F(WorkbookModelTest, AFormulaThatFailsIsItsCellsErrorAndTheRestCalculates) {
  struct Case {
    std::string formula;
    std::wstring value;  // the cell's error value
    std::wstring cause;  // a part of its warning after the cell
  };
  const Case cases[] = {
      {"=3*B1+nosuchname", L"#NAME?", L"[nosuchname]"},
      {"=Bad!nosuchname", L"#NAME?", L"nosuchname]"},
      // A call of a function that nothing serves is #NAME? where it stands.
      {"=SUMA(B1)", L"#NAME?", L"Unknown function name"},
      {"=1+", L"#VALUE!", L"Invalid expression"},
      {"=SUM([1]Other!A1)", L"#VALUE!", L"External workbook"},
      // Over 21 digits and beyond a double: no spreadsheet number either.
      {"=B1*1" + std::string(400, '0'), L"#VALUE!", L"Too many digits"},
      // The names of LET are its own, any other is unknown.
      {"=LET(x,2,x*y)", L"#NAME?", L"[y]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    CDAGProblem problem;
    problem.Load(
        write({{SketchSheet{"Bad",
                            {{"B1", "2"},
                             {"B2", c.formula},
                             {"B3", "=B2+1"},
                             {"B4", "=B1*5"},
                             {"B5", "=SUM(B1:B2)"},
                             {"B6", "=COUNT(B1:B2)"}}}},
               {},
               {}}),
        Load_Format_Workbook, L"");
    CJSONCalculator calculator(problem);
    calculator.Calculate();
    EXPECT_EQ(calculator.get_Status(), Calculate_Status_ErrorValues);
    const CDAGObservationCollection& o = calculator.get_Observations();
    std::map<std::wstring, std::wstring> shown;
    for (std::int32_t k = 0; k < o.get_Count(); ++k)
      shown[o[k].get_Name()] = o[k].get_Kind() == CDAGObservation::Kind::number
                                   ? std::to_wstring(o[k].get_Value())
                                   : o[k].get_Text();
    EXPECT_EQ(shown[L"Bad_B2"], c.value);
    EXPECT_EQ(shown[L"Bad_B3"], c.value);
    EXPECT_EQ(shown[L"Bad_B4"], std::to_wstring(10.0));
    // A range holding the cell holds its error, as a spreadsheet's does.
    EXPECT_EQ(shown[L"Bad_B5"], c.value);
    EXPECT_EQ(shown[L"Bad_B6"], std::to_wstring(1.0));
    const std::vector<std::wstring>& warnings = calculator.get_Warnings();
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].find(L"The formula 'Bad!B2' gives " + c.value + L": "), 0u)
        << warnings[0];
    EXPECT_NE(warnings[0].find(c.cause), std::wstring::npos) << warnings[0];
    EXPECT_EQ(std::set<std::wstring>(warnings.begin() + 1, warnings.end()),
              (std::set<std::wstring>{L"The formula 'Bad!B3' gives " + c.value + L".",
                                      L"The formula 'Bad!B5' gives " + c.value + L"."}));
  }
}

// A book of many failing cells tells each kind of warning (its error value
// and cause) for the first 100 cells of the kind, then counts the rest of
// the kind in one line; a kind of fewer cells is told in full.
TEST_F(WorkbookModelTest, ManyWarningsAreToldByKindUpToACap) {
  SketchSheet sheet{"Bad", {}};
  const struct {
    const char* column;
    int cells;
    const char* formula;
  } kinds[] = {{"A", 150, "=1/0"}, {"B", 120, "=SUMA(1)"}, {"C", 3, "=SQRT(-1)"}};
  for (const auto& kind : kinds)
    for (int row = 1; row <= kind.cells; ++row)
      sheet.cells.push_back({kind.column + std::to_string(row), kind.formula});
  CDAGProblem problem;
  problem.Load(write({{sheet}, {}, {}}), Load_Format_Workbook, L"");
  CJSONCalculator calculator(problem);
  calculator.Calculate();
  EXPECT_EQ(calculator.get_Status(), Calculate_Status_ErrorValues);
  EXPECT_EQ(calculator.get_Observations().get_Count(), 273);
  const std::vector<std::wstring>& warnings = calculator.get_Warnings();
  ASSERT_EQ(warnings.size(), 205u);
  std::map<std::wstring, int> told;
  for (std::size_t k = 0; k < 203; ++k) {
    const std::wstring& w = warnings[k];
    const std::wstring gives = w.substr(w.find(L"' gives ") + 8);
    ++told[gives.substr(0, gives.find_first_of(L".:"))];
    EXPECT_EQ(w.find(L"The formula 'Bad!"), 0u) << w;
  }
  EXPECT_EQ(told,
            (std::map<std::wstring, int>{{L"#DIV/0!", 100}, {L"#NAME?", 100}, {L"#NUM!", 3}}));
  EXPECT_EQ(std::set<std::wstring>(warnings.begin() + 203, warnings.end()),
            (std::set<std::wstring>{
                L"50 more formulas give #DIV/0!.",
                L"20 more formulas give #NAME?: Unknown function name."}));
}

// Gnumeric writes 0.1 in a formula as 0.100000000000000000001, more digits
// than a formula number takes: the book calculates with the doubles a
// spreadsheet reads (3 * 0.1 is 0.30000000000000004 in doubles).
TEST_F(WorkbookModelTest, GnumericsLongNumbersReadAsTheirDoubles) {
  CDAGProblem problem;
  problem.Load((std::filesystem::path(kelvo::test::sourceDir()) /
                "tests/kelvomod/model/workbook/gnumeric-long-numbers.xlsx")
                   .wstring(),
               Load_Format_Workbook, L"");
  CJSONCalculator calculator(problem);
  calculator.Calculate();
  ASSERT_EQ(calculator.get_Status(), Calculate_Status_Finished);
  const CDAGObservationCollection& o = calculator.get_Observations();
  ASSERT_EQ(o.get_Count(), 3);
  EXPECT_EQ(o[0].get_Value(), 3 * 0.1);
  EXPECT_EQ(o[1].get_Value(), 3 * 0.1 + 0.3);
  EXPECT_EQ(o[2].get_Value(), (3 + 3 * 0.1 + (3 * 0.1 + 0.3)) * 0.7);
}

// Each name reads the one before twice: written out, the 31st would be 2^30
// times as long as the first; read through the workbook, each name is
// compiled once and the 31st is 2^30.
TEST_F(WorkbookModelTest, NamesThatReadEachOtherTwiceAreCompiledOnceEach) {
  WorkbookSketch sketch{{SketchSheet{"S", {{"A1", "=twice31"}}}}, {{"twice1", "=1"}}, {}};
  for (int k = 2; k <= 31; ++k)
    sketch.names.push_back({"twice" + std::to_string(k),
                            "=twice" + std::to_string(k - 1) + "+twice" + std::to_string(k - 1)});
  CDAGProblem problem;
  problem.Load(write(sketch), Load_Format_Workbook, L"");
  CJSONCalculator calculator(problem);
  calculator.Calculate();
  ASSERT_EQ(calculator.get_Status(), Calculate_Status_Finished);
  EXPECT_EQ(calculator.get_Observations()[0].get_Value(), std::ldexp(1.0, 30));
}

// A range of more formula cells than a call takes arguments: A1:A600 hold
// 1..600, B1:B600 =Ak*2; B's sum is 600 * 601, A1:B600's sum 1.5 times that.
TEST_F(WorkbookModelTest, ARangeOfManyFormulaCellsIsReadWhole) {
  SketchSheet sheet{"S",
                    {{"C1", "=SUM(B1:B600)"}, {"C2", "=SUM(A1:B600)"}, {"C3", "=COUNT(B1:B600)"}}};
  for (int row = 1; row <= 600; ++row) {
    const std::string r = std::to_string(row);
    sheet.cells.push_back({"A" + r, r});
    sheet.cells.push_back({"B" + r, "=A" + r + "*2"});
  }
  std::map<std::wstring, double> values = calculatedNumbers(write({{sheet}, {}, {}}));
  EXPECT_EQ(values.size(), 603u);
  EXPECT_EQ(values[L"S_C1"], 600 * 601);
  EXPECT_EQ(values[L"S_C2"], 1.5 * 600 * 601);
  EXPECT_EQ(values[L"S_C3"], 600);
}

// A constant cell read as an operator's operand is taken as its value;
// read as a reference (ROW, ISBLANK, OFFSET, a range, in parentheses) it is
// still the cell. Values as a spreadsheet gives them.
TEST_F(WorkbookModelTest, ConstantCellsReadAsOperandsOrAsReferences) {
  SketchSheet data{"D", {{"A1", "2"}, {"A2", "=TRUE"}, {"A3", "x"}, {"A5", "3"}}};
  SketchSheet sheet{"S",
                    {{"B1", "=D!A1*3"},
                     {"B2", "=-D!A1"},
                     {"B3", "=D!A1%"},
                     {"B4", "=D!A2+1"},
                     {"B5", "=LEN(D!A3&\"y\")"},
                     {"B6", "=ROW(D!A5)+D!A5"},
                     {"B7", "=ISBLANK(D!A4)+D!A5"},
                     {"B8", "=SUM(OFFSET(D!A1,0,0,2,1))+D!A1"},
                     {"B9", "=(D!A5)*(D!A1^2=4)"},
                     {"B10", "=SUM(D!A1:A5)-D!A5 * 2"},
                     {"B11", "=ISNUMBER(D!A1)*10+D!A1 > 3"},
                     // A range whose end names its sheet again.
                     {"B12", "=SUM(D!A1:D!A5)"},
                     {"B13", "=SUM('My D'!A1:'My D'!A2)"},
                     {"B14", "=SUM(d!A1:D!$A$5)"}}};
  SketchSheet spaced{"My D", {{"A1", "4"}, {"A2", "6"}}};
  std::map<std::wstring, double> values = calculatedNumbers(write({{data, spaced, sheet}, {}, {}}));
  const std::map<std::wstring, double> expected{
      {L"S_B1", 6},  {L"S_B2", -2}, {L"S_B3", 0.02}, {L"S_B4", 2},  {L"S_B5", 2},
      {L"S_B6", 8},  {L"S_B7", 4},  {L"S_B8", 4},    {L"S_B9", 3},  {L"S_B10", -1},
      {L"S_B11", 1}, {L"S_B12", 5}, {L"S_B13", 10},  {L"S_B14", 5}, {L"D_A2", 1}};
  EXPECT_EQ(values, expected);
}

// A range of formula cells holds their numbers packed, eight bytes a cell,
// from reading (the file has no values for them) through the calculation,
// integer results too; a text among them, or a blank cell, unpacks it.
TEST_F(WorkbookModelTest, ARangeOfFormulaResultsIsHeldAsNumbers) {
  struct Case {
    const char* a4;  // null: a blank cell
    double sum, count;
    bool packed;
  };
  for (const Case& c : {Case{"=7", 11.5, 4, true}, Case{"=\"x\"", 4.5, 3, false},
                        Case{nullptr, 4.5, 3, false}}) {
    SCOPED_TRACE(c.a4 ? c.a4 : "blank");
    SketchSheet sheet{"S",
                      {{"A1", "=1"},
                       {"A2", "=2"},
                       {"A3", "=A1+A2/4"},
                       {"A5", "=0"},
                       {"B1", "=SUM(A1:A5)"},
                       {"B2", "=COUNT(A1:A5)-1"}}};
    if (c.a4) sheet.cells.push_back({"A4", c.a4});
    CDAGProblem problem;
    problem.Load(write({{sheet}, {}, {}}), Load_Format_Workbook, L"");
    CJSONCalculator calculator(problem);
    calculator.Calculate();
    std::map<std::wstring, double> values = calculatedNumbers(calculator);
    EXPECT_EQ(values[L"S_B1"], c.sum);
    EXPECT_EQ(values[L"S_B2"], c.count);
    bool found = false;
    const kelvo::Symbol* range =
        problem.get_Model()->context().workbook->resolveReference(0, 1, L"A1:A5", found, nullptr);
    ASSERT_TRUE(found);
    ASSERT_TRUE(range && range->value.array);
    EXPECT_EQ(range->value.array->isPacked(), c.packed);
  }
}

// The results outlive the model they came from: a stage lets go of a
// workbook's cells before it writes them.
TEST_F(WorkbookModelTest, ObservationsStayWhenTheModelIsLetGo) {
  CDAGProblem problem;
  problem.Load(write({{SketchSheet{"S", {{"A1", "4"}, {"A2", "=A1*2"}, {"A3", "=A2&\"!\""}}}}, {}, {}}),
               Load_Format_Workbook, L"");
  CJSONCalculator calculator(problem);
  calculator.Calculate();
  problem.ReleaseModel();
  EXPECT_EQ(problem.get_Model(), nullptr);
  const CDAGObservationCollection& o = calculator.get_Observations();
  ASSERT_EQ(o.get_Count(), 2);
  EXPECT_EQ(o[0].get_Name(), L"S_A2");
  EXPECT_EQ(o[0].get_Value(), 8);
  EXPECT_EQ(o[1].get_Name(), L"S_A3");
  EXPECT_EQ(o[1].get_Text(), L"8!");
  EXPECT_THROW(calculator.Calculate(), CSolverException);
  EXPECT_THROW(problem.Save((folder.path() / "i.json").wstring(), Save_Format_ModelText),
               CSolverException);
}

TEST_F(WorkbookModelTest, ARunningBalanceOf50000RowsCalculates) {
  CDAGProblem problem;
  problem.Load(write(kelvo::test::runningBalanceBook(50000)), Load_Format_Workbook, L"");
  CJSONCalculator calculator(problem);
  calculator.Calculate();
  ASSERT_EQ(calculator.get_Status(), Calculate_Status_Finished);
  const CDAGObservationCollection& o = calculator.get_Observations();
  ASSERT_EQ(o.get_Count(), 50000);
  EXPECT_EQ(o[o.get_Count() - 1].get_Name(), L"Ledger_B50000");
  EXPECT_EQ(o[o.get_Count() - 1].get_Value(), 50000);
}

// A1 = A2+1, A2 = A3+1, …, A20000 = A1+1: a circle far longer than the
// interpreter walks precedents deep, found and named whole.
TEST_F(WorkbookModelTest, ACircleOf20000CellsIsError23NamingItsCells) {
  SketchSheet sheet{"C", {}};
  constexpr int kRows = 20000;
  for (int row = 1; row <= kRows; ++row)
    sheet.cells.push_back(
        {"A" + std::to_string(row), "=A" + std::to_string(row % kRows + 1) + "+1"});
  try {
    CDAGProblem problem;
    problem.Load(write({{sheet}, {}, {}}), Load_Format_Workbook, L"");
    ADD_FAILURE() << "the circle was not found";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_ErrorCode(), kelvo::kErrorCircularReference) << e.get_Description();
    const std::wstring& d = e.get_Description();
    EXPECT_NE(d.find(L"[C!A1 -> C!A2 -> C!A3"), std::wstring::npos) << d.substr(0, 300);
    EXPECT_NE(d.find(L"C!A20000 -> C!A1]"), std::wstring::npos) << d.substr(d.size() - 300);
  }
}

// A1 = A2+1, …, A19999 = A20000+1, A20000 = 1: a chain that runs up the
// sheet, each cell reading the one below, calculates however deep it is.
TEST_F(WorkbookModelTest, AChainOf20000CellsEachReadingTheOneBelowCalculates) {
  SketchSheet sheet{"C", {{"A20000", "1"}, {"B1", "=SUM(A:A)"}}};
  for (int row = 1; row < 20000; ++row)
    sheet.cells.push_back({"A" + std::to_string(row), "=A" + std::to_string(row + 1) + "+1"});
  std::map<std::wstring, double> values = calculatedNumbers(write({{sheet}, {}, {}}));
  EXPECT_EQ(values[L"C_A1"], 20000);
  EXPECT_EQ(values[L"C_B1"], 20000.0 * 20001 / 2);
}

// The circle books of the peer script (A1 and B1 reading each other), and
// its other books of one kind, written by openpyxl; empty, the test failed,
// when it cannot write them.
std::wstring peerCircleBook(const kelvo::test::TempDirectory& folder, const std::string& kind) {
  return kelvo::test::peerWorkbook(folder.path(), kind).wstring();
}

// A1 = B1/2 + 1 and B1 = A1 with iteration on (100 iterations, change
// 0.001), calculated from empty cells in entry order. A1 first: its values
// 1, 1.5, 1.75, ... are 2 - 2^-n; it stops at 2 - 2^-9, whose change from
// 2 - 2^-8 relative to its size is below 0.001 (B1 holds 2 - 2^-8). Then
// B1: A1 becomes 2 - 2^-9 and B1 with it, then both 2 - 2^-10, a
// difference of 2^-10 < 0.001. So both cells end at 2 - 2^-10.
TEST_F(WorkbookModelTest, ACalculationThatIteratesSettlesItsCircle) {
  const std::wstring book = peerCircleBook(folder, "settling");
  ASSERT_FALSE(book.empty());
  CDAGProblem problem;
  problem.Load(book, Load_Format_Workbook, L"");
  EXPECT_EQ(kinds(problem), (std::vector<double>{0, 0, 1}));
  CJSONCalculator calculator(problem);
  calculator.Calculate();
  ASSERT_EQ(calculator.get_Status(), Calculate_Status_Finished);
  const CDAGObservationCollection& o = calculator.get_Observations();
  ASSERT_EQ(o.get_Count(), 2);
  EXPECT_EQ(o[0].get_Name(), L"Sheet_A1");
  EXPECT_EQ(o[1].get_Name(), L"Sheet_B1");
  EXPECT_DOUBLE_EQ(o[0].get_Value(), 2 - std::ldexp(1.0, -10));
  EXPECT_DOUBLE_EQ(o[1].get_Value(), 2 - std::ldexp(1.0, -10));
}

TEST_F(WorkbookModelTest, ACircleThatDoesNotSettleIsError45) {
  // A1 = B1*2 + 1: 1, 3, 7, 15, ... never within 0.001, and its relative
  // change shrinks, so the 20 iterations the book allows run out.
  const std::wstring book = peerCircleBook(folder, "growing");
  ASSERT_FALSE(book.empty());
  CDAGProblem problem;
  problem.Load(book, Load_Format_Workbook, L"");
  CJSONCalculator calculator(problem);
  try {
    calculator.Calculate();
    ADD_FAILURE() << "the circle settled";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_ErrorCode(), kelvo::kErrorCircularNotConverging) << e.get_Description();
  }
}

// Without iteration a circle is error 23 naming its cells; a simulation or
// an optimization refuses a circle even with iteration on, and says why
// rather than blame an iteration setting that is on.
TEST_F(WorkbookModelTest, CirclesThatAreNotIteratedAreError23NamingTheirCells) {
  const struct {
    const char* kind;
    bool note;
  } cases[] = {
      {"settling-off", false}, {"settling-simulation", true}, {"settling-optimization", true}};
  for (const auto& c : cases) {
    const std::wstring book = peerCircleBook(folder, c.kind);
    ASSERT_FALSE(book.empty());
    const std::wstring failure = loadFailure(book);
    EXPECT_NE(failure.find(L"[Sheet!A1 -> Sheet!B1 -> Sheet!A1]"), std::wstring::npos)
        << c.kind << failure;
    EXPECT_EQ(
        failure.find(L"only the formulas of a calculation are iterated") != std::wstring::npos,
        c.note)
        << c.kind << failure;
  }
}

// Names n1 = n2+1 and n2 = n1+1 (names that read like cells N1 and N2), or
// n1 = n1+100, read by a formula: the circle is error 23 naming the names
// after the cell that reads them, in a calculation and an optimization; a
// circle of cells and names names both. Iteration settles a circle through
// a cell, but names alone have no cell to iterate. A cell reading itself
// is a circle too.
TEST_F(WorkbookModelTest, CirclesThroughDefinedNamesAreError23NamingNamesAndCells) {
  const struct {
    const char* kind;
    const wchar_t* chain;
  } cases[] = {
      {"names-circle", L"[Sheet!B1: n1 -> n2 -> n1]"},
      {"name-self", L"[Sheet!B1: n1 -> n1]"},
      {"names-circle-optimization", L"[Sheet!A2: n1 -> n2 -> n1]"},
      {"name-self-optimization", L"[Sheet!A2: n1 -> n1]"},
      {"names-circle-iterating",
       L"[Sheet!B1: n1 -> n2 -> n1] The workbook calculates iteratively, but only cells are "
       L"iterated: defined names may not form a circle by themselves."},
      {"name-cell-circle", L"[Sheet!A1 -> nm -> Sheet!A1]"},
      {"cell-self", L"[Sheet!A1 -> Sheet!A1]"},
  };
  const std::string command = "/usr/bin/python3 " + kelvo::test::sourceDir() +
                              "/tests/platform/pellum/xlsx/peer-workbooks.py name-circles '" +
                              folder.path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto bookOf = [&](const char* kind) {
    return (folder.path() / (std::string(kind) + ".xlsx")).wstring();
  };
  for (const auto& c : cases) {
    const std::wstring book = bookOf(c.kind);
    try {
      CDAGProblem problem;
      problem.Load(book, Load_Format_Workbook, L"");
      ADD_FAILURE() << c.kind << ": the circle was not found";
    } catch (const CSolverException& e) {
      EXPECT_EQ(e.get_ErrorCode(), kelvo::kErrorCircularReference) << c.kind;
      EXPECT_NE(e.get_Description().find(c.chain), std::wstring::npos)
          << c.kind << ": " << e.get_Description();
    }
  }
  // A1 = nm, nm = A1/2 + 1, iterated from 0 as a cell reading itself: 2 -
  // 2^-k in iteration k, stopping at the first change below 0.001 of the
  // value's size, 2^-9 / (2 - 2^-9).
  std::map<std::wstring, double> values = calculatedNumbers(bookOf("name-cell-settling"));
  EXPECT_DOUBLE_EQ(values[L"Sheet_A1"], 2 - std::ldexp(1.0, -9));
}

// Names n1 = 2*n2, …, n59 = 2*n60, n60 = Sheet!$B$1 read like cells but are
// the book's: max A1 = n1 over B1 in [0, 1] is 2^59 at B1 = 1 (not the
// blank cell N1).
TEST_F(WorkbookModelTest, SixtyNamesEachDoublingTheNextAreTheBooksNames) {
  const std::wstring book = peerCircleBook(folder, "doubling-names");
  ASSERT_FALSE(book.empty());
  CDAGProblem problem;
  problem.Load(book, Load_Format_Workbook, L"");
  problem.Optimize(DAGSolve_Type_Default, -1);
  const OptimizationResult& r = problem.get_OptimizationResult();
  ASSERT_EQ(r.status, DAGOptimize_Status_Optimal) << problem.get_OptimizeStatusText();
  EXPECT_EQ(r.objective.finalValue, std::ldexp(1.0, 59));
  ASSERT_EQ(r.variables.size(), 1u);
  EXPECT_EQ(r.variables[0].finalValue, 1);
}

// The limits of a formula's parts are named where a formula meets them: a
// text (or name, or number) of more than 255 characters, a LET or LAMBDA
// of more than 8,192, a defined name's LAMBDA of more than 8,193 (never cut
// short: G's 4,096 x's, "x," and 8,191 characters, are all summed).
// The book is openpyxl's: the sketch's writer refuses names this long.
TEST_F(WorkbookModelTest, AFormulaPastALimitOfItsPartsSaysWhichLimit) {
  const std::wstring book = peerCircleBook(folder, "long-parts");
  ASSERT_FALSE(book.empty());
  const ErrorValues r = calculatedWithErrorValues(book);
  EXPECT_EQ(r.texts, (std::vector<std::wstring>{L"#VALUE!", L"#VALUE!", L"#VALUE!", L""}));
  ASSERT_EQ(r.values.size(), 4u);
  EXPECT_EQ(r.values[3], 4096);
  ASSERT_EQ(r.warnings.size(), 3u);
  const wchar_t* causes[] = {
      L"Invalid token [a name, number or text longer than 255 characters]",
      L"Expression too long [LET longer than 8192 characters]",
      L"Expression too long [LAMBDA of F longer than 8193 characters]"};
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_EQ(r.warnings[k], L"The formula 'Sheet!A" + std::to_wstring(k + 1) +
                                 L"' gives #VALUE!: it cannot be compiled: " + causes[k]);
}

// The places of many names, one of them given twice: the first cell of a
// name is its place; a name of no cell, or a part of one, has none. So it
// is with room made for every cell and with room for none.
TEST(WorkbookPlacesTest, ANameGivesTheFirstCellOfThatName) {
  std::vector<std::wstring> names;
  for (int k = 0; k < 1000; ++k) names.push_back(L"n" + std::to_wstring(k));
  for (const std::size_t room : {std::size_t{1001}, std::size_t{0}}) {
    WorkbookPlaces places({L"S", L"T"}, {L"S_", L"T_"}, room);
    for (int k = 0; k < 1000; ++k) places.add({names[k], 1 + k % 2, {k, 1}});
    places.add({names[5], 1, {2000, 0}});
    EXPECT_EQ(places.find(L"n0"), L"S!B1") << room;
    EXPECT_EQ(places.find(L"n5"), L"T!B6") << room;
    EXPECT_EQ(places.find(L"n999"), L"T!B1000") << room;
    EXPECT_EQ(places.find(L"n1000"), std::nullopt) << room;
    EXPECT_EQ(places.find(L"n"), std::nullopt) << room;
  }
  EXPECT_EQ(WorkbookPlaces().find(L"n0"), std::nullopt);
}

// A cell added after names were looked for is found as the cells before
// it are, and a name of two cells still gives the first.
TEST(WorkbookPlacesTest, ACellAddedAfterALookUpIsFound) {
  WorkbookPlaces places({L"S"}, {L"S_"}, 2);
  places.add({L"first", 1, {0, 0}});
  EXPECT_EQ(places.find(L"later"), std::nullopt);
  places.add({L"later", 1, {4, 2}});
  places.add({L"S_D9", 1, {8, 3}});
  places.add({L"first", 1, {9, 9}});
  EXPECT_EQ(places.find(L"later"), L"S!C5");
  EXPECT_EQ(places.find(L"S_D9"), L"S!D9");
  EXPECT_EQ(places.find(L"first"), L"S!A1");
}

// Names made of a sheet's prefix and a cell's address are found as the
// names that are kept are: only the exact name of the cell's own address
// finds it, and a name that looks like another cell's address is kept as
// it stands.
TEST(WorkbookPlacesTest, AGeneratedNameIsFoundByItsCellsAddressOnly) {
  WorkbookPlaces places({L"Mix", L"Two"}, {L"Mix_", L"Two_"}, 8);
  places.add({L"Mix_E2", 1, {1, 4}});
  places.add({L"Two_XFD1048576", 2, {1048575, 16383}});
  places.add({L"Mix_B7", 1, {2, 1}});    // kept: not the address of its own cell
  places.add({L"mix_C3", 1, {2, 2}});    // kept: not the prefix's case
  places.add({L"Two_AA10", 1, {9, 26}});  // kept: another sheet's prefix
  const std::pair<const wchar_t*, std::optional<std::wstring>> cases[] = {
      {L"Mix_E2", L"Mix!E2"},         {L"Two_XFD1048576", L"Two!XFD1048576"},
      {L"Mix_B7", L"Mix!B3"},         {L"Mix_B3", std::nullopt},
      {L"mix_C3", L"Mix!C3"},         {L"Mix_C3", std::nullopt},
      {L"Two_AA10", L"Mix!AA10"},     {L"Mix_AA10", std::nullopt},
      {L"Mix_E", std::nullopt},       {L"Mix_E20", std::nullopt},
      {L"E2", std::nullopt}};
  for (const auto& [name, place] : cases) EXPECT_EQ(places.find(name), place) << name;
}

}  // namespace
}  // namespace Corvane::DAG
