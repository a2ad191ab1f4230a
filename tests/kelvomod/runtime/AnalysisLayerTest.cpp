/*
 * Checks the analysis that tracks, for each variable, how an expression depends on it, as a class
 * number from 0 (no dependence) up to 6. A test fills operand Values with degree maps and calls a
 * helper, which writes the merged map to the context's scratch Value and may record a diagnostic.
 * The fixture runs its tests with both dense and sparse maps, which must give the same classes.
 * The last tests exercise the map type on its own, outside the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kelvomod/functions/statistics/ExtremeOfValues.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// An entry's index is its diagnostic number less 11.
constexpr std::size_t kUnknownEntry = 0;   // diagnostic 11
constexpr std::size_t kNonSmoothEntry = 1;  // diagnostic 12
constexpr std::size_t kNonlinearEntry = 2;  // diagnostic 13

// The degree analysis of a context in evaluation mode 20, in the dense form
// or (with the parameter) the sparse form.
class DegreeAnalysisTest : public ::testing::TestWithParam<bool> {
 protected:
  DegreeAnalysisTest() {
    // The helpers deliver their results through this pointer, so it has to be set before the first
    // call. The storage form is likewise chosen before a map is created.
    context.scratchValue = &scratch;
    context.evalMode = kind::degreeMap;
    context.sparseAnalysis = GetParam();
    context.formulaTable = std::make_unique<FormulaTable>(&context);
  }

  // v becomes a degree map of the classes: variable i has classes[i - 1].
  static void makeMap(Value& v, const std::vector<std::int32_t>& classes) {
    // The helper returns void because a fatal assertion may only be used in a function without a
    // result.
    ASSERT_TRUE(v.setKindSized(kind::degreeMap, static_cast<std::int32_t>(classes.size())));
    auto& map = static_cast<DegreeMapValue&>(*v.payload);
    for (std::size_t i = 0; i < classes.size(); ++i) {
      const auto position = static_cast<std::int32_t>(i + 1);
      if (map.isSparse()) {
        // The sparse form stores nonzero classes only; a missing position reads as class 0.
        if (classes[i] != 0) map.sparse[position] = classes[i];
      } else {
        map.setDegree(position, classes[i]);
      }
    }
  }

  static std::vector<std::int32_t> classesOf(const Value& v) {
    // An empty list for another kind makes the comparison in the test fail instead of casting a
    // payload of the wrong type.
    if (v.kind != kind::degreeMap) return {};
    const auto& map = static_cast<const DegreeMapValue&>(*v.payload);
    std::vector<std::int32_t> out;
    for (std::int32_t i = 1; i <= map.count; ++i) out.push_back(map.degreeOf(i));
    return out;
  }

  const DiagnosticEntry& diagnostic(std::size_t entry) const {
    return context.diagnostics->entries[entry];
  }

  // Declared first, the context exists before the Values that take its address and is destroyed
  // after them.
  Context context;
  Value scratch{&context};
  Value x{&context};
  Value y{&context};
};

TEST_P(DegreeAnalysisTest, ProductsOfLinearMapsAreQuadraticAndBeyondThatNonlinear) {
  makeMap(x, {1, 0});
  makeMap(y, {0, 1});
  ASSERT_TRUE(x.analysisMultiply(y));
  // A product of two linear terms is quadratic in both variables, so each gets class 2 although it
  // occurs in only one factor.
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(diagnostic(kNonlinearEntry).count, 0);

  makeMap(x, {2, 0});
  ASSERT_TRUE(x.analysisMultiply(y));
  // Quadratic times linear goes beyond class 2. Both variables become 3, and the diagnostic names
  // the operator.
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{3, 3}));
  EXPECT_EQ(diagnostic(kNonlinearEntry).count, 1);
  EXPECT_EQ(diagnostic(kNonlinearEntry).name, L"Operator *");

  makeMap(x, {1, 0, 0});
  ASSERT_TRUE(x.analysisSquare());
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{2, 0, 0}));
}

TEST_P(DegreeAnalysisTest, EachLevelRaisesOnlyTheClassesBelowIt) {
  Value scalar(&context);
  scalar.setNumber(7);
  // The sample covers no dependence, classes below the levels tested and the top class 6. A helper
  // lifts a nonzero class to its level, keeps a higher one and leaves 0 alone: level 3 turns 1 0 4
  // 2 6 into 3 0 4 3 6.
  const std::vector<std::int32_t> mixed = {1, 0, 4, 2, 6};
  struct Case {
    const char* helper;
    // A plain function pointer suffices because the lambdas capture nothing. It gives helpers with
    // different parameters one common call form.
    bool (*apply)(const Value&, const Value&);
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      {"combine with a scalar",
       [](const Value& a, const Value& s) { return a.analysisCombine(s, nullptr); },
       {3, 0, 4, 3, 6}},
      {"unary named 2",
       [](const Value& a, const Value&) { return a.analysisUnaryNamed2(false, nullptr); },
       {4, 0, 4, 4, 6}},
      {"binary with a scalar",
       [](const Value& a, const Value& s) { return a.analysisBinary(s, false, nullptr); },
       {5, 0, 5, 5, 6}},
      {"unknown unary",
       [](const Value& a, const Value&) { return analysisUnknownUnary(a); },
       {6, 0, 6, 6, 6}},
      {"assign copies",
       [](const Value& a, const Value& s) { return s.analysisAssign(a); },
       {1, 0, 4, 2, 6}},
  };
  for (const Case& c : cases) {
    makeMap(x, mixed);
    ASSERT_TRUE(c.apply(x, scalar)) << c.helper;
    EXPECT_EQ(classesOf(scratch), c.expected) << c.helper;
  }
  makeMap(x, {2});
  makeMap(y, {5});
  ASSERT_TRUE(x.analysisComparison(y, false, L"IF"));
  // The 2 is lifted to the comparison's level 5, which the other operand already has.
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{5}));
  EXPECT_EQ(diagnostic(kNonSmoothEntry).name, L"IF");
}

TEST_P(DegreeAnalysisTest, ExtremesOfMapsAreNonSmooth) {
  makeMap(x, {1, 0});
  makeMap(y, {0, 2});
  ASSERT_EQ(maxOfValues(nullptr, &x, &y), &scratch);
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{degree::nonSmooth, degree::nonSmooth}));
  EXPECT_EQ(diagnostic(kNonSmoothEntry).name, L"MAX");
  Value two(&context);
  two.setNumber(2);
  // A plain number contributes no variable, so variable 2, which x does not use, stays at 0.
  ASSERT_EQ(minOfValues(nullptr, &two, &x), &scratch);
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{degree::nonSmooth, 0}));
}

TEST_P(DegreeAnalysisTest, MapsOfDifferentLengthsReadNothingPastTheShorter) {
  makeMap(x, {1, 0, 1});
  makeMap(y, {4});
  ASSERT_TRUE(x.analysisAssign(y));
  // The result has the length of the receiving map and takes the greater class for each variable.
  // Positions that the shorter operand lacks count as 0: max(1, 4), 0 and 1.
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{4, 0, 1}));
  ASSERT_TRUE(y.analysisAssign(x));
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{4}));
}

TEST_P(DegreeAnalysisTest, CountingFlagCountsInsteadOfDiagnosing) {
  context.countingMode = true;
  makeMap(x, {1});
  makeMap(y, {0});
  // With counting mode on and the flag set, the operation is added to countedOperations and no
  // non-smooth diagnostic is recorded. The later call without the flag leaves that counter as it
  // was.
  ASSERT_TRUE(x.analysisBinary(y, true, L"ROUND"));
  EXPECT_EQ(diagnostic(kNonSmoothEntry).count, 0);
  EXPECT_EQ(context.formulaTable->countedOperations, 1);
  makeMap(x, {1});
  makeMap(y, {0});
  ASSERT_TRUE(x.analysisBinary(y, false, L"ROUND"));
  EXPECT_EQ(context.formulaTable->countedOperations, 1);
}

TEST_P(DegreeAnalysisTest, ResultsCountOperationsAndRaiseTheDegreeRecord) {
  // One location per variable, held from index 0, so variable 1 is at entry 0. The record keeps
  // the highest class each variable has reached over successive operations.
  context.degreeLocations.resize(2);
  makeMap(x, {1, 0});
  makeMap(y, {0, 1});
  const std::int32_t before = context.operationCount;
  ASSERT_TRUE(x.analysisMultiply(y));
  EXPECT_EQ(context.operationCount, before + 1);
  EXPECT_EQ(context.degreeLocations[0].degree, 2);
  EXPECT_EQ(context.degreeLocations[1].degree, 2);
  ASSERT_TRUE(x.analysisUnary(false, nullptr));
  EXPECT_EQ(context.degreeLocations[0].degree, 5);
  EXPECT_EQ(context.degreeLocations[1].degree, 2);  // x has no class for variable 2
  makeMap(x, {1, 0});
  ASSERT_TRUE(x.analysisAssign(x));
  EXPECT_EQ(context.degreeLocations[0].degree, 5);  // the record never goes down
}

TEST_P(DegreeAnalysisTest, UnknownFunctionRaisesEveryArgumentToSix) {
  Value args[2] = {Value(&context), Value(&context)};
  makeMap(args[0], {1, 0});
  makeMap(args[1], {0, 1});
  ASSERT_TRUE(analysisUnknownFunction(2, args, context));
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{6, 6}));
  // The diagnostic is recorded once for the call, not once for each argument, and without a name.
  EXPECT_EQ(diagnostic(kUnknownEntry).count, 1);
  EXPECT_TRUE(diagnostic(kUnknownEntry).name.empty());

  Value plain[1] = {Value(&context)};
  plain[0].setNumber(3);
  // Without a degree map among the arguments there is nothing to analyse, and false tells the
  // caller so.
  EXPECT_FALSE(analysisUnknownFunction(1, plain, context));
}

TEST_P(DegreeAnalysisTest, WalkingHelpersMergeArrayElementsAndTheScratchValueItself) {
  Value array(&context);
  ASSERT_TRUE(array.makeArray(1, 3));
  makeMap(array.array->at(0, 0), {1, 0, 0});
  array.array->at(0, 1).setNumber(2);
  makeMap(array.array->at(0, 2), {0, 0, 3});
  // The classes of all elements are merged first and raised to 5. Each result element then gets
  // the whole merged map, even the one that held a plain number, since the function may move
  // elements around.
  ASSERT_TRUE(analysisArrayResult(array, false, L"TRANSPOSE"));
  ASSERT_EQ(scratch.kind, kind::array);
  ASSERT_EQ(scratch.array->columns, 3);
  for (std::int32_t c = 0; c < 3; ++c)
    EXPECT_EQ(classesOf(scratch.array->at(0, c)), (std::vector<std::int32_t>{5, 0, 5})) << c;

  // Only the first column of the array is merged within 1 x 1.
  scratch.setNumber(0);
  // The limits cut the walk to the first element, so variable 3, used only in the third, stays at
  // 0.
  ASSERT_TRUE(analysisMergeWithin(array, 1, 1, false));
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{5, 0, 0}));
  // The scratch Value as an operand of its own merge.
  makeMap(x, {0, 2, 0});
  // The merge adds to what scratch already holds: variable 1 keeps its 5 from the previous step
  // and variable 2 is raised from 2 to 5.
  ASSERT_TRUE(analysisMerge(x, false));
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{5, 5, 0}));

  Value args[2] = {Value(&context), Value(&context)};
  makeMap(args[0], {1, 0, 0});
  args[1].setNumber(4);
  ASSERT_TRUE(analysisOverArguments(2, args, false, L"MAX"));
  // This helper starts afresh instead of adding to scratch, otherwise variable 2 would still show
  // its 5.
  EXPECT_EQ(classesOf(scratch), (std::vector<std::int32_t>{5, 0, 0}));
  EXPECT_EQ(diagnostic(kNonSmoothEntry).count, 2);  // TRANSPOSE first, then MAX
}

TEST_P(DegreeAnalysisTest, ModeTestingHelpersAnswerOnlyInTheirMode) {
  makeMap(x, {1});
  context.evalMode = kind::number;
  // In another evaluation mode the helpers return false without raising an error, so a caller can
  // try them and go on with ordinary evaluation.
  EXPECT_FALSE(analysisNonSmooth(x, false, L"ABS"));
  EXPECT_FALSE(analysisGather(x));
  EXPECT_EQ(context.errorCount, 0);
  context.evalMode = kind::linearityNode;  // a degree map joins no linearity node
  EXPECT_FALSE(analysisBranch(x, false, L"IF"));
  EXPECT_EQ(context.errorCount, 0);
}

TEST_P(DegreeAnalysisTest, ClearingEmptiesEveryClass) {
  makeMap(x, {1, 3});
  // Clearing sets the classes to 0 but keeps the map and its length. A Value that is not a degree
  // map is refused.
  ASSERT_TRUE(clearDegreeClasses(x, 2));
  EXPECT_EQ(classesOf(x), (std::vector<std::int32_t>{0, 0}));
  y.setNumber(1);
  EXPECT_FALSE(clearDegreeClasses(y, 2));
}

// Bool() supplies false and true, so each fixture test runs once with dense and once with sparse
// maps.
INSTANTIATE_TEST_SUITE_P(DenseAndSparse, DegreeAnalysisTest, ::testing::Bool());

TEST(DegreeMapValueTest, SeedHoldsClassOneAtTheVariableOnly) {
  for (bool sparse : {false, true}) {
    Context context;
    context.sparseAnalysis = sparse;
    DegreeMapValue map(&context, 4);
    map.seedLinearCoefficients(3);
    for (std::int32_t i = 1; i <= 4; ++i) EXPECT_EQ(map.degreeOf(i), i == 3 ? 1 : 0) << i;
    // The dense form leaves the sparse container empty; the sparse form holds just the one seeded
    // entry.
    EXPECT_EQ(map.sparse.size(), sparse ? 1u : 0u);
  }
}

TEST(DegreeMapValueTest, GrowingWithinTheCapacityStartsNewEntriesAtZero) {
  Context context;
  DegreeMapValue map(&context, 4);
  map.seedLinearCoefficients(4);
  // Shrinking to 2 keeps the capacity of 4, so the class 1 seeded at variable 4 could reappear on
  // growing back unless the regained entries are cleared.
  ASSERT_TRUE(map.resize(2, &context));
  ASSERT_TRUE(map.resize(4, &context));
  EXPECT_EQ(map.degreeOf(4), 0);
  EXPECT_EQ(map.capacity, 4);
}

}  // namespace
}  // namespace kelvo
