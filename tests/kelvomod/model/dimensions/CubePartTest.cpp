/*
 * Reduces a small cube of known numbers along one dimension, or as a whole, and compares the
 * results with values worked out by hand. One fixture builds the plain cube; two derived ones put
 * record tables or dependency sets on top of it. A reduction marks its slot as reduced, and a
 * reduced slot is not computed again, so tests that reduce twice clear the mark in between. Slot
 * -1 is the single-threaded state throughout.
 */
#include "kelvomod/model/dimensions/CubePart.h"

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kelvo;

namespace {

// An integer or number result of x (sums of integers stay integers).
::testing::AssertionResult holdsCubeNumber(const Value& v, double x) {
  // The kind is tested as well as the number, so an error or empty value that happens to carry x
  // does not pass.
  if ((v.kind == kind::integer || v.kind == kind::number) && v.number == x)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "kind " << v.kind << " number " << v.number << ", expected " << x;
}

// The cast to a 32-bit integer drops fractions, so callers pass whole numbers.
std::unique_ptr<Value[]> cubeValuesOf(Context* context, const std::vector<double>& numbers) {
  auto values = std::make_unique<Value[]>(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    values[i].setContext(context);
    values[i].setInteger(static_cast<std::int32_t>(numbers[i]));
  }
  return values;
}

// Only the context is set here; the reduction under test has to supply kind and number.
std::unique_ptr<Value[]> emptyCubeValues(Context* context, std::int32_t n) {
  auto values = std::make_unique<Value[]>(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) values[i].setContext(context);
  return values;
}

// The set of the listed positions among 1..n.
IndexSelection positionSetOf(std::int32_t n, const std::vector<std::int32_t>& positions) {
  // Positions count from 1, so the flags need n + 1 entries and entry 0 stays unused. Each
  // position passed in must not exceed n.
  std::vector<std::uint8_t> flags(static_cast<std::size_t>(n) + 1);
  for (std::int32_t p : positions) flags[static_cast<std::size_t>(p)] = 1;
  IndexSelection set;
  set.setFromFlags(n, flags);
  return set;
}

// Reads a set back in ascending order. Only positions up to 64 are tried, which is ample for the
// four decision variables used here.
std::vector<std::int32_t> positionsOf(const IndexSelection& set) {
  std::vector<std::int32_t> out;
  for (std::int32_t p = 1; p <= 64; ++p)
    if (set.positionOf(p) > 0) out.push_back(p);
  return out;
}

// A cube over Region (North, South) x Year (2020, 2021, 2022) holding 1..6
// in linear order (Region fastest), with Region as its output dimension.
class CubePartTest : public ::testing::Test {
 protected:
  // Sets up everything a reduction reads: dimensions, six inputs and one output for each region.
  // The checks in here are EXPECT because a fatal ASSERT returns from its function, which does not
  // compile in a constructor.
  CubePartTest() {
    region.setElementNames({L"North", L"South"});
    year.setElementNames({L"2020", L"2021", L"2022"});
    elements.dimensions = {&region, &year};
    outputs.dimensions = {&region};
    EXPECT_TRUE(cube.setDimensions(elements, &outputs));
    cube.inputCount = 6;
    cube.inputValues = cubeValuesOf(&v.context, {1, 2, 3, 4, 5, 6});
    cube.outputCount = 2;
    cube.outputValues = emptyCubeValues(&v.context, 2);
  }
  const Value& output(std::int32_t i) const { return cube.outputValues[i]; }

