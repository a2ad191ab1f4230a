/*
 * Checks ranks, medians, modes, percentiles, trimmed means and frequency counts, first as ordinary
 * calculations and then in two analysis modes. The calculation tests evaluate formula strings
 * through two helpers, one for scalars and one for array results. The analysis tests share a
 * fixture that wraps the functions in two uniform signatures, so that one loop can run each group.
 * There the context's evaluation mode must be set before the calls, and the result describes what
 * the arguments depend on instead of being a statistic.
 */
#include "kelvomod/functions/statistics/OrderStatisticFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "support/AnalysisValues.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using test::err;
using test::num;

namespace {

// Narrows character by character for failure messages, which is enough for the plain ASCII
// formulas used here.
std::string narrowOrderFormula(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

// One formula with the number or error it must give.
struct OrderCase {
  const wchar_t* formula;
  test::Outcome expected;
};

// Expected values are R's quantile types 7 (inclusive) and 6 (exclusive,
// within ranks 1 to n; #NUM! outside them, as Gnumeric gives), rank(), and
// hand counts. The data arguments are taken whole: the results are scalars.
void expectOrderStatistics(std::initializer_list<OrderCase> cases) {
  for (const OrderCase& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::matches(&f.value(), c.expected, 1e-14))
        << narrowOrderFormula(c.formula);
  }
}

// Checks the shape before any element, because the loop indexes by the expected size. A failed
// ASSERT leaves this helper but not the test that called it. The element kind is compared too, so
// integer counts and floating values are told apart.
void expectColumn(const wchar_t* formula, bool asRow, ValueKind elementKind,
                  const std::vector<double>& expected) {
  FormulaEvaluation f(formula);
  const Value& v = f.value();
  ASSERT_EQ(v.kind, kind::array) << narrowOrderFormula(formula);
  const auto n = static_cast<std::int32_t>(expected.size());
  ASSERT_EQ(v.array->rows, asRow ? 1 : n);
  ASSERT_EQ(v.array->columns, asRow ? n : 1);
  for (std::int32_t i = 0; i < n; ++i)
    EXPECT_TRUE(test::holds(&v.array->at(asRow ? 0 : i, asRow ? i : 0), elementKind, expected[i]))
        << narrowOrderFormula(formula) << " element " << i;
}

}  // namespace

// LARGE rounds a fractional rank up and SMALL rounds it down: 1.5 asks for the second largest, 3,
// but for the smallest, 1. LARGE refuses 0.5 even though rounding up would give rank 1, so the
// lower limit applies to the rank as given. At 3.5 of three values LARGE would need a fourth and
// fails, while SMALL takes the third.
TEST(OrderStatisticFunctions, LargeAndSmallRoundTheirRank) {
  expectOrderStatistics({
      {L"SUM(LARGE({1,2,3,4},1.5))", num(3)},
      {L"SUM(SMALL({1,2,3,4},1.5))", num(1)},
      {L"SUM(LARGE({1,2,3,4},0.5))", err(errorvalue::num)},
      {L"SUM(SMALL({1,2,3,4},0.5))", err(errorvalue::num)},
      {L"SUM(LARGE({1,2,3},3.5))", err(errorvalue::num)},
      {L"SUM(SMALL({1,2,3},3.5))", num(3)},
      {L"LARGE({5,1,4,2},2)", num(4)},
      {L"SMALL({5,1,4,2},2)", num(2)},
      {L"LARGE({1,2},#N/A)", err(errorvalue::na)},
      {L"LARGE({1,#DIV/0!},1)", err(errorvalue::div0)},
      {L"LARGE({1,2},TRUE)", num(2)},
  });
}

