#include "kelvomod/functions/statistics/ConditionalAveragesAndCounts.h"

#include "kelvomod/functions/aggregate/ConditionalSums.h"
#include "kelvomod/functions/statistics/ConditionalExtremes.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/CallCounter.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/LiftedCall.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/AnalysisValues.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using test::err;
using test::num;

namespace {

std::string narrowConditional(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

}  // namespace

TEST(ConditionalAveragesAndCounts, AveragesOverTheMatchingCells) {
  const struct {
    const wchar_t* formula;
    test::Outcome expected;
  } cases[] = {
      {L"AVERAGEIF({1,2,3},\">1\")", num(2.5)},
      {L"AVERAGEIF({1,2,3},\">5\")", err(errorvalue::div0)},
      // The average range narrows the shape; a scalar one to the top-left cell.
      {L"AVERAGEIF({1,2,3,4},\">0\",{10,20})", num(15)},
      {L"AVERAGEIF({1,2,3},\">0\",10)", num(10)},
      {L"AVERAGEIF({-1,2,3},\">0\",10)", err(errorvalue::div0)},
      {L"AVERAGEIF({1,2},\">0\",{\"a\",TRUE})", err(errorvalue::div0)},
      {L"AVERAGEIF({1,2},\">0\",{#N/A,1})", err(errorvalue::na)},
      {L"AVERAGEIFS({10,20,30},{1,2,3},\">1\")", num(25)},
      {L"AVERAGEIFS({10,20,30},{1,2,3},\">1\",{5,6,7},\"<7\")", num(20)},
      {L"AVERAGEIFS({10,20,30},{1,2,3},\">1\",5,\">0\")", err(errorvalue::div0)},
      {L"AVERAGEIFS({10,20,30},{1,2,3},{1,2})", err(errorvalue::ref)},
      {L"AVERAGEIFS({10,20,30},{1,2,3})", err(errorvalue::value)},
  };
  for (const auto& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::matches(&f.value(), c.expected, 0)) << narrowConditional(c.formula);
  }
}

TEST(ConditionalAveragesAndCounts, CountsOfTheMatchingCells) {
  const struct {
    const wchar_t* formula;
    double count;
  } cases[] = {
      {L"COUNTIF({1,\"a\",TRUE,#N/A},\"<>2\")", 3},
      {L"COUNTIF({\"ab\",\"AB\",\"b\"},\"a*\")", 2},
      {L"COUNTIFS({1,2,3},\">0\",{1,2},\">0\")", 2},
      {L"COUNTIFS({1,2,3},\">1\",{4,5,6},\"<6\")", 1},
  };
  for (const auto& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::holds(&f.value(), kind::integer, c.count)) << narrowConditional(c.formula);
  }
  for (const wchar_t* failing : {L"COUNTIFS({1,2,3},\">0\",{1,2})", L"COUNTIFS()"}) {
    FormulaEvaluation f(failing);
    EXPECT_TRUE(test::holdsError(&f.value(), errorvalue::value)) << narrowConditional(failing);
  }
  // COUNTIF is lifted over an array criterion: one count per criterion.
  FormulaEvaluation lifted(L"COUNTIF({1,2,2},{1,2})");
  ASSERT_EQ(lifted.value().kind, kind::array);
  ASSERT_EQ(lifted.value().array->columns, 2);
  EXPECT_TRUE(test::holds(&lifted.value().array->at(0, 1), kind::integer, 2));
  FormulaEvaluation arrayCriterion(L"COUNTIFS({1,2},{1})");
  EXPECT_TRUE(test::holdsError(&arrayCriterion.value(), errorvalue::ref));
}

namespace {

// One call of a conditional average or count in a formula of its own, in
// an analysis mode.
class ConditionalAnalysisTest : public ::testing::Test {
 protected:
  using Conditional = Value* (*)(Value*, std::int32_t, Value*, Context*);

  ConditionalAnalysisTest() {
    formula.definition = std::make_unique<CodeBlock>();
    values.context.setCurrentSymbol(&formula);
  }
  ~ConditionalAnalysisTest() override { values.context.setCurrentSymbol(nullptr); }

