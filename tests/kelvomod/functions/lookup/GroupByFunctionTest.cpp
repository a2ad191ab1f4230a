/*
 * Evaluates GROUPBY formulas from their text and compares each whole result, written out as an
 * array constant, with the expected one. The tests go from grouping, order and totals to the
 * choice of rows, and then to bad input. Two kinds of refusal are kept apart: a wrong argument
 * gives #VALUE! with no evaluator error, while a valid option that is not supported gives #VALUE!
 * and also records an error that names the option. A change that mixes the two shows up in the
 * last two tests.
 */
#include "kelvomod/functions/lookup/GroupByFunction.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "support/ResultText.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::formulaGives;
using test::FormulaCase;

TEST(GroupByFunction, GroupsInOrderOfFirstAppearanceSortedByKey) {
  // In the first case A collects 1+3 and B collects 2+5. Text keys group without regard to case
  // and keep the first spelling, and two #N/A keys stay apart. A sort order of -1 sorts the keys
  // downwards, with truth values before texts before numbers; with one key column, 2 and -2 sort
  // by the value column instead. A total depth of -1 puts the total on top.
  const FormulaCase cases[] = {
      {L"GROUPBY({\"A\";\"B\";\"A\";\"C\";\"B\"},{1;2;3;4;5},SUM)",
       L"{\"A\",4;\"B\",7;\"C\",4;\"Total\",15}"},
      {L"GROUPBY({\"a\";\"A\";\"b\"},{1;2;3},SUM)", L"{\"a\",3;\"b\",3;\"Total\",6}"},
      {L"GROUPBY({10;9;100},{1;2;3},SUM)", L"{9,2;10,1;100,3;\"Total\",6}"},
      {L"GROUPBY({10;\"b\";TRUE;9;\"A\"},{1;2;3;4;5},SUM,,,-1)",
       L"{TRUE,3;\"b\",2;\"A\",5;10,1;9,4;\"Total\",15}"},
      {L"GROUPBY({\"A\";\"B\";\"C\"},{1;2;3},SUM,,,-1)", L"{\"C\",3;\"B\",2;\"A\",1;\"Total\",6}"},
      {L"GROUPBY({\"a\";\"b\";\"c\"},{3;1;2},SUM,,,2)", L"{\"b\",1;\"c\",2;\"a\",3;\"Total\",6}"},
      {L"GROUPBY({\"a\";\"b\";\"c\"},{3;1;2},SUM,,,-2)", L"{\"a\",3;\"c\",2;\"b\",1;\"Total\",6}"},
      // Keys of equal text that do not compare equal order by value:
      // 0.3 before 0.1 + 0.2 = 0.30000000000000004, ascending.
      {L"GROUPBY(VSTACK(0.3,0.1+0.2,0.3),{1;2;3},SUM)", L"{0.3,4;0.3,2;\"Total\",6}"},
      {L"GROUPBY(VSTACK(0.3,0.1+0.2,0.3),{1;2;3},SUM,,,-1)", L"{0.3,2;0.3,4;\"Total\",6}"},
      {L"GROUPBY({#N/A;#N/A},{1;2},SUM)", L"{#N/A,1;#N/A,2;\"Total\",3}"},
      {L"GROUPBY({\"a\",\"x\";\"a\",\"y\";\"a\",\"x\"},{1;2;3},SUM)",
       L"{\"a\",\"x\",4;\"a\",\"y\",2;\"Total\",,6}"},
      {L"GROUPBY({\"a\";\"b\";\"a\"},{1,10;2,20;3,30},SUM)",
       L"{\"a\",4,40;\"b\",2,20;\"Total\",6,60}"},
      {L"GROUPBY({\"A\";\"B\"},{1;2},SUM,,-1)", L"{\"Total\",3;\"A\",1;\"B\",2}"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

TEST(GroupByFunction, TheTotalAppliesTheFunctionToAllKeptRows) {
  // The total is worked out from the rows, not from the group results: AVERAGE gives (1+5+3)/3 =
  // 3, where the mean of the groups 2 and 5 would be 3.5. PERCENTOF gives x 30/40 = 0.75, but its
  // total line shows the sum 40.
  const FormulaCase cases[] = {
      {L"GROUPBY({\"a\";\"b\";\"a\"},{1;5;3},MAX)", L"{\"a\",3;\"b\",5;\"Total\",5}"},
      {L"GROUPBY({\"a\";\"b\";\"a\"},{1;5;3},AVERAGE)", L"{\"a\",2;\"b\",5;\"Total\",3}"},
      {L"GROUPBY({\"a\";\"b\";\"a\"},{1;5;3},COUNT)", L"{\"a\",2;\"b\",1;\"Total\",3}"},
      {L"GROUPBY({\"x\";\"y\";\"x\"},{10;10;20},PERCENTOF)",
       L"{\"x\",0.75;\"y\",0.25;\"Total\",40}"},
      {L"GROUPBY({\"a\";\"b\";\"a\"},{1;5;3},LAMBDA(v,ROWS(v)))", L"{\"a\",2;\"b\",1;\"Total\",3}"},
      {L"GROUPBY({\"a\"},{1},\"nosuch\")", L"{\"a\",#VALUE!;\"Total\",#VALUE!}"},
      {L"GROUPBY({\"a\"},{1},0)", L"#VALUE!"},  // a number is no function
      {L"GROUPBY({\"a\"},{1},5)", L"#VALUE!"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

TEST(GroupByFunction, HeadersAndFiltersChooseTheRows) {
  // With the header argument left out, a text above numbers in the values marks a header row,
  // which is dropped. A filter may cover the data rows alone or the header row as well, so both
  // {FALSE;TRUE} and {TRUE;FALSE;TRUE} keep just b of three rows. A filter of numbers, of another
  // length or of two columns is refused, and so is a call that leaves no rows.
  const FormulaCase cases[] = {
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,2)",
       L"{\"Row Field 1\",\"Value 1\";\"a\",1;\"b\",2;\"Total\",3}"},
      {L"GROUPBY({\"k\";\"a\";\"b\";\"a\"},{\"v\";1;2;3},SUM,3)",
       L"{\"k\",\"v\";\"a\",4;\"b\",2;\"Total\",6}"},
      {L"GROUPBY({\"k\";\"a\";\"a\"},{\"v\";1;2},SUM)", L"{\"a\",3;\"Total\",3}"},
      {L"GROUPBY({\"k\";\"a\"},{1;2},SUM,1)", L"{\"a\",2;\"Total\",2}"},
      {L"GROUPBY({\"k\"},{\"v\"},SUM)", L"#VALUE!"},
      {L"GROUPBY({\"a\";\"b\";\"a\"},{1;2;3},SUM,,,,{TRUE;FALSE;TRUE})", L"{\"a\",4;\"Total\",4}"},
      {L"GROUPBY({\"k\";\"a\";\"b\"},{\"v\";1;2},SUM,,,,{FALSE;TRUE})", L"{\"b\",2;\"Total\",2}"},
      {L"GROUPBY({\"k\";\"a\";\"b\"},{\"v\";1;2},SUM,,,,{TRUE;FALSE;TRUE})",
       L"{\"b\",2;\"Total\",2}"},
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,,,,{FALSE;TRUE;TRUE})", L"#VALUE!"},
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,,,,{1;0})", L"#VALUE!"},
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,,,,{FALSE;FALSE})", L"#VALUE!"},
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,,,,{TRUE,TRUE;TRUE,TRUE})", L"#VALUE!"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

TEST(GroupByFunction, ArgumentsOfTheWrongKindOrShapeGiveValue) {
  const FormulaCase cases[] = {
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,,0)", L"#VALUE!"},
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,,2)", L"#VALUE!"},
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,,,3)", L"#VALUE!"},
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,,,0)", L"#VALUE!"},
      {L"GROUPBY({\"a\"},{1;2},SUM)", L"#VALUE!"},
      {L"GROUPBY(\"a\",{1},SUM)", L"#VALUE!"},
      {L"GROUPBY({\"a\"},{1},SUM,#N/A)", L"#VALUE!"},
      {L"GROUPBY({\"a\"},{1},1/0)", L"#VALUE!"},
      {L"GROUPBY({\"a\"},{1},SUM,,,,5)", L"#VALUE!"},
  };
  for (const FormulaCase& c : cases) {
    EXPECT_TRUE(formulaGives(c.formula, c.expected));
    // The #VALUE! here is an ordinary result of the function, so the evaluation itself must report
    // no error.
    EXPECT_EQ(FormulaEvaluation(c.formula).error(), kNoError) << test::narrowText(c.formula);
  }
}

TEST(GroupByFunction, UnsupportedOptionsRecordWhichOne) {
  // Here expected holds the error detail, not the result. A total depth of 2 needs a second key
  // column to count as unsupported; with one key column the test above expects a plain #VALUE!.
  const FormulaCase cases[] = {
      {L"GROUPBY({\"a\",\"x\";\"b\",\"y\"},{1;2},SUM,,2)", L"GROUPBY(total_depth)"},
      {L"GROUPBY({\"a\",\"x\";\"b\",\"y\"},{1;2},SUM,,,2)", L"GROUPBY(sort_order)"},
      {L"GROUPBY({\"a\";\"b\"},{1;2},{\"SUM\"})", L"GROUPBY(function)"},
      {L"GROUPBY({\"a\";\"b\"},{1;2},SUM,,,,,0)", L"GROUPBY(field_relationship)"},
  };
  for (const FormulaCase& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_EQ(f.error(), kErrorPartiallySupported) << test::narrowText(c.formula);
    EXPECT_EQ(f.errorDetail(), c.expected) << test::narrowText(c.formula);
    EXPECT_EQ(test::resultText(f.value()), L"#VALUE!");
  }
}
