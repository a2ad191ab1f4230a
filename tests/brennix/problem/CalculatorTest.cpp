/*
 * Runs small JSON models through CJSONCalculator and compares what it observes, warns and reports
 * as status. Execute takes the model text and calculates; the results are then read through
 * getters. Where a model asks for several calculations, set_CalculationIndex chooses which one the
 * status, observations and parameter values belong to, so it has to be called before they are
 * read. Most cases turn the observations into name=value strings with texts(), which lets one
 * comparison cover names, order, shape and values.
 */
#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::DAG {
namespace {

// std::to_wstring writes six decimals, so 10 reads "10.000000" in the expected strings. Other
// kinds, such as FALSE or #DIV/0!, show their text unchanged.
std::wstring elementText(const CDAGObservation::Element& e) {
  return e.kind == CDAGObservation::Kind::number ? std::to_wstring(e.number) : e.text;
}

// Each observation as name=value, a list as name={a,b;c,d} (rows by ";").
std::vector<std::wstring> texts(const CDAGObservationCollection& observations) {
  std::vector<std::wstring> out;
  for (std::int32_t i = 0; i < observations.get_Count(); ++i) {
    const CDAGObservation& o = observations[i];
    std::wstring value;
    if (o.get_Rows() * o.get_Columns() == 1) {
      value = elementText(o.get_Element(0, 0));
    } else {
      // The separator comes before each element: "{" at (0,0), ";" at the start of a later row,
      // "," elsewhere. Two rows of two give {a,b;c,d}.
      for (std::int32_t r = 0; r < o.get_Rows(); ++r)
        for (std::int32_t c = 0; c < o.get_Columns(); ++c)
          value += (r + c == 0 ? L"{" : c == 0 ? L";" : L",") + elementText(o.get_Element(r, c));
      value += L"}";
    }
    out.push_back(o.get_Name() + L"=" + value);
  }
  return out;
}

// A copy of an observation of a list holds the list's elements of its own.
TEST(Calculator, ACopiedObservationHoldsItsListsElements) {
  using Kind = CDAGObservation::Kind;
  CDAGObservation copy(L"b", Kind::number, 0, L"");
  {
    // The list lives in this inner block only, so the checks after it read the copy when its
    // source is gone. Elements shared with the source instead of copied would dangle there.
    const CDAGObservation list(L"paid", 1, 2, {{Kind::number, 3, L""}, {Kind::text, NAN, L"t"}});
    copy = list;
    const CDAGObservation constructed(list);
    EXPECT_EQ(constructed.get_Element(0, 1).text, L"t");
  }
  EXPECT_EQ(copy.get_Name(), L"paid");
  ASSERT_EQ(copy.get_Columns(), 2);
  // The value of a list is that of its first element, here 3.
  EXPECT_EQ(copy.get_Value(), 3);
  EXPECT_EQ(copy.get_Element(0, 1).text, L"t");
  // Assigning a single value over a list must also drop the old shape and elements, not just the
  // name and number.
  copy = CDAGObservation(L"one", Kind::number, 7, L"");
  EXPECT_EQ(copy.get_Columns(), 1);
  EXPECT_EQ(copy.get_Element(0, 0).number, 7);
}

TEST(Calculator, FormulasBecomeObservations) {
  CJSONCalculator calculator;
  EXPECT_EQ(calculator.get_Status(), Calculate_Status_NotRun);
  EXPECT_EQ(calculator.get_NumCalculations(), 0);
  // The total is 2.5 * 4 = 10, which makes label "high" and big FALSE, and paid 10 times each
  // year. In mixed the condition is tested per element: 1 > 1 fails and keeps the 1, while 2 and 3
  // give "late". Although outputResults lists total alone, each of the eight formulas is observed.
  calculator.Execute(LR"M(Stage1: {
    "modelType": "calculation",
    "outputResults": {"total": {"currentValue": true}},
    "data": {"price": {"value": 2.5}, "units": {"value": 4}, "years": {"value": [1, 2, 3]},
             "grid": {"value": [[1, 2], [3, 4]]}},
    "formulas": {
      "total": {"formula": "=price*units"},
      "label": {"formula": "=IF(total>5,\"high\",\"low\")"},
      "big": {"formula": "=total>100"},
      "paid": {"formula": "=total*years"},
      "doubled": {"formula": "=grid*2"},
      "mixed": {"formula": "=IF(years>1,\"late\",years)"},
      "bound": {"formula": "=LET(f,LAMBDA(x,x*2),f(3))"},
      "named": {"formula": "=LET(f,LAMBDA(x,x*units),a,price,f(a))"}
    }})M",
                     L"");
  EXPECT_EQ(calculator.get_Status(), Calculate_Status_Finished);
  EXPECT_EQ(calculator.get_NumCalculations(), 1);
  // A formula over a list gives a list of the list's shape (a row of three,
  // two rows of two): every element is observed. A LAMBDA bound by a LET,
  // and a LET or LAMBDA that reads the model's names, calculate as they do
  // in a workbook.
  EXPECT_EQ(texts(calculator.get_Observations()),
            (std::vector<std::wstring>{L"total=10.000000", L"label=high", L"big=FALSE",
                                       L"paid={10.000000,20.000000,30.000000}",
                                       L"doubled={2.000000,4.000000;6.000000,8.000000}",
                                       L"mixed={1.000000,late,late}", L"bound=6.000000",
                                       L"named=10.000000"}));
  EXPECT_TRUE(calculator.get_Warnings().empty());
  // Eight formulas fill the indexes 0 to 7, so 8 is the first one past the end.
  EXPECT_THROW(calculator.get_Observations()[8], CSolverException);
}