TEST(OrderStatisticFunctions, MedianAndModes) {
  expectOrderStatistics({
      {L"MEDIAN(1,2,3,4)", num(2.5)},
      {L"MEDIAN(7,1,3)", num(3)},
      {L"MEDIAN(\"x\")", err(errorvalue::value)},
      {L"MEDIAN()", err(errorvalue::num)},
      {L"MODE(1,2,2,3,3)", num(2)},
      // No value occurs twice: no mode. Ties go to the value seen first.
      {L"MODE(1,2,3)", err(errorvalue::na)},
      {L"MODE(1,2,10)", err(errorvalue::na)},
      {L"MODE({1;2;3;4})", err(errorvalue::na)},
      {L"MODE(3,3,1,1,2)", num(3)},
      {L"MODE.SNGL({5,1,1,5})", num(5)},
      {L"MODE()", err(errorvalue::na)},
      {L"MODE.MULT(1,2)", err(errorvalue::na)},
      {L"MODE.MULT(4,4,1)", num(4)},
  });
  // Both 3 and 1 occur twice, and they come out in order of first appearance, not sorted.
  expectColumn(L"MODE.MULT(3,1,3,1,2)", false, kind::number, {3, 1});
  // The last number counts as much as the others.
  expectColumn(L"MODE.MULT(2,2,1,1)", false, kind::number, {2, 1});
}

TEST(OrderStatisticFunctions, PercentilesAndQuartiles) {
  expectOrderStatistics({
      {L"PERCENTILE({1,2,3,4},0.5)", num(2.5)},
      {L"PERCENTILE({1,2,3,4},0.3)", num(1.9)},
      {L"PERCENTILE({1,2,3,4},1.1)", err(errorvalue::num)},
      {L"PERCENTILE({1,2,3,4},\"0.5\")", err(errorvalue::value)},
      {L"PERCENTILE({\"a\",\"b\"},0.5)", err(errorvalue::num)},
      {L"PERCENTILE.EXC({1,2,3,4},0.1)", err(errorvalue::num)},
      {L"PERCENTILE.EXC({1,2,3,4},0.2)", num(1)},
      {L"PERCENTILE.EXC({1,2,3,4},0.9)", err(errorvalue::num)},
      {L"PERCENTILE.EXC({1,2,3,4},0.4)", num(2)},
      {L"PERCENTILE.EXC({1,2,2,3},0.5)", num(2)},
      {L"QUARTILE({1,2,3,4},1)", num(1.75)},
      {L"QUARTILE({1,2,3,4},1.9)", num(1.75)},
      {L"QUARTILE({1,2,3,4},4)", num(4)},
      {L"QUARTILE({1,2,3,4},5)", err(errorvalue::num)},
      {L"QUARTILE({\"a\"},1)", err(errorvalue::value)},
      {L"QUARTILE({\"a\",\"b\"},1)", err(errorvalue::num)},
      {L"QUARTILE.EXC({1,2,3,4},0)", err(errorvalue::num)},
      {L"QUARTILE.EXC({1,2,3,4},4)", err(errorvalue::num)},
      {L"QUARTILE.EXC({1,2,3},1)", num(1)},
      {L"QUARTILE.EXC({1,2,3,4,5,6,7},1)", num(2)},
  });
  // PERCENTILE refuses 8192 values and accepts 8191, so both sides of that limit are tested.
  test::RuntimeValues v;
  Value& data = v.make();
  ASSERT_TRUE(data.makeArray(8192, 1));
  for (std::int32_t i = 0; i < 8192; ++i) data.array->at(i, 0).setNumber(i);
  EXPECT_TRUE(test::holdsError(fnPERCENTILE(nullptr, &data, &v.number(0.5), &v.context, 0, 0),
                               errorvalue::num));
  // Lowering the row count drops the last value and leaves 0 to 8190, whose median is 4095.
  data.array->rows = 8191;
  EXPECT_TRUE(test::holdsNumber(fnPERCENTILE(nullptr, &data, &v.number(0.5), &v.context, 0, 0),
                                4095));
}