  // Must stay ahead of cube: members are built in declaration order and cube is given the address
  // of v.context. The two lists hold plain pointers to region and year, which therefore have to
  // live as long as the cube uses them.
  test::RuntimeValues v;
  Dimension region{1, dimensionkind::structural, 2, L"Region"};
  Dimension year{2, dimensionkind::structural, 3, L"Year"};
  DimensionList elements;
  DimensionList outputs;
  CubePart cube{&v.context};
};

// North holds 1, 3, 5 and South 2, 4, 6. The variance is the sample variance, dividing by n - 1:
// for North (4 + 0 + 4) / 2 = 4, with standard deviation 2.
TEST_F(CubePartTest, ReducingYearAggregatesEachRegion) {
  const struct {
    ReductionKind kind;
    double north, south;
  } cases[] = {
      {reductionkind::sum, 9, 12},     {reductionkind::average, 3, 4},
      {reductionkind::maximum, 5, 6},  {reductionkind::minimum, 1, 2},
      {reductionkind::variance, 4, 4}, {reductionkind::standardDeviation, 2, 2},
  };
  for (const auto& c : cases) {
    // Without this the slot would still count as reduced and the next kind would return the
    // previous results.
    cube.setReduced(false, -1);
    ASSERT_TRUE(cube.reduce(&year, c.kind, -1, -1)) << c.kind;
    EXPECT_TRUE(holdsCubeNumber(output(0), c.north)) << c.kind;
    EXPECT_TRUE(holdsCubeNumber(output(1), c.south)) << c.kind;
    EXPECT_TRUE(cube.isReduced(-1));
    // The reduction walks year through its elements, so it has to leave the index at 0 and the
    // fixed mark off for whoever uses the dimension next.
    EXPECT_EQ(year.currentIndex(-1), 0);
    EXPECT_FALSE(year.isFixed(-1));
  }
}

// Elements are picked by index from 0, so 2 means 2022. North is at linear position 0 + 2 * 2 = 4
// and South at 5, which hold 5 and 6.
TEST_F(CubePartTest, PickingAnElementCopiesItsValues) {
  ASSERT_TRUE(cube.reduce(&year, reductionkind::pick, 2, -1));
  EXPECT_TRUE(holdsCubeNumber(output(0), 5));
  EXPECT_TRUE(holdsCubeNumber(output(1), 6));
  EXPECT_EQ(year.currentIndex(-1), 0);

  cube.setReduced(false, -1);
  // Year has indices 0 to 2, so 3 fails. The slot is marked as reduced all the same, and year is
  // not left fixed.
  EXPECT_FALSE(cube.reduce(&year, reductionkind::pick, 3, -1));
  EXPECT_TRUE(cube.isReduced(-1));
  EXPECT_FALSE(year.isFixed(-1));
}

// The trial dimension borrows year's id, so a matching id alone must not be enough to be accepted.
// Unlike a pick out of range, these refusals leave the slot unreduced.
TEST_F(CubePartTest, ForeignAndTrialDimensionsAreRefused) {
  Dimension product{9, dimensionkind::structural, 2, L"Product"};
  Dimension trials{year.id, dimensionkind::trialVector, 3, L"Trials"};
  EXPECT_FALSE(cube.reduce(&product, reductionkind::sum, -1, -1));
  EXPECT_FALSE(cube.reduce(&trials, reductionkind::sum, -1, -1));
  EXPECT_FALSE(cube.isReduced(-1));
}

// The sum of 1 to 6 is 21 and goes to the first output. For reduceAll a pick takes a linear
// position from 0: position 4 holds 5, and 6 is one past the last element.
TEST_F(CubePartTest, WithoutADimensionTheWholeCubeCollapses) {
  ASSERT_TRUE(cube.reduce(nullptr, reductionkind::sum, -1, -1));
  EXPECT_TRUE(holdsCubeNumber(output(0), 21));
  cube.setReduced(false, -1);
  ASSERT_TRUE(cube.reduceAll(reductionkind::pick, 4, -1));
  EXPECT_TRUE(holdsCubeNumber(output(0), 5));
  cube.setReduced(false, -1);
  EXPECT_FALSE(cube.reduceAll(reductionkind::pick, 6, -1));
  EXPECT_TRUE(cube.isReduced(-1));
}

// The later calls return true without looking at their arguments, even for the pick of element 7,
// which year does not have. The outputs still hold the sums of the first call.
TEST_F(CubePartTest, AReducedSlotAnswersAtOnce) {
  ASSERT_TRUE(cube.reduce(&year, reductionkind::sum, -1, -1));
  EXPECT_TRUE(cube.reduce(&year, reductionkind::minimum, -1, -1));
  EXPECT_TRUE(cube.reduce(&year, reductionkind::pick, 7, -1));
  EXPECT_TRUE(holdsCubeNumber(output(0), 9));
  EXPECT_TRUE(holdsCubeNumber(output(1), 12));
}

// The kind 13 is not one the cube knows. Because the slot is marked in spite of the failure, a
// retry would need setReduced(false, -1) first.
TEST_F(CubePartTest, AnUnknownKindFailsButKeepsTheSlotReduced) {
  EXPECT_FALSE(cube.reduce(&year, 13, -1, -1));
  EXPECT_TRUE(cube.isReduced(-1));
  EXPECT_EQ(output(0).kind, kind::empty);
}

// With a single element the divisor n - 1 is 0, so each region gets the division error instead of
// a number. The cube now has 2 x 1 elements and uses only the first two inputs.
TEST_F(CubePartTest, VarianceOverOneElementDividesByZero) {
  Dimension single{3, dimensionkind::structural, 1, L"Single"};
  DimensionList one;
  one.dimensions = {&region, &single};
  ASSERT_TRUE(cube.setDimensions(one, &outputs));
  ASSERT_TRUE(cube.reduce(&single, reductionkind::variance, -1, -1));
  EXPECT_TRUE(test::holdsError(&output(0), errorvalue::div0));
  EXPECT_TRUE(test::holdsError(&output(1), errorvalue::div0));
}

// Nine dimensions are one too many. The product of the counts may reach 1,000,000 but not pass it:
// 1000 x 1001 is refused, 1000 x 1000 is accepted.
TEST_F(CubePartTest, DimensionLimitsAreErrors107And108) {
  std::vector<std::unique_ptr<Dimension>> owned;
  // A list holds plain pointers, so the dimensions are kept alive in owned. They sit behind
  // unique_ptr because growing the vector would otherwise move them and break lists made earlier.
  // Ids start at 10 and do not repeat.
  auto listOf = [&owned](const std::vector<std::int32_t>& counts) {
    DimensionList list;
    for (std::int32_t count : counts) {
      owned.push_back(std::make_unique<Dimension>(static_cast<std::int32_t>(owned.size()) + 10,
                                                  dimensionkind::structural, count));
      list.dimensions.push_back(owned.back().get());
    }
    return list;
  };
  EXPECT_FALSE(cube.setDimensions(listOf({2, 2, 2, 2, 2, 2, 2, 2, 2}), nullptr));
  EXPECT_EQ(v.firstError(), kErrorTooManyCubeDimensions);
  // A refused call leaves the previous dimensions, region and year, in place.
  EXPECT_EQ(cube.elementDimensions.dimensions.size(), 2u);
  // Cleared so that the next check sees the error of its own call.
  v.context.clearError(-1);
  EXPECT_FALSE(cube.setDimensions(listOf({1000, 1001}), nullptr));
  EXPECT_EQ(v.firstError(), kErrorTooManyCubeElements);
  v.context.clearError(-1);
  // Eight dimensions whose product overflows 32 bits are refused too.
  EXPECT_FALSE(
      cube.setDimensions(listOf({1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}), nullptr));
  // The product is 10^24, which does not fit 64 bits either, and it still gives the same error as
  // 1000 x 1001.
  EXPECT_EQ(v.firstError(), kErrorTooManyCubeElements);
  v.context.clearError(-1);
  EXPECT_TRUE(cube.setDimensions(listOf({1000, 1000}), nullptr));
  EXPECT_EQ(v.firstError(), kNoError);
  EXPECT_EQ(cube.cursor.total, 1000000);
  EXPECT_EQ(cube.outputDimensions.dimensions.size(), 1u);  // kept: no outputs given
}

// The vectors have one set for each input and each output, six and two. All sets are empty, so the
// sums must equal those of the plain reduction.
TEST_F(CubePartTest, MappedReductionsOfNumbersMatchThePlainOnes) {
  std::vector<IndexSelection> in(6);
  std::vector<IndexSelection> out(2);
  ASSERT_TRUE(cube.reduceMapped(in, out, &year, reductionkind::sum, -1, -1));
  EXPECT_TRUE(holdsCubeNumber(output(0), 9));
  EXPECT_TRUE(holdsCubeNumber(output(1), 12));
  EXPECT_TRUE(cube.isReduced(-1));
  // Missing sets fail before anything is mapped.
  cube.setReduced(false, -1);
  // Both vectors are empty although the cube has six inputs and two outputs. The failure shows in
  // the return value alone, and no error is recorded in the context.
  std::vector<IndexSelection> none;
  EXPECT_FALSE(cube.reduceAllMapped(none, none, reductionkind::sum, -1, -1));
  EXPECT_EQ(v.firstError(), kNoError);
}

// The same region x year cube kept as a table: records exist for (North,
// 2020) = 10 and (North, 2022) = 20 only.
class TableCubeTest : public CubePartTest {
 protected:
  // Each record row names one element of each dimension, and row 0 is left blank for the header.
  // The output table has a record for both regions, so output i belongs to region i.
  TableCubeTest() {
    ValueArray records(&v.context, 3, 2);
    records.at(1, 0).setString(L"North");
    records.at(1, 1).setString(L"2020");
    records.at(2, 0).setString(L"North");
    records.at(2, 1).setString(L"2022");
    EXPECT_TRUE(inputTable.buildFromRecords(&v.context, {&region, &year}, records, nullptr));
    outputTable.dimensions = {&region};
    outputTable.addRecord(0, 0);
    outputTable.addRecord(1, 1);
    cube.inputTable = &inputTable;
    cube.outputTable = &outputTable;
    cube.inputCount = 3;  // row 0 is the header row
    // The values run parallel to the table's rows: the leading 0 only fills the header's place,
    // and 10 and 20 belong to records 1 and 2.
    cube.inputValues = cubeValuesOf(&v.context, {0, 10, 20});
  }