TEST(Calculator, ErrorValuesGiveStatus200AndAWarningEach) {
  CJSONCalculator calculator;
  // With zero at 0, parts divides by {2,1,0}: just its third element fails, yet the whole formula
  // gets a single warning. The formula fine gets none but still counts among the four
  // observations.
  calculator.Execute(LR"M({"data": {"zero": {"value": 0}},
    "formulas": {"ratio": {"formula": "=1/zero"}, "root": {"formula": "=SQRT(-1)"},
                 "fine": {"formula": "=zero+1"}, "parts": {"formula": "=1/({2,1,0}-zero)"}}})M",
                     L"");
  EXPECT_EQ(calculator.get_Status(), Calculate_Status_ErrorValues);
  // An error value in a list is its formula's warning too.
  EXPECT_EQ(calculator.get_Warnings(),
            (std::vector<std::wstring>{L"The formula 'ratio' gives #DIV/0!.",
                                       L"The formula 'root' gives #NUM!.",
                                       L"The formula 'parts' gives #DIV/0!."}));
  EXPECT_EQ(calculator.get_Observations().get_Count(), 4);
  // Read as a number, an error value is NaN, which equals nothing, itself included; hence isnan
  // and not a comparison.
  EXPECT_TRUE(std::isnan(calculator.get_Observations()[0].get_Value()));
}

TEST(Calculator, AReleasedModelLeavesItsResultsAndCalculatesAfterExecuteOnly) {
  const wchar_t* model = LR"M({"data": {"zero": {"value": 0}},
    "formulas": {"ratio": {"formula": "=1/zero"}, "fine": {"formula": "=zero+1"}}})M";
  CJSONCalculator calculator;
  calculator.Execute(model, L"");
  // Releasing drops the model but keeps status, observations and warnings. Calculate has nothing
  // to work on afterwards and throws until Execute loads a model again.
  calculator.ReleaseModel();
  EXPECT_EQ(calculator.get_Status(), Calculate_Status_ErrorValues);
  EXPECT_EQ(texts(calculator.get_Observations()),
            (std::vector<std::wstring>{L"ratio=#DIV/0!", L"fine=1.000000"}));
  EXPECT_EQ(calculator.get_Warnings(),
            (std::vector<std::wstring>{L"The formula 'ratio' gives #DIV/0!."}));
  EXPECT_THROW(calculator.Calculate(), CSolverException);
  calculator.Execute(model, L"");
  EXPECT_EQ(calculator.get_Observations().get_Count(), 2);
}

