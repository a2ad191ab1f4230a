/*
 * Checks the collectors that turn function arguments into value lists: one list per argument, one
 * array alone, or two arrays read as pairs. Each test builds arguments in its own RuntimeValues,
 * calls a collector, and reads both the returned status (boolean 1 or an error value) and the
 * lists filled on the way. Lists are reused between calls on purpose, so that a later failure
 * shows whether earlier contents are cleared. Elements are numbered from 1, and slot 0 is not an
 * element.
 */
#include "kelvomod/functions/arguments/ValueCollectors.h"

#include "kelvomod/functions/arguments/CollectorCells.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;
using namespace kelvo::test;

namespace {

// The kinds and numbers of elements 1 to count of a value list.
std::vector<std::pair<ValueKind, double>> listedValues(const ValueList& list) {
  // Starting at 1 skips slot 0, and a list of size 0 or 1 gives an empty result without any
  // access.
  std::vector<std::pair<ValueKind, double>> out;
  for (std::size_t k = 1; k < list.size(); ++k) out.emplace_back(list[k].kind, list[k].number);
  return out;
}

using Listed = std::vector<std::pair<ValueKind, double>>;

}  // namespace

// The third argument of the collector chooses how special kinds are treated. With 0 an empty
// argument adds nothing; with 3, further down, it counts as the number 0.
TEST(ValueCollectors, PerArgumentListsKeepTrialVectorsAndArrayElements) {
  RuntimeValues values;
  Context* ctx = &values.context;
  std::vector<Value> args(4);
  for (Value& a : args) a.setContext(ctx);
  makeTrialVector(args[0], {1, 2, 3});
  args[1].assign(cellRow(values, {numberCell(4), textCell(L"t")}));
  args[2].setKind(kind::empty);
  args[3].setInteger(6);
  ValueLists lists;
  ASSERT_TRUE(holds(collectValuesPerArgument(4, args.data(), 0, lists, ctx), kind::boolean, 1));
  // Four arguments need five lists, because argument k goes to lists[k] and index 0 stays unused.
  ASSERT_EQ(lists.size(), 5U);
  ASSERT_EQ(valueCount(lists[1]), 1);
  EXPECT_EQ(lists[1][1].kind, kind::trialVector);
  // An array gives its numbers; its texts are left out.
  EXPECT_EQ(listedValues(lists[2]), (Listed{{kind::number, 4}}));
  EXPECT_EQ(valueCount(lists[3]), 0);
  ValueList joined;
  // The join keeps argument order: 1 trial vector, 1 number from the array, none from the empty
  // argument and the integer 6 make 3 elements, so the 6 stands at joined[3].
  concatValueLists(lists, joined);
  ASSERT_EQ(valueCount(joined), 3);
  EXPECT_EQ(joined[1].kind, kind::trialVector);
  EXPECT_EQ(joined[3].number, 6);
  EXPECT_EQ(joined[3].context, ctx);
  ASSERT_TRUE(holds(collectValuesPerArgument(4, args.data(), 3, lists, ctx), kind::boolean, 1));
  EXPECT_EQ(listedValues(lists[3]), (Listed{{kind::number, 0}}));
}