// A value between two data points is interpolated: 3 in {1,2,4} lies 1.5 steps up out of 2, giving
// 0.75. Results are cut, not rounded, to three digits by default, so 2/3 becomes 0.666. The
// exclusive form divides the rank by n + 1, so 1 of four values gives 1/5. RANK gives tied values
// the better rank, and RANK.AVG the mean of ranks 2 and 3.
TEST(OrderStatisticFunctions, PercentRanksAndRanks) {
  expectOrderStatistics({
      {L"PERCENTRANK({1,2,3,4},2.5)", num(0.5)},
      {L"PERCENTRANK({1,2,3,4},5)", err(errorvalue::na)},
      {L"PERCENTRANK({7},3)", num(1)},
      {L"PERCENTRANK({1,2,3},1.5,2)", num(0.25)},
      {L"PERCENTRANK({1,2,3},2,0)", err(errorvalue::num)},
      {L"PERCENTRANK({1,2,4},3)", num(0.75)},
      {L"PERCENTRANK({1,2,3,3},3)", num(0.666)},
      {L"PERCENTRANK.EXC({1,2,3,4},1)", num(0.2)},
      {L"PERCENTRANK.EXC({1,2,3,4},0.5)", err(errorvalue::na)},
      {L"RANK(3,{1,3,3,5})", num(2)},
      {L"RANK(3,{1,3,3,5},1)", num(2)},
      {L"RANK.AVG(3,{1,3,3,5})", num(2.5)},
      {L"RANK(4,{1,3,5})", err(errorvalue::na)},
      {L"RANK(\"3\",{1,3,5})", err(errorvalue::value)},
      {L"RANK(1,{1,3,5},#N/A)", err(errorvalue::na)},
  });
}

// The number of trimmed values is cut to an even count so that both ends lose equally. A share of
// 0.4 of five values drops 1 and 100 and leaves a mean of 3; a share of 0.3 is 1.5 values, which
// drops none and gives 110 / 5 = 22.
TEST(OrderStatisticFunctions, TrimmedMeanAndFrequency) {
  expectOrderStatistics({
      {L"TRIMMEAN({1,2,3,4,100},0.4)", num(3)},
      {L"TRIMMEAN({1,2,3,4,100},0.3)", num(22)},
      {L"TRIMMEAN({1,2,3,4,100},1)", err(errorvalue::num)},
      {L"TRIMMEAN({1,2},\"0.1\")", err(errorvalue::value)},
      {L"TRIMMEAN({\"a\",\"b\"},0.1)", err(errorvalue::num)},
  });
  // Counts follow the order in which the bins are given, not their sorted order: two values in
  // (1,3], one up to 1, then two above the largest bin.
  expectColumn(L"FREQUENCY({1,2,3,4,5},{3,1})", false, kind::integer, {2, 1, 2});
  // A repeated bin counts nothing the second time, as its values already went to the first.
  expectColumn(L"FREQUENCY({1,2,3,4,5},{3,3})", false, kind::integer, {3, 0, 2});
  // With no numeric bin left, the single overflow count takes all five values.
  expectColumn(L"FREQUENCY({1,2,3,4,5},{\"a\",\"b\"})", false, kind::integer, {5});
}

namespace {

// The order statistics in the structure analysis: the dependence of their
// arguments is their result.
class OrderStatisticAnalysisTest : public ::testing::Test {
 protected:
  using Pair = std::function<Value*(Value*, Value*, Context*)>;
  using List = std::function<Value*(std::int32_t, Value*, Context*)>;

  // The name only labels failure messages; the call goes through the wrapped function.
  struct NamedPair {
    const wchar_t* name;
    Pair f;
  };
  struct NamedList {
    const wchar_t* name;
    List f;
  };

  // Each lambda fixes the trailing arguments of its function, so that functions with different
  // parameter lists can be called with just data, parameter and context. LARGE must stay first,
  // because the degree map test expects its name in the diagnostics.
  static std::vector<NamedPair> pairFunctions() {
    return {
        {L"LARGE", [](Value* a, Value* k, Context* c) { return fnLARGE(nullptr, a, k, c, 0); }},
        {L"SMALL", [](Value* a, Value* k, Context* c) { return fnSMALL(nullptr, a, k, c, 0); }},
        {L"PERCENTILE",
         [](Value* a, Value* k, Context* c) { return fnPERCENTILE(nullptr, a, k, c, 0, 0); }},
        {L"QUARTILE",
         [](Value* a, Value* k, Context* c) { return fnQUARTILE(nullptr, a, k, c, 1, 0); }},
        {L"TRIMMEAN", [](Value* a, Value* k, Context* c) { return fnTRIMMEAN(nullptr, a, k, c); }},
        {L"FREQUENCY",
         [](Value* a, Value* k, Context* c) { return fnFREQUENCY(nullptr, a, k, c); }},
    };
  }