TEST(Calculator, BadModelsThrowAndLeaveNoObservations) {
  // In turn: an unfinished expression, two formulas that refer to each other, a model type other
  // than calculation, variables without formulas, a section of unknown name, and an array at the
  // top level.
  const wchar_t* models[] = {
      LR"M({"formulas": {"a": {"formula": "=1+"}}})M",
      LR"M({"formulas": {"a": {"formula": "=b"}, "b": {"formula": "=a"}}})M",
      LR"M({"modelType": "optimization", "formulas": {"a": {"formula": "=1"}}})M",
      LR"M({"variables": {"x": {"value": 1}}})M",
      LR"M({"formulas": {"a": {"formula": "=1"}}, "unknownSection": {}})M",
      L"[1, 2]",
  };
  for (const wchar_t* model : models) {
    // A new calculator per model, so the zero count and NotRun cannot be left over from the model
    // before.
    CJSONCalculator calculator;
    EXPECT_THROW(calculator.Execute(model, L""), CSolverException) << model;
    EXPECT_EQ(calculator.get_Observations().get_Count(), 0) << model;
    EXPECT_EQ(calculator.get_Status(), Calculate_Status_NotRun) << model;
  }
  CJSONCalculator empty;
  EXPECT_THROW(empty.Calculate(), CSolverException);
}

}  // namespace
}  // namespace Corvane::DAG

namespace Corvane::DAG {
namespace {

// The observation of the formula "v" in each calculation.
std::vector<std::wstring> perCalculation(CJSONCalculator& calculator) {
  std::vector<std::wstring> out;
  for (std::int32_t j = 0; j < calculator.get_NumCalculations(); ++j) {
    // The index stays on the last calculation when the loop ends; callers that read more
    // afterwards must set it themselves.
    calculator.set_CalculationIndex(j);
    // at() throws on an empty collection, so a calculation without observations fails the test
    // instead of reading out of bounds.
    out.push_back(texts(calculator.get_Observations()).at(0));
  }
  return out;
}

// The formula is pasted into a JSON string as it is, so its quotes must arrive already escaped:
// \\\" in a C++ literal becomes \" in the JSON and a plain quote in the formula.
std::wstring calculationModel(const std::wstring& formula, int calculations) {
  return LR"M({"modelType": "calculation", "formulas": {"v": {"formula": ")M" + formula +
         LR"M("}}, "engineSettings": {"calculations": )M" + std::to_wstring(calculations) + L"}}";
}

TEST(Calculator, CalculationParameterStepsOverTheCalculations) {
  struct Case {
    const wchar_t* formula;
    int calculations;
    std::vector<std::wstring> expected;
  };
  // Between two bounds, n calculations take n - 1 equal steps: 0 to 10 in five gives steps of 10 /
  // 4 = 2.5. A single calculation has no step and takes the first bound. For a list, calculation j
  // takes element j modulo the length, so the fourth of {4,5,6} is 4 again.
  const Case cases[] = {
      {L"=QorCalcParam(0,10)", 5,
       {L"v=0.000000", L"v=2.500000", L"v=5.000000", L"v=7.500000", L"v=10.000000"}},
      {L"=QorCalcParam(0,10)", 1, {L"v=0.000000"}},
      // A list wraps around; its type is that of its first element.
      {L"=QorCalcParam({4,5,6})", 5,
       {L"v=4.000000", L"v=5.000000", L"v=6.000000", L"v=4.000000", L"v=5.000000"}},
      {L"=QorCalcParam({\\\"a\\\",\\\"b\\\"})&\\\"!\\\"", 3, {L"v=a!", L"v=b!", L"v=a!"}},
      {L"=2*QORCALCPARAM(1,2)", 2, {L"v=2.000000", L"v=4.000000"}},
  };
  for (const Case& c : cases) {
    CJSONCalculator calculator;
    calculator.Execute(calculationModel(c.formula, c.calculations), L"");
    EXPECT_EQ(calculator.get_NumCalculations(), c.calculations) << c.formula;
    EXPECT_EQ(perCalculation(calculator), c.expected) << c.formula;
  }
}