  TableIndex inputTable;
  TableIndex outputTable;
};

// North averages over the two records it has, (10 + 20) / 2 = 15, not over three years. South has
// none, so its average divides by zero. Year starts at 1 here so that the restored index can be
// told from a reset to 0.
TEST_F(TableCubeTest, MissingRecordsDoNotCount) {
  year.putIndex(1, -1);
  ASSERT_TRUE(cube.reduce(&year, reductionkind::average, -1, -1));
  EXPECT_TRUE(holdsCubeNumber(output(0), 15));
  EXPECT_TRUE(test::holdsError(&output(1), errorvalue::div0));
  EXPECT_EQ(year.currentIndex(-1), 1);  // put back
}

// Only North has a record for 2022. South's result is a real integer 0, not an empty value, and
// the index 3 lies outside year.
TEST_F(TableCubeTest, APickWithoutARecordIsTheIntegerZero) {
  ASSERT_TRUE(cube.reduceTable(&year, reductionkind::pick, 2, -1));
  EXPECT_TRUE(holdsCubeNumber(output(0), 20));
  EXPECT_EQ(output(1).kind, kind::integer);
  EXPECT_EQ(output(1).number, 0);
  cube.setReduced(false, -1);
  EXPECT_FALSE(cube.reduceTable(&year, reductionkind::pick, 3, -1));
}

TEST_F(TableCubeTest, RecordsOutsideTheValuesFail) {
  // Rows 0 and 1 remain, while the table still refers to row 2, so the reduction must fail instead
  // of reading past the values.
  cube.inputCount = 2;  // the row of (North, 2022) is missing
  EXPECT_FALSE(cube.reduce(&year, reductionkind::sum, -1, -1));
  cube.setReduced(false, -1);
  cube.outputTable = nullptr;
  EXPECT_FALSE(cube.reduceTable(&year, reductionkind::sum, -1, -1));
}

// A dependency analysis over four decision variables, collecting now.
void startDependencyAnalysis(Context& context) {
  // Dependencies are gathered only while the evaluator is collecting, so both the evaluator and
  // its flag are needed besides the context's own flag. The count of four must agree with the size
  // of the sets the tests build.
  context.evaluator = std::make_unique<CEvaluator>(&context);
  context.evaluator->collecting = 1;
  context.dependencyAnalysis = true;
  context.decisionVariableCount = 4;
}

TEST_F(TableCubeTest, DependenciesUniteTheRecordsFound) {
  startDependencyAnalysis(v.context);
  // Input sets are indexed by table row just as the values are, so the header needs an empty set
  // of its own. Record 1 then depends on variable 1 and record 2 on variable 3; both belong to
  // North, and South stays empty.
  cube.inputSets.resize(1);  // the header row
  cube.inputSets.push_back(positionSetOf(4, {1}));
  cube.inputSets.push_back(positionSetOf(4, {3}));
  cube.outputSets.resize(2);
  ASSERT_TRUE(cube.reduceDependencies(&year, reductionkind::average, -1));
  EXPECT_EQ(positionsOf(cube.outputSets[0]), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(cube.outputSets[1].count(), 0);
  EXPECT_EQ(year.currentIndex(-1), 0);
}

// Dependency sets: element i depends on decision variable i % 4 + 1.
class CubeDependenciesTest : public CubePartTest {
 protected:
  CubeDependenciesTest() {
    startDependencyAnalysis(v.context);
    // The six elements depend on variables 1, 2, 3, 4, 1, 2 in linear order. North owns elements
    // 0, 2, 4 and so variables 1 and 3; South owns 1, 3, 5 and so 2 and 4.
    for (std::int32_t i = 0; i < 6; ++i) cube.inputSets.push_back(positionSetOf(4, {i % 4 + 1}));
    cube.outputSets.resize(2);
  }
};

TEST_F(CubeDependenciesTest, EachResultUnitesItsElementsSets) {
  ASSERT_TRUE(cube.reduceDependencies(&year, reductionkind::sum, -1));
  EXPECT_EQ(positionsOf(cube.outputSets[0]), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(positionsOf(cube.outputSets[1]), (std::vector<std::int32_t>{2, 4}));
  EXPECT_EQ(cube.recordedKind, reductionkind::sum);
  // Year's place in the cube's dimension list, counted from 0.
  EXPECT_EQ(cube.recordedPosition, 1);
  EXPECT_FALSE(cube.reductionRecorded());  // the analysis is still on
  // The recorded reduction is reported only once the analysis has ended.
  v.context.dependencyAnalysis = false;
  EXPECT_TRUE(cube.reductionRecorded());
}

// Element 1 alone would give North just variable 3, the set of linear position 2. The result is
// {1, 3}, the same as for a sum, while the picked element is recorded separately.
TEST_F(CubeDependenciesTest, APickedElementStillCoversTheWholeDimension) {
  ASSERT_TRUE(cube.reduceDependencies(&year, reductionkind::pick, 1));
  EXPECT_EQ(cube.recordedElement, 1);
  EXPECT_EQ(positionsOf(cube.outputSets[0]), (std::vector<std::int32_t>{1, 3}));
}

// The fixture's two outputs do not fit a single result, so the first call is refused. With one
// output, the six sets unite to all four variables.
TEST_F(CubeDependenciesTest, TheWholeCubeNeedsOneOutput) {
  EXPECT_FALSE(cube.reduceDependencies(nullptr, reductionkind::sum, -1));
  cube.outputCount = 1;
  ASSERT_TRUE(cube.reduceDependencies(nullptr, reductionkind::sum, -1));
  EXPECT_EQ(cube.outputSets[0].count(), 4);
  EXPECT_EQ(cube.outputSets[0].denseCount, 4);
}

// Without collecting, the call succeeds and does nothing: no kind is recorded and the output sets
// stay empty.
TEST_F(CubeDependenciesTest, NothingHappensOutsideTheAnalysis) {
  v.context.evaluator->collecting = 0;
  EXPECT_TRUE(cube.reduceDependencies(&year, reductionkind::sum, -1));
  EXPECT_EQ(cube.recordedKind, 0);
  EXPECT_EQ(cube.outputSets[0].count(), 0);
}

}  // namespace
