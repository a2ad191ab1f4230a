// Worksheet functions over dimensioned arrays (kind 6) and trial vectors
// (kind 5) where their kernels answer element by element: the lookups with
// a dimensioned lookup value, CHOOSE with a dimensioned index, SUMPRODUCT
// over dimensioned arrays, IFERROR and IFNA; and the refusals that record
// error 42 (never error 64, "not yet supported").
#include "kelvomod/functions/aggregate/SumFunctions.h"
#include "kelvomod/functions/logical/LogicalFunctions.h"
#include "kelvomod/functions/lookup/ArraySelectionFunctions.h"
#include "kelvomod/functions/lookup/LookupFunctions.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

using namespace kelvo;
using test::err;
using test::num;

namespace {

using ListFunction = Value* (*)(Value*, std::int32_t, Value*, Context*);

// NaN marks an element that holds no value. It is expected where a lookup finds nothing, and as
// input it is what IFERROR and IFNA replace. It never equals itself, so element lists need
// sameElements to compare them.
constexpr double kNotFound = NAN;

// Gives fnIFNA the signature of the other table entries. The count is ignored, so a row that uses
// it must supply two values.
Value* ifnaOfList(Value* result, std::int32_t /*count*/, Value* args, Context* /*ctx*/) {
  return fnIFNA(result, &args[0], &args[1]);
}

// Builds the arguments, runs a function over copies of them and keeps both alive for the checks.
// The copies live in a member, so a returned pointer into them stays valid until the next call
// replaces the list.
class PayloadKindResultsTest : public ::testing::Test {
 protected:
  // A rows x columns array of numbers, row by row.
  Value& grid(std::int32_t rows, std::int32_t columns, std::initializer_list<double> cells) {
    Value& v = values.make();
    v.makeArray(rows, columns);
    std::int32_t k = 0;
    for (double x : cells) {
      // The running index gives the row by division and the column by remainder: in a 3 x 2 grid
      // the fourth cell, k = 3, goes to (1, 1). More cells than rows times columns would index
      // past the array.
      v.array->at(k / columns, k % columns).setNumber(x);
      ++k;
    }
    return v;
  }
  Value& over(Dimension& d, std::initializer_list<double> elements) {
    return test::makeDimArray(values.make(), {&d}, elements);
  }
  // The function over copies of the Values, as the dispatcher hands them.
  Value* call(ListFunction f, const std::vector<const Value*>& given) {
    args = std::vector<Value>(given.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
      args[i].setContext(&values.context);
      args[i].assign(*given[i]);
    }
    // The result pointer is null, so the function has to provide the Value it returns.
    return f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &values.context);
  }

  test::RuntimeValues values;
  std::vector<Value> args;
  Dimension three{20, 0, 3};
  // Same size as three but another id, to show that SUMPRODUCT compares sizes and not identities.
  Dimension otherThree{21, 0, 3};
  Dimension two{22, 0, 2};
};

// Equal element lists, NaN matching NaN.
::testing::AssertionResult sameElements(const std::vector<double>& actual,
                                        const std::vector<double>& expected) {
  bool same = actual.size() == expected.size();
  // The size test in the loop condition keeps the index within both lists. Numbers must match
  // exactly, without a tolerance.
  for (std::size_t i = 0; same && i < actual.size(); ++i)
    same = actual[i] == expected[i] || (std::isnan(actual[i]) && std::isnan(expected[i]));
  if (same) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "elements";
  for (double x : actual) failure << ' ' << x;
  return failure;
}

}  // namespace

