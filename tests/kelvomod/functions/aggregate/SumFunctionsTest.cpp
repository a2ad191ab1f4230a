/*
 * Checks SUM and its relatives, where a text or boolean counts or not by where it comes from:
 * typed into the call it is converted, inside an array or a located cell it is passed over.
 * Formula tables cover typed and array input; direct calls add cell masks with skip flags, located
 * arguments and unusual value kinds.
 */
#include "kelvomod/functions/aggregate/SumFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/CellLocation.h"
#include "support/CellRange.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kelvo;
using test::err;
using test::num;

namespace {

struct SumCase {
  const wchar_t* formula;
  test::Outcome expected;
};

::testing::AssertionResult sumEvaluatesTo(const SumCase& c) {
  FormulaEvaluation f(c.formula);
  return test::matches(&f.value(), c.expected)
         << " for " << std::string(c.formula, c.formula + std::wcslen(c.formula));
}

}  // namespace

// Typed "3" and TRUE count as 3 and 1, and an omitted argument adds nothing to a sum, but in
// {1,"a",TRUE;2.5,3,4} the text and TRUE are skipped: 1 + 2.5 + 3 + 4. PERCENTOF divides by the
// sum of its second argument, 1.5 / 6.
TEST(SumFunctions, TypedValuesGoToTheOperators) {
  const SumCase cases[] = {
      {L"SUM(TRUE,2)", num(3)},
      {L"SUM(\"3\",1.5)", num(4.5)},
      {L"SUM(\"x\",1)", err(errorvalue::value)},
      {L"SUM({1,\"a\",TRUE;2.5,3,4})", num(10.5)},
      {L"SUM({1,#N/A})", err(errorvalue::na)},
      {L"SUM(1.5,,2)", num(3.5)},
      {L"PRODUCT(2.5,\"2\",{3,\"x\"})", num(15)},
      {L"PRODUCT(TRUE,1.5)", num(1.5)},
      {L"SUMSQ(3.5,\"2\",{1,\"y\"})", num(17.25)},
      {L"SUMSQ(\"x\")", err(errorvalue::value)},
      {L"PERCENTOF(1.5,{2,4})", num(0.25)},
      {L"PERCENTOF(1,0)", err(errorvalue::div0)},
  };
  for (const SumCase& c : cases) EXPECT_TRUE(sumEvaluatesTo(c));
}

TEST(SumFunctions, EmptyCallsGiveTheNeutralElement) {
  FormulaEvaluation product(L"PRODUCT()");
  EXPECT_TRUE(test::holds(&product.value(), kind::number, 1));
  FormulaEvaluation sum(L"SUM()");
  EXPECT_TRUE(test::holds(&sum.value(), kind::number, 0));
}

// SUMPRODUCT wants equal shapes and takes a text cell as 0 (1 x 3 + 0), whereas the SUMX functions
// need equal counts alone and drop a pair with a text: {1,"a",2} with {2,3,4} leaves 1 + 4 + 4 +
// 16. SERIESSUM raises the power by its third argument from term to term: 1 + 0.5 + 0.25 + 0.125.
TEST(SumFunctions, PairedSumsAndSeries) {
  const SumCase cases[] = {
      {L"SUMPRODUCT({1,2},{3,4})", num(11)},
      {L"SUMPRODUCT({1,2},{3;4})", err(errorvalue::value)},
      {L"SUMPRODUCT({1,\"a\"},{3,4})", num(3)},
      {L"SUMPRODUCT(2,3.5)", num(7)},
      {L"SUMPRODUCT(2,{3,4})", err(errorvalue::value)},
      {L"SUMPRODUCT({1,#DIV/0!},{3,4})", err(errorvalue::div0)},
      // 2 x 3 and 3 x 2 pair in row-major order: 1-6, 2-5, 3-4 ...
      {L"SUMXMY2({1,2,3;4,5,6},{6,5;4,3;2,1})", num(25 + 9 + 1 + 1 + 9 + 25)},
      {L"SUMX2MY2({1,2,3,4,5,6},{1,2,3,4,5})", err(errorvalue::na)},
      {L"SUMX2MY2(3,{1,2})", err(errorvalue::na)},
      {L"SUMX2MY2(3.5,{1})", num(11.25)},
      {L"SUMX2PY2({1,\"a\",2},{2,3,4})", num(1 + 4 + 4 + 16)},
      {L"SUMX2PY2({\"a\"},{\"b\"})", err(errorvalue::value)},
      {L"SUMX2PY2(\"a\",2)", err(errorvalue::value)},
      {L"SERIESSUM(0.5,0,1,{1,1,1,1})", num(1.875)},
      {L"SERIESSUM(2,1,2,3.5)", num(7)},
  };
  for (const SumCase& c : cases) EXPECT_TRUE(sumEvaluatesTo(c));
  // 2 x (1 + 2 x 4 + 3 x 16); whole numbers stay integers.
  FormulaEvaluation series(L"SERIESSUM(2,1,2,{1,2,3})");
  EXPECT_TRUE(test::holds(&series.value(), kind::integer, 114));
}