  // The call as the formula's first, its entry fresh.
  Value* run(Conditional f, const std::vector<const Value*>& given) {
    formula.definition->extras().callCounter.reset();
    args = std::vector<Value>(given.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
      args[i].setContext(&values.context);
      args[i].assign(*given[i]);
    }
    return f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &values.context);
  }
  // The do-not-reuse bit of the formula's only call.
  bool scansAfresh() const {
    const CallCounter* record = formula.definition->callCounter();
    return record && record->callFlags.size() == 1 && record->callFlags[0];
  }

  test::RuntimeValues values;
  Symbol formula{L"f"};
  std::vector<Value> args;
  const Dimension a{1, 0, 2}, b{2, 0, 3};
};

}  // namespace

TEST_F(ConditionalAnalysisTest, DimensionListsOfTheArgumentsAreTheResultAndAreNeverReused) {
  values.context.evalMode = kind::dimensionList;
  Value& range = values.integerGrid(2, 1);
  ASSERT_TRUE(test::makeDimensionList(range.array->at(1, 0), {&b}));
  Value& criterion = values.make();
  ASSERT_TRUE(test::makeDimensionList(criterion, {&a}));
  const struct {
    const char* name;
    Conditional f;
    std::vector<const Value*> given;
  } cases[] = {
      {"AVERAGEIF", fnAVERAGEIF, {&range, &criterion}},
      {"AVERAGEIF 3", fnAVERAGEIF, {&values.number(1), &values.number(1), &range}},
      {"AVERAGEIFS", fnAVERAGEIFS, {&values.integerGrid(2, 1), &range, &criterion}},
      {"COUNTIF", fnCOUNTIF, {&range, &criterion}},
      {"COUNTIFS", fnCOUNTIFS, {&range, &criterion, &range, &values.number(1)}},
  };
  for (const auto& c : cases) {
    const Value* r = run(c.f, c.given);
    // Only the average range carries a list in the three-argument case.
    const bool averageRangeOnly = c.given.size() == 3 && c.f == fnAVERAGEIF;
    const std::vector<std::int32_t> expected =
        averageRangeOnly ? std::vector<std::int32_t>{2} : std::vector<std::int32_t>{2, 1};
    EXPECT_EQ(test::dimensionIdsOf(r), expected) << c.name;
    EXPECT_TRUE(scansAfresh()) << c.name;
  }
}

// In the structure analysis of a simulation (the registration pass of mode
// 20) every conditional aggregate selects its criteria ranges by their
// criteria and marks them non-smooth under its own name. The one-range
// forms complete the selection with the summed or averaged values as they
// are; the forms of criteria pairs (AVERAGEIFS, SUMIFS, MAXIFS, MINIFS)
// take their criteria only.
TEST_F(ConditionalAnalysisTest, DegreeMapsAreSelectedUnderTheFunctionsName) {
  values.context.evalMode = kind::degreeMap;
  values.context.registrationPass = true;
  values.context.formulaTable = std::make_unique<FormulaTable>(&values.context);
  Value& range = values.make();
  ASSERT_TRUE(range.makeArray(2, 1));
  range.array->at(0, 0).setNumber(1);
  ASSERT_TRUE(test::makeDegreeMap(range.array->at(1, 0), {1, 0, 0}));
  Value& averaged = values.make();
  ASSERT_TRUE(averaged.makeArray(2, 1));
  ASSERT_TRUE(test::makeDegreeMap(averaged.array->at(0, 0), {0, 0, 1}));
  Value& one = values.number(1);
  const std::vector<std::int32_t> withValues{5, 0, 1};
  const std::vector<std::int32_t> criteriaOnly{5, 0, 0};
  const struct {
    const wchar_t* name;
    Conditional f;
    std::vector<const Value*> given;
    const std::vector<std::int32_t>& classes;
  } cases[] = {
      {L"AVERAGEIF", fnAVERAGEIF, {&range, &one, &averaged}, withValues},
      {L"AVERAGEIFS", fnAVERAGEIFS, {&averaged, &range, &one}, criteriaOnly},
      {L"COUNTIF", fnCOUNTIF, {&range, &one}, criteriaOnly},
      {L"SUMIF", fnSUMIF, {&range, &one, &averaged}, withValues},
      {L"SUMIF", fnSUMIF, {&range, &one}, criteriaOnly},
      {L"SUMIFS", fnSUMIFS, {&averaged, &range, &one}, criteriaOnly},
      {L"MAXIFS", fnMAXIFS, {&averaged, &range, &one}, criteriaOnly},
      {L"MINIFS", fnMINIFS, {&averaged, &range, &one}, criteriaOnly},
  };
  for (const auto& c : cases) {
    values.context.diagnostics->clear();
    const Value* r = run(c.f, c.given);
    EXPECT_EQ(test::degreeClassesOf(r), c.classes) << narrowConditional(c.name);
    EXPECT_EQ(values.context.diagnostics->entries[1].name, c.name) << narrowConditional(c.name);
    EXPECT_TRUE(scansAfresh()) << narrowConditional(c.name);
  }
  EXPECT_EQ(values.firstError(), kNoError);
}

