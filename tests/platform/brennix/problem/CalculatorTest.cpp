/*
 * Runs small JSON models through CJSONCalculator and checks the observations, status and warnings
 * read back from the same object. A successful run moves the status on from NotRun, while a
 * refused model throws and leaves status and observations as they were. The texts helper flattens
 * a collection into name=value strings, so one comparison covers order, kind and value.
 */
#include "platform/brennix/problem/CDAGProblem.h"
#include "platform/brennix/problem/CJSONCalculator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::DAG {
namespace {

// std::to_wstring prints six decimals, so a number 10 becomes "total=10.000000"; other kinds
// contribute their text unchanged.
std::vector<std::wstring> texts(const CDAGObservationCollection& observations) {
  std::vector<std::wstring> out;
  for (std::int32_t i = 0; i < observations.get_Count(); ++i) {
    const CDAGObservation& o = observations[i];
    out.push_back(o.get_Name() + L"=" +
                  (o.get_Kind() == CDAGObservation::Kind::number ? std::to_wstring(o.get_Value())
                                                                  : o.get_Text()));
  }
  return out;
}

TEST(Calculator, FormulasBecomeObservations) {
  CJSONCalculator calculator;
  EXPECT_EQ(calculator.get_Status(), Calculate_Status_NotRun);
  EXPECT_EQ(calculator.get_NumCalculations(), 0);
  // The raw string needs its M delimiter because the label formula contains )" which would end a
  // plain one.
  calculator.Execute(LR"M(Stage1: {
    "modelType": "calculation",
    "outputResults": {"total": {"currentValue": true}},
    "data": {"price": {"value": 2.5}, "units": {"value": 4}},
    "formulas": {
      "total": {"formula": "=price*units"},
      "label": {"formula": "=IF(total>5,\"high\",\"low\")"},
      "big": {"formula": "=total>100"}
    }})M",
                     L"");
  EXPECT_EQ(calculator.get_Status(), Calculate_Status_Finished);
  EXPECT_EQ(calculator.get_NumCalculations(), 1);
  // 2.5 * 4 gives 10, then 10 > 5 gives high and 10 > 100 gives FALSE. All three formulas appear,
  // although outputResults names only total.
  EXPECT_EQ(texts(calculator.get_Observations()),
            (std::vector<std::wstring>{L"total=10.000000", L"label=high", L"big=FALSE"}));
  EXPECT_TRUE(calculator.get_Warnings().empty());
  EXPECT_THROW(calculator.get_Observations()[3], CSolverException);
}

TEST(Calculator, ErrorValuesGiveStatus200AndAWarningEach) {
  CJSONCalculator calculator;
  calculator.Execute(LR"M({"data": {"zero": {"value": 0}},
    "formulas": {"ratio": {"formula": "=1/zero"}, "root": {"formula": "=SQRT(-1)"},
                 "fine": {"formula": "=zero+1"}}})M",
                     L"");
  EXPECT_EQ(calculator.get_Status(), Calculate_Status_ErrorValues);
  EXPECT_EQ(calculator.get_Warnings(),
            (std::vector<std::wstring>{L"The formula 'ratio' gives #DIV/0!.",
                                       L"The formula 'root' gives #NUM!."}));
  EXPECT_EQ(calculator.get_Observations().get_Count(), 3);
  // A failed formula keeps its place in the collection, with NaN as its number.
  EXPECT_TRUE(std::isnan(calculator.get_Observations()[0].get_Value()));
}

TEST(Calculator, BadModelsThrowAndLeaveNoObservations) {
  // In order: an incomplete expression, a circular reference, another model type, variables
  // without formulas, an unknown section, and an array at top level.
  const wchar_t* models[] = {
      LR"M({"formulas": {"a": {"formula": "=1+"}}})M",
      LR"M({"formulas": {"a": {"formula": "=b"}, "b": {"formula": "=a"}}})M",
      LR"M({"modelType": "optimization", "formulas": {"a": {"formula": "=1"}}})M",
      LR"M({"variables": {"x": {"value": 1}}})M",
      LR"M({"formulas": {"a": {"formula": "=1"}}, "unknownSection": {}})M",
      L"[1, 2]",
  };
  for (const wchar_t* model : models) {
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
