/*
 * Checks the sets that record which decision variables a result depends on, together with a count
 * of operations. Binary operators, comparisons and unionDependenciesOfArgs unite the sets of their
 * operands and raise the count, and the list union leaves its result in the context's scratch
 * Value. A separate total of discontinuous operations lives in the formula table and grows over
 * successive calls. The fixture builds sets with makeSet and flattens them with contentOf for
 * comparison.
 */
#include "kelvomod/derivatives/DependencySetValue.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelvo {
namespace {

constexpr std::int32_t kVariables = 5;

// A context evaluating in mode 21 over five decision variables.
class DependencySetTest : public ::testing::Test {
 protected:
  // The list union needs all three: the scratch Value to write to, the evaluation mode that
  // switches it on, and the formula table that carries the discontinuous total.
  DependencySetTest() {
    context.scratchValue = &scratch;
    context.evalMode = kind::dependencySet;
    context.formulaTable = std::make_unique<FormulaTable>(&context);
  }

  // v becomes the set of the variables with the operation count.
  void makeSet(Value& v, const std::vector<std::int32_t>& variables, std::int32_t operations) {
    ASSERT_TRUE(v.setKindSized(kind::dependencySet, kVariables));
    auto& set = static_cast<DependencySetValue&>(*v.payload);
    // Variables count from 1, so seeding 0 leaves no variable set. Without it a second makeSet on
    // the same Value would keep the flags of the first.
    set.seedVariable(0);
    for (std::int32_t i : variables) set.flags[static_cast<std::size_t>(i)] = 1;
    set.operationCount = operations;
  }

  // The variables a set depends on, and its operation count as the last
  // entry; empty for any other Value.
  static std::vector<std::int32_t> contentOf(const Value& v) {
    // A set without variables still yields its count, so an empty list can only mean that v is no
    // set. The set {1, 3} after 6 operations reads {1, 3, 6}.
    if (v.kind != kind::dependencySet || !v.payload) return {};
    const auto& set = static_cast<const DependencySetValue&>(*v.payload);
    std::vector<std::int32_t> out;
    for (std::int32_t i = 1; i <= set.variableCount; ++i)
      if (set.dependsOn(i)) out.push_back(i);
    out.push_back(set.operationCount);
    return out;
  }

  // A running total for the whole test; nothing here resets it between calls.
  std::int32_t discontinuous() const { return context.formulaTable->discontinuousOperations; }