// Each row passes a dimensioned array where a single value is usual and expects a dimensioned
// array of the same length back.
TEST_F(PayloadKindResultsTest, DimensionedArgumentsGiveOneResultPerElement) {
  // The three elements fall between two keys, on a key and beyond the last key of 1, 2, 3.
  // Approximate matching therefore gives positions 1, 2, 3, exact matching finds only the second,
  // and next larger gives 2, 2 and nothing.
  Value& lookup = over(three, {1.5, 2, 9});
  Value& line = grid(3, 1, {1, 2, 3});
  Value& table = grid(3, 2, {1, 10, 2, 20, 3, 30});
  Value& results = grid(3, 1, {10, 20, 30});
  Value& withErrors = over(three, {1, kNotFound, 3});
  // CHOOSE cuts its index to a whole number, so 2.9 selects the second choice, 20.
  const struct {
    const char* name;
    ListFunction f;
    std::vector<const Value*> given;
    std::vector<double> expected;
  } cases[] = {
      {"MATCH", fnMATCH, {&lookup, &line}, {1, 2, 3}},
      {"MATCH exact", fnMATCH, {&lookup, &line, &values.number(0)}, {kNotFound, 2, kNotFound}},
      {"VLOOKUP", fnVLOOKUP, {&lookup, &table, &values.number(2)}, {10, 20, 30}},
      {"VLOOKUP exact",
       fnVLOOKUP,
       {&lookup, &table, &values.number(2), &values.boolean(false)},
       {kNotFound, 20, kNotFound}},
      {"HLOOKUP",
       fnHLOOKUP,
       {&lookup, &grid(2, 3, {1, 2, 3, 10, 20, 30}), &values.number(2)},
       {10, 20, 30}},
      {"LOOKUP vector form", fnLOOKUP, {&lookup, &line, &results}, {10, 20, 30}},
      {"LOOKUP array form", fnLOOKUP, {&lookup, &table}, {10, 20, 30}},
      {"XLOOKUP", fnXLOOKUP, {&lookup, &line, &results}, {kNotFound, 20, kNotFound}},
      {"XMATCH next larger", fnXMATCH, {&lookup, &line, &values.number(1)}, {2, 2, kNotFound}},
      {"VLOOKUP2", fnVLOOKUP2, {&lookup, &line, &table, &values.number(2)}, {10, 20, 30}},
      {"CHOOSE",
       fnCHOOSE,
       {&over(three, {1, 3, 2.9}), &values.number(10), &values.number(20), &values.number(30)},
       {10, 30, 20}},
      {"IFERROR", fnIFERROR, {&withErrors, &values.number(0)}, {1, 0, 3}},
      {"IFNA", ifnaOfList, {&withErrors, &values.integer(7)}, {1, 7, 3}},
  };
  for (const auto& c : cases) {
    const Value* r = call(c.f, c.given);
    // Stops the test on a null result, which the next lines would dereference.
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->kind, kind::dimArray) << c.name << ": " << test::describe(*r);
    EXPECT_TRUE(sameElements(test::dimArrayElements(r), c.expected)) << c.name;
  }
  // Checked once after all rows: elements that find no match must not record an error in the
  // context either.
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(PayloadKindResultsTest, ScalarResultsAndRefusalsOverPayloadKinds) {
  Value& a = over(three, {1, 2, 3});
  Value& index = over(three, {1, 2, 3});
  Value& texts = grid(3, 2, {1, 0, 2, 0, 3, 0});
  // Overwrites the second column, so the lookup keys stay numbers while the values to return are
  // texts, which a dimensioned array of numbers cannot carry.
  for (std::int32_t r = 0; r < 3; ++r) texts.array->at(r, 1).setString(L"text");
  // Two trials, the second without a value, so a replacement that has only one trial cannot cover
  // it.
  Value& trials = test::makeTrialVector(values.make(), {1, kNotFound});
  // The last column separates a plain error value from a refusal that also records an error.
  // SUMPRODUCT gives 1 × 4 + 2 × 5 + 3 × 6 = 32. One CHOOSE index out of range, 4 of 3 choices,
  // fails the whole result, while a lookup miss marks only its own element.
  const struct {
    const char* name;
    ListFunction f;
    std::vector<const Value*> given;
    test::Outcome expected;
    ErrorCode recorded;
  } cases[] = {
      {"SUMPRODUCT", fnSUMPRODUCT, {&a, &over(three, {4, 5, 6})}, num(32), kNoError},
      // Equal sizes suffice: the dimensions themselves may differ.
      {"SUMPRODUCT other dimension",
       fnSUMPRODUCT,
       {&a, &over(otherThree, {4, 5, 6})},
       num(32),
       kNoError},
      {"SUMPRODUCT other size",
       fnSUMPRODUCT,
       {&a, &over(two, {4, 5})},
       err(errorvalue::value),
       kNoError},
      {"SUMPRODUCT with a number",
       fnSUMPRODUCT,
       {&a, &values.number(2)},
       err(errorvalue::value),
       kNoError},
      {"VLOOKUP of a text",
       fnVLOOKUP,
       {&index, &texts, &values.number(2)},
       err(errorvalue::value),
       kErrorVectorEvaluation},
      {"CHOOSE out of range",
       fnCHOOSE,
       {&over(three, {1, 4, 2}), &values.number(10), &values.number(20), &values.number(30)},
       err(errorvalue::value),
       kNoError},
      {"CHOOSE of a text",
       fnCHOOSE,
       {&index, &values.text(L"a"), &values.text(L"b"), &values.text(L"c")},
       err(errorvalue::value),
       kErrorVectorEvaluation},
      {"IFERROR text replacement",
       fnIFERROR,
       {&a, &values.text(L"x")},
       err(errorvalue::na),
       kErrorVectorEvaluation},
      {"IFERROR short trial replacement",
       fnIFERROR,
       {&trials, &test::makeTrialVector(values.make(), {5})},
       err(errorvalue::na),
       kErrorVectorEvaluation},
  };
  for (const auto& c : cases) {
    // Clears what the row before recorded. Otherwise the error of the VLOOKUP row would still be
    // the first one when the next CHOOSE row expects none.
    values.context.clearError(-1);
    EXPECT_TRUE(test::matches(call(c.f, c.given), c.expected)) << c.name;
    EXPECT_EQ(values.firstError(), c.recorded) << c.name;
  }
}