namespace {

// COUNTIF called alone and as the element calls of one lifted call over
// its criteria, which count from the range's tally.
class LiftedCountTest : public ::testing::Test {
 protected:
  LiftedCountTest() {
    formula.definition = std::make_unique<CodeBlock>();
    values.context.setCurrentSymbol(&formula);
  }
  ~LiftedCountTest() override { values.context.setCurrentSymbol(nullptr); }

  // The range of rows cells, element r the cell of row r.
  Value& column(const std::vector<const Value*>& cells) {
    Value& range = values.make();
    if (range.makeArray(static_cast<std::int32_t>(cells.size()), 1))
      for (std::size_t r = 0; r < cells.size(); ++r)
        range.array->at(static_cast<std::int32_t>(r), 0).assign(*cells[r]);
    return range;
  }
  double count(Value* args) {
    const Value* n = fnCOUNTIF(nullptr, 2, args, &values.context);
    EXPECT_EQ(n->kind, kind::integer);
    return n->number;
  }
  // The count of each criterion by a call of its own.
  std::vector<double> alone(const Value& range, const std::vector<const Value*>& criteria) {
    std::vector<double> counts;
    for (const Value* criterion : criteria) {
      formula.definition->extras().callCounter.reset();
      Value args[2] = {Value(&values.context), Value(&values.context)};
      args[0].assign(range);
      args[1].assign(*criterion);
      counts.push_back(count(args));
    }
    return counts;
  }
  // The counts of the element calls of one lifted call, in order.
  std::vector<double> lifted(const Value& range, const std::vector<const Value*>& criteria) {
    formula.definition->extras().callCounter.reset();
    Value args[2] = {Value(&values.context), Value(&values.context)};
    args[0].assign(range);
    const std::vector<std::int32_t> liftedPositions{1};
    const LiftedCall elementCalls(args, liftedPositions);
    std::vector<double> counts;
    for (const Value* criterion : criteria) {
      args[1].assign(*criterion);
      counts.push_back(count(args));
    }
    return counts;
  }

  test::RuntimeValues values;
  Symbol formula{L"f"};
};

}  // namespace