  Context context;
  Value scratch{&context};
  Value x{&context};
  Value y{&context};
};

TEST_F(DependencySetTest, ASeededVariableDependsOnItselfOnly) {
  Value v(&context);
  ASSERT_TRUE(v.setKindSized(kind::dependencySet, kVariables));
  auto& set = static_cast<DependencySetValue&>(*v.payload);
  // A count other than 0 beforehand shows that seeding resets it as well as the flags.
  set.operationCount = 9;
  set.seedVariable(3);
  std::vector<int> flags;
  for (std::int32_t i = 1; i <= kVariables; ++i)
    flags.push_back(set.flags[static_cast<std::size_t>(i)]);
  EXPECT_EQ(flags, (std::vector<int>{0, 0, 1, 0, 0}));
  EXPECT_EQ(set.operationCount, 0);
}

TEST_F(DependencySetTest, OperatorsUniteSetsAndCountOperations) {
  makeSet(x, {1}, 2);
  makeSet(y, {3}, 3);
  // The counts of both operands and the operation itself add up: 2 + 3 + 1 = 6.
  EXPECT_EQ(contentOf(add(x, y)), (std::vector<std::int32_t>{1, 3, 6}));
  EXPECT_EQ(contentOf(multiply(x, y)), (std::vector<std::int32_t>{1, 3, 6}));
  // A number on one side passes the set on with one more operation.
  makeSet(x, {2}, 4);
  EXPECT_EQ(contentOf(multiply(2.0, x)), (std::vector<std::int32_t>{2, 5}));
  EXPECT_EQ(contentOf(x.negate()), (std::vector<std::int32_t>{2, 5}));
  Value number(&context);
  number.setNumber(7);
  // The set may stand on either side of the number; the count is 4 + 1 = 5 in both cases.
  EXPECT_EQ(contentOf(subtract(number, x)), (std::vector<std::int32_t>{2, 5}));
  EXPECT_EQ(discontinuous(), 0);
}

TEST_F(DependencySetTest, OnlyEqualityComparisonsCountAsDiscontinuous) {
  makeSet(x, {1}, 0);
  makeSet(y, {3}, 0);
  // Less-than counts as an ordinary operation, 0 + 0 + 1, and unites the sets just as equality
  // does. The two differ only in the discontinuous total.
  EXPECT_EQ(contentOf(compareLess(x, y)), (std::vector<std::int32_t>{1, 3, 1}));
  EXPECT_EQ(discontinuous(), 0);
  EXPECT_EQ(contentOf(compareEqual(x, y)), (std::vector<std::int32_t>{1, 3, 1}));
  EXPECT_EQ(discontinuous(), 1);
  compareNotEqual(x, y);
  EXPECT_EQ(discontinuous(), 2);
}

TEST_F(DependencySetTest, ArgumentListUnionCountsEachOperandOnce) {
  makeSet(x, {1}, 2);
  makeSet(y, {3}, 3);
  // Elements of a plain array are built without a context, so each receives one before a set is
  // assigned to it.
  Value args[2];
  args[0].setContext(&context);
  args[1].setContext(&context);
  args[0].assign(x);
  args[1].assign(y);
  ASSERT_TRUE(unionDependenciesOfArgs(2, args, false));
  // The list adds one operation per operand instead of one for the pair: 2 + 3 + 2 = 7, where add
  // gives 6.
  EXPECT_EQ(contentOf(scratch), (std::vector<std::int32_t>{1, 3, 7}));
  EXPECT_EQ(discontinuous(), 0);
  ASSERT_TRUE(unionDependenciesOfArgs(1, args, true));
  // The 3 here is the operation count, 2 + 1, not variable 3: only the first argument is read. The
  // flag true adds one to the discontinuous total.
  EXPECT_EQ(contentOf(scratch), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(discontinuous(), 1);
}

TEST_F(DependencySetTest, ArrayArgumentsContributeEachSetElement) {
  Value args[1];
  args[0].setContext(&context);
  ASSERT_TRUE(args[0].makeArray(2, 2));
  makeSet(args[0].array->at(0, 0), {2}, 1);
  args[0].array->at(0, 1).setNumber(4);
  makeSet(args[0].array->at(1, 1), {5}, 0);
  ASSERT_TRUE(unionDependenciesOfArgs(1, args, false));
  // Two elements hold sets, so the count is 1 + 0 for their own operations plus one for each of
  // them, 3 in all. The number at (0, 1) and the unset element at (1, 0) add nothing.
  EXPECT_EQ(contentOf(scratch), (std::vector<std::int32_t>{2, 5, 3}));
}

TEST_F(DependencySetTest, ConstantArgumentsLeaveTheOrdinaryResult) {
  Value args[2];
  args[0].setContext(&context);
  args[1].setContext(&context);
  args[0].setNumber(1);
  args[1].setString(L"a");
  // The answer false tells the caller that no argument held a set. An empty argument list gets the
  // same answer.
  EXPECT_FALSE(unionDependenciesOfArgs(2, args, true));
  EXPECT_EQ(scratch.kind, kind::number);
  EXPECT_EQ(scratch.number, 0);
  EXPECT_FALSE(unionDependenciesOfArgs(0, args, true));
}

TEST_F(DependencySetTest, OutsideMode21TheListUnionAnswersFalseAndTouchesNothing) {
  makeSet(x, {1}, 2);
  context.evalMode = kind::number;
  // The text is a marker: had the union written to the scratch Value before testing the mode, it
  // would be gone.
  scratch.setString(L"untouched");
  Value args[1];
  args[0].setContext(&context);
  args[0].assign(x);
  EXPECT_FALSE(unionDependenciesOfArgs(1, args, true));
  EXPECT_EQ(scratch.kind, kind::text);
  EXPECT_EQ(scratch.text, L"untouched");
  EXPECT_EQ(discontinuous(), 0);
}

TEST_F(DependencySetTest, APendingErrorStopsTheUnionWithoutASet) {
  makeSet(x, {1}, 0);
  makeSet(y, {3}, 0);
  // The error is pending before either call, so both the union of two Values and the union of a
  // list must notice it and give up without leaving a set.
  context.setError(kErrorInvalidOperation);
  EXPECT_FALSE(x.unionDependencies(y, false));
  EXPECT_NE(scratch.kind, kind::dependencySet);
  Value args[2];
  args[0].setContext(&context);
  args[1].setContext(&context);
  args[0].assign(x);
  args[1].assign(y);
  EXPECT_FALSE(unionDependenciesOfArgs(2, args, false));
  EXPECT_NE(scratch.kind, kind::dependencySet);
}

TEST_F(DependencySetTest, CopiesKeepFlagsAndCount) {
  makeSet(x, {2, 4}, 6);
  Value copy(&context);
  copy.assign(x);
  EXPECT_EQ(contentOf(copy), (std::vector<std::int32_t>{2, 4, 6}));
}

}  // namespace
}  // namespace kelvo