TEST(ValueCollectors, PerArgumentFailures) {
  RuntimeValues values;
  Context* ctx = &values.context;
  std::vector<Value> args(2);
  for (Value& a : args) a.setContext(ctx);
  args[0].setBoolean(1);
  args[1].setError(errorvalue::div0);
  ValueLists lists;
  // One boolean argument gives three outcomes by option alone: 0 refuses it, 5 is not a valid
  // option, and 2 accepts it.
  EXPECT_TRUE(
      holdsError(collectValuesPerArgument(1, args.data(), 0, lists, ctx), errorvalue::value));
  EXPECT_TRUE(holdsError(collectValuesPerArgument(1, args.data(), 5, lists, ctx), errorvalue::num));
  EXPECT_TRUE(holds(collectValuesPerArgument(1, args.data(), 2, lists, ctx), kind::boolean, 1));
  // The boolean passes under option 2, so the error of the second argument is what comes back. The
  // call before this one succeeded, hence the empty lists below show that a failure drops older
  // contents too.
  EXPECT_TRUE(
      holdsError(collectValuesPerArgument(2, args.data(), 2, lists, ctx), errorvalue::div0));
  EXPECT_TRUE(lists.empty());
  // A missing argument is refused under option 0, unlike an empty one, which is skipped.
  args[0].setKind(kind::missing);
  EXPECT_TRUE(
      holdsError(collectValuesPerArgument(1, args.data(), 0, lists, ctx), errorvalue::value));
  // An error element of an array is the result.
  args[0].assign(cellRow(values, {numberCell(1), errorCell(errorvalue::na)}));
  EXPECT_TRUE(holdsError(collectValuesPerArgument(1, args.data(), 0, lists, ctx), errorvalue::na));
  EXPECT_TRUE(lists.empty());
}

TEST(ValueCollectors, ArrayValuesOfANonArrayIsItself) {
  RuntimeValues values;
  ValueList list;
  EXPECT_TRUE(
      holds(collectArrayValues(values.text(L"x"), list, &values.context), kind::boolean, 1));
  ASSERT_EQ(valueCount(list), 1);
  EXPECT_EQ(list[1].text, L"x");
}

TEST(ValueCollectors, PairsAsValuesFollowTheNumberPairRules) {
  RuntimeValues values;
  Context* ctx = &values.context;
  ValueList xs;
  ValueList ys;
  // x is a row and y a column, so pairing goes by position and not by shape. The second pair
  // (text, 20) is dropped from both sides, which keeps xs and ys equally long: 1 with 10, and 3
  // with the trial vector.
  Value& x = cellRow(values, {numberCell(1), textCell(L"t"), numberCell(3)});
  Value& y = values.ofKind(kind::empty);
  ASSERT_TRUE(y.makeArray(3, 1));
  y.array->at(0, 0).setNumber(10);
  y.array->at(1, 0).setNumber(20);
  makeTrialVector(y.array->at(2, 0), {7, 8});
  ASSERT_TRUE(holds(collectValuePairs(x, y, 0, xs, ys, ctx), kind::boolean, 1));
  EXPECT_EQ(listedValues(xs), (Listed{{kind::number, 1}, {kind::number, 3}}));
  ASSERT_EQ(valueCount(ys), 2);
  EXPECT_EQ(ys[1].number, 10);
  // A trial vector is kept as it is, where the number pairs refuse it.
  EXPECT_EQ(ys[2].kind, kind::trialVector);
  NumberList nx;
  NumberList ny;
  EXPECT_TRUE(holdsError(collectNumberPairs(x, y, 0, nx, ny, ctx), errorvalue::value));
  EXPECT_TRUE(holdsError(collectValuePairs(x, cellRow(values, {numberCell(1)}), 0, xs, ys, ctx),
                         errorvalue::na));
  EXPECT_TRUE(xs.empty());
  // Each pair lacks one side, so none is left, and that is a division error rather than an empty
  // success.
  EXPECT_TRUE(holdsError(collectValuePairs(cellRow(values, {numberCell(1), emptyCell()}),
                                           cellRow(values, {emptyCell(), numberCell(2)}), 0, xs,
                                           ys, ctx),
                         errorvalue::div0));
  // Pairs are examined in order: the error in the first pair comes from y and wins over the one x
  // holds in the second pair.
  EXPECT_TRUE(
      holdsError(collectValuePairs(cellRow(values, {numberCell(1), errorCell(errorvalue::na)}),
                                   cellRow(values, {errorCell(errorvalue::num), numberCell(2)}), 0,
                                   xs, ys, ctx),
                 errorvalue::num));
  // Two scalars make one pair.
  ASSERT_TRUE(holds(collectValuePairs(values.number(2), values.integer(3), 0, xs, ys, ctx),
                    kind::boolean, 1));
  EXPECT_EQ(listedValues(ys), (Listed{{kind::integer, 3}}));
}