// Numbers, texts differing in case, a number as a text, booleans, a blank,
// wildcard and operator criteria among plain ones, criteria repeated: each
// element call counts as the call alone. (The workbook tests compare the
// same criteria over cells with Gnumeric's counts.)
TEST_F(LiftedCountTest, EachCriterionCountsAsAlone) {
  Value& blank = values.make();
  const Value& range = column({&values.number(5), &values.text(L"5"), &values.text(L"apple"),
                               &values.text(L"APPLE"), &values.text(L"Apple pie"),
                               &values.boolean(true), &values.boolean(false), &values.number(1),
                               &blank, &values.number(0), &values.text(L"a*b"),
                               &values.number(2.5), &values.text(L"id7"), &values.text(L"x")});
  std::vector<const Value*> criteria = {&values.number(5), &values.boolean(true),
                                        &values.boolean(false), &values.number(1),
                                        &values.number(0), &blank, &values.number(2.5)};
  for (const wchar_t* text :
       {L"5", L"=5", L"apple", L"Apple", L"APPLE", L"app*", L"*pie", L"?pple", L"<>apple", L">2",
        L"<=5", L"=", L"<>", L"", L"id7", L"ID7", L"a~*b", L"a*b", L"2.5", L"TRUE", L"=apple pie",
        L"<>5", L"*", L"apple", L"app*"})
    criteria.push_back(&values.text(text));
  const std::vector<double> expected = alone(range, criteria);
  EXPECT_EQ(lifted(range, criteria), expected);
  // Spot checks that the counts are the criteria's: "APPLE" meets apple and
  // APPLE, "app*" Apple pie too.
  EXPECT_EQ(expected[11], 2);
  EXPECT_EQ(expected[12], 3);
}

// Error cells meet a number criterion of their code and no text criterion;
// a scalar range is its own one cell; the same criterion again in a lifted
// call gives the same count; a lifted call whose range is lifted too keeps
// no tally of it.
TEST_F(LiftedCountTest, ErrorCellsScalarRangesAndRepeatedCriteria) {
  Value& na = values.error(errorvalue::na);
  Value& code = values.number(na.number);
  const Value& range = column({&na, &values.text(L"#N/A"), &code, &values.text(L"b"),
                               &values.text(L"B"), &values.number(-0.0)});
  const std::vector<const Value*> criteria = {
      &na, &code, &values.text(L"#N/A"), &values.text(L"b"), &values.number(0),
      &values.text(L"<>b"), &values.text(L"b"), &values.text(L"<>b"), &values.text(L"0")};
  EXPECT_EQ(lifted(range, criteria), alone(range, criteria));
  const Value& scalar = values.text(L"B");
  EXPECT_EQ(lifted(scalar, criteria), alone(scalar, criteria));

  formula.definition->extras().callCounter.reset();
  Value args[2] = {Value(&values.context), Value(&values.context)};
  const std::vector<std::int32_t> both{0, 1};
  const LiftedCall elementCalls(args, both);
  std::vector<double> counts;
  for (const Value* cells : {&range, &scalar}) {
    args[0].assign(*cells);
    args[1].assign(values.text(L"b"));
    counts.push_back(count(args));
  }
  EXPECT_EQ(counts, (std::vector<double>{2, 1}));
}

// Through the evaluator: COUNTIF over an array of criteria, each element
// the count of its criterion alone.
TEST(ConditionalAveragesAndCounts, ArrayCriteriaCountAsEachCriterionAlone) {
  const wchar_t* range = L"{5,\"5\",\"apple\",\"APPLE\",TRUE,1,0,\"a*b\",\"id7\"}";
  const std::vector<std::wstring> criteria = {L"5",       L"\"5\"",   L"\"APPLE\"", L"\"ap*\"",
                                              L"\"<>1\"", L"TRUE",    L"1",         L"\"a~*b\"",
                                              L"\">=1\"", L"\"ID7\"", L"\"=5\"",    L"\"apple\""};
  std::wstring all;
  for (const std::wstring& c : criteria) all += (all.empty() ? L"" : L",") + c;
  FormulaEvaluation lifted(L"COUNTIF(" + std::wstring(range) + L",{" + all + L"})");
  ASSERT_EQ(lifted.value().kind, kind::array);
  ASSERT_EQ(lifted.value().array->columns, static_cast<std::int32_t>(criteria.size()));
  for (std::size_t k = 0; k < criteria.size(); ++k) {
    FormulaEvaluation alone(L"COUNTIF(" + std::wstring(range) + L"," + criteria[k] + L")");
    ASSERT_EQ(alone.value().kind, kind::integer);
    EXPECT_TRUE(test::holds(&lifted.value().array->at(0, static_cast<std::int32_t>(k)),
                            kind::integer, alone.value().number))
        << narrowConditional(criteria[k].c_str());
  }
}