// The skip flags go straight to fnSUM through sum(), so the mask is marked by hand, and its marks
// have no effect until a flag asks for them.
class SumSkipFlagsTest : public ::testing::Test {
 protected:
  // A 3 x 1 range A1:A3 of 1, 10 and #N/A whose second row is hidden and
  // whose third cell holds a nested SUBTOTAL.
  SumSkipFlagsTest() {
    range.makeArray(3, 1);
    range.array->at(0, 0).setNumber(1);
    range.array->at(1, 0).setNumber(10);
    range.array->at(2, 0).setError(errorvalue::na);
    range.location = std::make_unique<CellLocation>();
    test::setRange(*range.location, {1, 1, 1, 3, 1});
    // The mask is built from the address of its location, so the location exists and has its range
    // first. The marks count rows and columns from 0.
    range.location->mask = std::make_unique<CellMask>(range.location.get());
    range.location->mask->allocate();
    range.location->mask->rowFlags[1] = 1;
    range.location->mask->cellFlag(2, 0) = 1;
  }
  Value* sum(AggregateSkipFlags skip) { return fnSUM(nullptr, 1, &range, &values.context, skip); }

  test::RuntimeValues values;
  Value& range = values.make();
};

TEST_F(SumSkipFlagsTest, FlagsLeaveOutHiddenRowsNestedCellsAndErrors) {
  // The #N/A sits in the nested third cell, so hiding row 2 alone does not remove it. It goes with
  // SkipErrors (1 + 10) or, as in the last check, with SkipNestedAggregates, which drops the cell
  // and its error together.
  EXPECT_TRUE(test::holdsError(sum(0), errorvalue::na));
  EXPECT_TRUE(test::holdsError(sum(SkipHiddenRows), errorvalue::na));
  EXPECT_TRUE(test::holds(sum(SkipErrors), kind::number, 11));
  EXPECT_TRUE(test::holds(sum(SkipHiddenRows | SkipErrors), kind::number, 1));
  EXPECT_TRUE(test::holds(sum(SkipHiddenRows | SkipNestedAggregates), kind::number, 1));
}

// Typed, TRUE and "3" would add 1 and 3; with a location they count as cells, so SUM gives 2 and
// SUMSQ 2 x 2.
TEST_F(SumSkipFlagsTest, BooleansAndTextsFromCellsAreIgnored) {
  Value& cellTrue = values.boolean(true);
  cellTrue.location = std::make_unique<CellLocation>();
  test::setRange(*cellTrue.location, {1, 1, 2, 1, 2});
  Value& cellText = values.text(L"3");
  cellText.location = std::make_unique<CellLocation>();
  test::setRange(*cellText.location, {1, 2, 2, 2, 2});
  std::vector<Value> args =
      test::copiedArguments(values.context, {&cellTrue, &cellText, &values.number(2)});
  // The copies keep no location: give them back theirs.
  for (std::size_t i = 0; i < 2; ++i) {
    args[i].location = std::make_unique<CellLocation>();
    args[i].location->assign(i == 0 ? *cellTrue.location : *cellText.location);
  }
  EXPECT_TRUE(test::holdsNumber(fnSUM(nullptr, 3, args.data(), &values.context, 0), 2));
  EXPECT_TRUE(test::holdsNumber(fnSUMSQ(nullptr, 3, args.data(), &values.context), 4));
  // A product of no numbers is 1, of a text cell too (not the spreadsheets'
  // 0: see docs/formulas.md).
  EXPECT_TRUE(test::holdsNumber(fnPRODUCT(nullptr, 1, &args[1], &values.context, 0), 1));
}

TEST(SumFunctionsKinds, PayloadKindsReachTheOperators) {
  test::RuntimeValues v;
  std::vector<Value> args =
      test::copiedArguments(v.context, {&v.ofKind(kind::affineForm), &v.number(1)});
  // An affineForm argument decides the kind of the sum and raises no error; SUMPRODUCT refuses a
  // dimArray with #VALUE! instead.
  EXPECT_EQ(fnSUM(nullptr, 2, args.data(), &v.context, 0)->kind, kind::affineForm);
  EXPECT_EQ(v.firstError(), kNoError);
  std::vector<Value> dims =
      test::copiedArguments(v.context, {&v.ofKind(kind::dimArray), &v.number(1)});
  EXPECT_TRUE(
      test::holdsError(fnSUMPRODUCT(nullptr, 2, dims.data(), &v.context), errorvalue::value));
}