TEST(Calculator, EachCalculationHasItsOwnStatusAndParameterValue) {
  CJSONCalculator calculator;
  // The bounds may run downwards: 1 to -1 over three calculations steps by -1. The parameter p
  // sits in the data and reaches r by reference, while label is a formula of its own.
  calculator.Execute(
      LR"M({"data": {"p": {"formula": "=QorCalcParam(1,-1)"}},
    "formulas": {"r": {"formula": "=1/p"}, "label": {"formula": "=QorCalcParam({\"x\",\"y\",\"z\"})"}},
    "engineSettings": {"calculations": 3}})M",
      L"");
  ASSERT_EQ(calculator.get_NumCalculations(), 3);
  EXPECT_EQ(calculator.get_CalculationIndex(), 0);
  std::vector<std::int32_t> statuses;
  for (std::int32_t j = 0; j < 3; ++j) {
    calculator.set_CalculationIndex(j);
    statuses.push_back(calculator.get_Status());
  }
  // p is 1, 0 and -1: only the second calculation divides by zero.
  EXPECT_EQ(statuses, (std::vector<std::int32_t>{0, 200, 0}));
  // The loop left the index at 2, yet the warning of the calculation at index 1 is listed, so
  // warnings are not filtered by the index. Their text counts calculations from one.
  EXPECT_EQ(calculator.get_Warnings(),
            (std::vector<std::wstring>{L"Calculation 2: The formula 'r' gives #DIV/0!."}));
  // One past the last index is accepted without a throw; it reads as a calculation that has not
  // run.
  calculator.set_CalculationIndex(3);
  EXPECT_EQ(calculator.get_Status(), Calculate_Status_NotRun);
  EXPECT_EQ(calculator.get_Observations().get_Count(), 0);

  // The varying entries are the parameters, with their value per calculation.
  CParameterCollection& parameters = calculator.get_Parameters();
  ASSERT_EQ(parameters.get_Count(), 2);
  EXPECT_EQ(parameters[0].get_Name(), L"p");
  EXPECT_EQ(parameters[1].get_Name(), L"label");
  std::vector<double> p;
  std::vector<std::wstring> labels;
  for (std::int32_t j = 0; j < 3; ++j) {
    // The collection was fetched once, before this loop; its entries follow the index, so each
    // pass reads another value from the same two parameters.
    calculator.set_CalculationIndex(j);
    p.push_back(parameters[0].get_Value());
    labels.push_back(parameters[1].get_ValueDF(0).get_AsWString());
  }
  EXPECT_EQ(p, (std::vector<double>{1, 0, -1}));
  EXPECT_EQ(labels, (std::vector<std::wstring>{L"x", L"y", L"z"}));
}

TEST(Calculator, ACalculationCountOutsideOneToTheLimitIsRefused) {
  // Refused are zero, a fraction, a count above the limit, a negative number and a text. No
  // calculation is left behind in any of these cases.
  for (const wchar_t* count : {L"0", L"1.5", L"1001", L"-3", L"\"two\""}) {
    CJSONCalculator calculator;
    EXPECT_THROW(calculator.Execute(LR"M({"formulas": {"v": {"formula": "=1"}},
      "engineSettings": {"calculations": )M" + std::wstring(count) + L"}}",
                                    L""),
                 CSolverException)
        << count;
    EXPECT_EQ(calculator.get_NumCalculations(), 0) << count;
  }
  // Settings other than the count, and settings that are no object, are
  // the engine's business.
  CJSONCalculator calculator;
  calculator.Execute(LR"M({"formulas": {"v": {"formula": "=1"}},
    "engineSettings": {"engine": "any", "calculations": 2}})M",
                     L"");
  EXPECT_EQ(calculator.get_NumCalculations(), 2);
  // Two calculations alone make no parameter; an entry has to vary through QorCalcParam to be
  // listed.
  EXPECT_EQ(calculator.get_Parameters().get_Count(), 0);
  // The same calculator runs again: without a count the number of calculations falls back to 1 and
  // does not keep the earlier 2.
  calculator.Execute(LR"M({"formulas": {"v": {"formula": "=1"}}, "engineSettings": []})M", L"");
  EXPECT_EQ(calculator.get_NumCalculations(), 1);
}

}  // namespace
}  // namespace Corvane::DAG