  // These functions take an argument count and an array, so the tests can pass them two or three
  // arguments.
  static std::vector<NamedList> listFunctions() {
    return {
        {L"MEDIAN",
         [](std::int32_t n, Value* a, Context* c) { return fnMEDIAN(nullptr, n, a, c, 0); }},
        {L"MODE",
         [](std::int32_t n, Value* a, Context* c) { return fnMODE(nullptr, n, a, c, 1, 0); }},
        {L"PERCENTRANK",
         [](std::int32_t n, Value* a, Context* c) { return fnPERCENTRANK(nullptr, n, a, c, 0); }},
        {L"RANK", [](std::int32_t n, Value* a, Context* c) { return fnRANK(nullptr, n, a, c, 1); }},
    };
  }

  test::RuntimeValues values;
  // The ids are 1 for a and 2 for b, as the expected id lists below show.
  const Dimension a{1, 0, 2}, b{2, 0, 3};
};

}  // namespace

TEST_F(OrderStatisticAnalysisTest, DimensionListsOfDataAndParameterAreTheResult) {
  values.context.evalMode = kind::dimensionList;
  Value& data = values.integerGrid(3, 1);
  // The list sits in one element of the array, so the functions have to look inside the data to
  // find it.
  ASSERT_TRUE(test::makeDimensionList(data.array->at(2, 0), {&b}));
  Value& k = values.make();
  ASSERT_TRUE(test::makeDimensionList(k, {&a, &b}));
  for (const NamedPair& p : pairFunctions()) {
    // The result joins both lists in the order met, each id once: 2 from the data, then 1 from the
    // parameter, whose own 2 is not repeated.
    EXPECT_EQ(test::dimensionIdsOf(p.f(&data, &k, &values.context)),
              (std::vector<std::int32_t>{2, 1}))
        << narrowOrderFormula(p.name);
  }
  Value args[3] = {Value(&values.context), Value(&values.context), Value(&values.context)};
  args[0].assign(data);
  // A plain number between the two lists adds no dimension to the result.
  args[1].setNumber(2);
  ASSERT_TRUE(test::makeDimensionList(args[2], {&a}));
  for (const NamedList& l : listFunctions()) {
    EXPECT_EQ(test::dimensionIdsOf(l.f(3, args, &values.context)),
              (std::vector<std::int32_t>{2, 1}))
        << narrowOrderFormula(l.name);
  }
  // Without dimension lists the numbers are ordered as usual.
  Value& two = values.number(2);
  // The mode is still dimensionList here, so it is the arguments, not the mode alone, that decide
  // between analysis and calculation.
  EXPECT_TRUE(
      test::holdsNumber(fnLARGE(nullptr, &values.integerGrid(3, 1), &two, &values.context, 0), 21));
}

// The pair functions compare their two operands (class 4); the list
// functions mark every argument non-smooth (class 5).
TEST_F(OrderStatisticAnalysisTest, DegreeMapsAreMarkedNonSmoothUnderTheFunctionsName) {
  values.context.evalMode = kind::degreeMap;
  // The formula table is put in place before the first call, along with the mode.
  values.context.formulaTable = std::make_unique<FormulaTable>(&values.context);
  Value& data = values.make();
  Value& k = values.make();
  // The two maps mark different variables and leave the third at 0, so the result shows that both
  // operands are merged and that an unused variable stays 0.
  ASSERT_TRUE(test::makeDegreeMap(data, {1, 0, 0}));
  ASSERT_TRUE(test::makeDegreeMap(k, {0, 2, 0}));
  for (const NamedPair& p : pairFunctions()) {
    EXPECT_EQ(test::degreeClassesOf(p.f(&data, &k, &values.context)),
              (std::vector<std::int32_t>{4, 4, 0}))
        << narrowOrderFormula(p.name);
  }
  EXPECT_EQ(values.context.diagnostics->entries[1].name, L"LARGE");  // the first kept
  Value args[2] = {Value(&values.context), Value(&values.context)};
  args[0].assign(data);
  // The second argument is a plain number, so only the first variable, which comes from the data,
  // is marked.
  args[1].setNumber(1);
  for (const NamedList& l : listFunctions()) {
    EXPECT_EQ(test::degreeClassesOf(l.f(2, args, &values.context)),
              (std::vector<std::int32_t>{5, 0, 0}))
        << narrowOrderFormula(l.name);
  }
}
