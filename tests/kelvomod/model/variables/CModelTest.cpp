/*
 * Exercises the model reached through a Context: declaring decision variables by cell or by name,
 * registering input cells and ranges, binding Values to the declared entries, and computing sweep
 * and slice positions. Tests that look entries up first declare them, then call rebuildIndexes,
 * and then read them by 1-based position or pass a Value to bindInputs. Refusals come back as
 * false or null, while a cell declared twice is recorded in the error fields of the Context. The
 * trial position is kept in a dimension of the Context, so once set it stays in force for later
 * reads in the same test.
 */
#include "kelvomod/model/variables/CModel.h"

#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include "support/FakeWorkbook.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvo {
namespace {

// Gives each test its own Context, and therefore a model without entries from other tests, plus a
// store for the Values it builds.
class CModelTest : public ::testing::Test {
 protected:
  CModel& model() { return *context.model; }

  static std::unique_ptr<CellLocation> rangeOf(std::int32_t sheet, std::int32_t row,
                                               std::int32_t column, std::int32_t lastRow,
                                               std::int32_t lastColumn) {
    auto at = std::make_unique<CellLocation>();
    at->set(sheet, row, column, lastRow, lastColumn, 0);
    return at;
  }

  // A Value standing for the range, its elements numbered 1, 2, ... row by row.
  Value& rangeValue(std::int32_t sheet, std::int32_t row, std::int32_t column, std::int32_t lastRow,
                    std::int32_t lastColumn) {
    // Each Value sits in its own allocation, so a returned reference stays valid when a later call
    // makes the vector grow.
    Value& v = *values.emplace_back(std::make_unique<Value>());
    v.context = &context;
    v.location = rangeOf(sheet, row, column, lastRow, lastColumn);
    // Only a range of several cells gets an array. A single cell holds the plain number 7, which
    // the binding tests look for as the stored value.
    if (lastRow > row || lastColumn > column) {
      EXPECT_TRUE(v.makeArray(lastRow - row + 1, lastColumn - column + 1));
      double n = 0;
      for (std::int32_t r = 0; r <= lastRow - row; ++r)
        for (std::int32_t c = 0; c <= lastColumn - column; ++c) v.array->at(r, c).setNumber(++n);
    } else {
      v.setNumber(7);
    }
    return v;
  }

  Context context;
  // Declared after the context that the Values point to, so they are destroyed before it.
  std::vector<std::unique_ptr<Value>> values;
};

TEST_F(CModelTest, DecisionVariableCellsAreDeclaredOnce) {
  // The arguments are book, sheet, column and row, with the column before the row; rangeOf takes
  // the row first. This call therefore declares row 3, column 2.
  EXPECT_TRUE(model().addVariableCell(0, 1, 2, 3));
  EXPECT_FALSE(model().addVariableCell(0, 1, 2, 3));  // the same cell
  EXPECT_FALSE(model().addVariableCell(0, 0, 2, 3));  // no sheet
  EXPECT_FALSE(model().addVariableCell(0, 1, 0, 3));
  EXPECT_FALSE(model().addVariableCell(0, 1, 2, -1));
  EXPECT_TRUE(model().addVariableCell(0, 2, 2, 3));   // another sheet
  // The refused calls above leave the count untouched; only the two accepted cells are in it.
  EXPECT_EQ(model().variableCount(), 2);
  EXPECT_TRUE(model().rebuildIndexes(false));
  ASSERT_NE(model().variableAt(1), nullptr);
  EXPECT_EQ(model().variableAt(1)->cell.row, 3);
  EXPECT_EQ(model().variableAt(1)->cell.column, 2);
  EXPECT_EQ(model().variableAt(1)->kind, static_cast<std::uint32_t>(kind::number));
  // Positions run from 1 to the count, and a position on either side gives null.
  EXPECT_EQ(model().variableAt(0), nullptr);
  EXPECT_EQ(model().variableAt(3), nullptr);
}

TEST_F(CModelTest, NamedVariablesDifferingOnlyInCaseAreRefused) {
  ModelElement* first = model().addNamedVariable(L"Price", nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 1);
  EXPECT_TRUE(first->named);
  // The refused name uses up no id: the next accepted name below gets 2.
  EXPECT_EQ(model().addNamedVariable(L"pRICE", nullptr), nullptr);
  EXPECT_TRUE(model().addVariableCell(0, 1, 1, 1));  // cell-based entries never match a name
  ModelElement* second = model().addNamedVariable(L"Cost", nullptr);
  ASSERT_NE(second, nullptr);
  // Ids number the named variables alone. The cell declared in between adds to the variable count,
  // which becomes 3, but not to the ids.
  EXPECT_EQ(second->id, 2);
  EXPECT_TRUE(model().rebuildIndexes(false));
  EXPECT_EQ(model().variableCount(), 3);
  // Names added after many others still meet them, in either case.
  for (int k = 1; k <= 1000; ++k)
    ASSERT_NE(model().addNamedVariable(L"v" + std::to_wstring(k), nullptr), nullptr) << k;
  // Each upper-case spelling must meet its lower-case entry however many names were added in
  // between.
  for (int k = 1; k <= 1000; ++k)
    EXPECT_EQ(model().addNamedVariable(L"V" + std::to_wstring(k), nullptr), nullptr) << k;
  EXPECT_EQ(model().addNamedVariable(L"cOST", nullptr), nullptr);
  ModelElement* last = model().addNamedVariable(L"V1001", nullptr);
  ASSERT_NE(last, nullptr);
  // Price and Cost took ids 1 and 2 and the loop 3 to 1002, so the next is 1003. The thousand
  // refused names used none.
  EXPECT_EQ(last->id, 1003);
}

TEST_F(CModelTest, InputCellsAreKeyedAndNeverOverlapDeclarations) {
  EXPECT_TRUE(model().registerInputCell(0, 1, 3, 2));   // key s1!r2c3
  EXPECT_FALSE(model().registerInputCell(0, 1, 3, 2));  // the same key
  // The last corner is overwritten below, so the zeros passed here never reach the model.
  auto reversed = rangeOf(1, 10, 5, 0, 0);
  reversed->lastRow = 8;  // corners given reversed: rows 10 to 8, columns 5 to 4
  reversed->lastColumn = 4;
  EXPECT_TRUE(model().registerInputRange(*reversed));
  EXPECT_FALSE(model().registerInputRange(*reversed));   // its key is the given corners'
  auto ordered = rangeOf(1, 8, 4, 10, 5);
  EXPECT_TRUE(model().registerInputRange(*ordered));     // another key; ranges are not checked
  // Column 4, row 9 lies within rows 8 to 10 and columns 4 to 5. The range given with reversed
  // corners covers the same cells.
  EXPECT_FALSE(model().registerInputCell(0, 1, 4, 9));   // inside a registered range
  EXPECT_TRUE(model().registerInputCell(0, 2, 4, 9));    // another sheet
  EXPECT_TRUE(model().addVariableCell(0, 1, 7, 7));
  EXPECT_FALSE(model().registerInputCell(0, 1, 7, 7));   // a decision variable
  // Rows 6 to 8 and columns 6 to 8 enclose the decision variable at row 7, column 7. Ranges may
  // overlap each other, but not a declared variable.
  EXPECT_FALSE(model().registerInputRange(*rangeOf(1, 6, 6, 8, 8)));
  EXPECT_FALSE(model().registerInputCell(0, 0, 1, 1));
}

TEST_F(CModelTest, TheAttachedWorkbooksActiveBookIsBookZero) {
  EXPECT_TRUE(model().registerInputCell(2, 1, 3, 2));  // no workbook: key [b2]s1!r2c3
  // From here on book 2 is treated as book 0. The key stored before the attachment keeps its book
  // prefix, so it does not collide with the new one.
  test::attachFakeWorkbook(context).activeBook = 2;
  EXPECT_TRUE(model().registerInputCell(2, 1, 3, 2));   // now key s1!r2c3
  EXPECT_FALSE(model().registerInputCell(0, 1, 3, 2));  // the same key
  EXPECT_FALSE(model().registerInputCell(2, 1, 3, 2));
  // Decision variable cells go through the same book conversion as input cells, so books 2 and 0
  // name one cell here while book 3 stays distinct.
  EXPECT_TRUE(model().addVariableCell(2, 1, 5, 5));
  EXPECT_FALSE(model().addVariableCell(0, 1, 5, 5));  // the same cell
  EXPECT_TRUE(model().addVariableCell(3, 1, 5, 5));   // another book
  auto range = rangeOf(1, 8, 1, 9, 2);
  range->book = 2;
  // The range covers rows 8 to 9 and columns 1 to 2. Because its book is converted as well, the
  // same range given with book 0 counts as a repeat.
  EXPECT_TRUE(model().registerInputRange(*range));
  range->book = 0;
  EXPECT_FALSE(model().registerInputRange(*range));
  EXPECT_FALSE(model().registerInputCell(0, 1, 1, 9));  // inside the range, stored with book 0
}

TEST_F(CModelTest, RangesNearTheSheetEndKeepTheirWholeKeys) {
  // Both keys have 33 characters and differ only in the last one.
  EXPECT_TRUE(model().registerInputRange(*rangeOf(10, 1048570, 16380, 1048576, 16383)));
  // A key cut off after 32 characters would make this range look like the first one, and it would
  // be refused as a repeat.
  EXPECT_TRUE(model().registerInputRange(*rangeOf(10, 1048570, 16380, 1048576, 16384)));
}

TEST_F(CModelTest, UncertainCellsHoldAtMostEightDistinctIds) {
  UncertainVar variable;
  variable.cell.sheet = 1;
  variable.cell.row = 4;
  variable.cell.column = 2;
  // One object serves for all the calls, so it is the id, not the pointer, that tells the entries
  // apart.
  for (std::int32_t id = 1; id <= 8; ++id) {
    variable.id = id;
    EXPECT_TRUE(model().addUncertainCell(&variable)) << id;
  }
  variable.id = 9;
  EXPECT_FALSE(model().addUncertainCell(&variable));
  variable.id = 3;
  EXPECT_FALSE(model().addUncertainCell(&variable));
  EXPECT_FALSE(model().addUncertainCell(nullptr));
  // Sheet numbers start at 1, so a cell on sheet 0 is refused as it is for the other declarations.
  variable.cell.sheet = 0;
  EXPECT_FALSE(model().addUncertainCell(&variable));
}

TEST_F(CModelTest, RebuildRefusesAClassFourCountThatDisagrees) {
  model().addParameter(1);
  model().addParameter(3);
  // Kind 9 is accepted and counted in the total of three, though the counts asked for kinds 1 to 3
  // add up to only two.
  model().addParameter(9);
  EXPECT_TRUE(model().rebuildIndexes(false));
  EXPECT_EQ(model().parameterCount(), 3);
  EXPECT_EQ(model().parameterCountOfKind(1), 1);
  EXPECT_EQ(model().parameterCountOfKind(2), 0);
  EXPECT_EQ(model().parameterCountOfKind(3), 1);
  model().setParameterFlag(2, 5);
  model().setParameterFlag(4, 5);  // ignored
  EXPECT_EQ(model().parameterAt(2)->flag, 5);
  // Setting the flag of position 4 neither fails nor creates an entry; the position still gives
  // null.
  EXPECT_EQ(model().parameterAt(4), nullptr);
}

TEST_F(CModelTest, ParameterSweepIsLinearOverTheTrialPosition) {
  // The point p of n gives lower + (p - 1) * (upper - lower) / (n - 1). With these settings p = 2
  // gives 1 + 1 * 2 / 4 = 1.5, and the last point meets the upper end.
  model().sweepLower = {1};
  model().sweepUpper = {3};
  model().sweepPoints = 5;
  Dimension& trials = context.dimensions->vecTrial();
  const double expected[] = {1, 1.5, 2, 2.5, 3};
  for (std::int32_t p = 1; p <= 5; ++p) {
    trials.putIndex(p, -1);
    // Starts at a number outside the sweep, so a call that returned true without storing a value
    // would be noticed.
    double value = -1;
    ASSERT_TRUE(model().parameterValueAt(1, value, -1)) << p;
    EXPECT_DOUBLE_EQ(value, expected[p - 1]) << p;
  }
  // Trial positions start at 1, so position 0 has no sweep value.
  trials.putIndex(0, -1);
  double value = -1;
  EXPECT_FALSE(model().parameterValueAt(1, value, -1));
}

TEST_F(CModelTest, ParameterTableGivesRowOfThePointAndNothingOutside) {
  // The rows are the sweep points and the columns the parameters, both asked for from 1: point 2
  // of parameter 2 is the second row's second entry, 21.
  model().valueTable = {{10, 20}, {11, 21}};
  model().sweepPoints = 2;
  Dimension& trials = context.dimensions->vecTrial();
  double value = 0;
  trials.putIndex(2, -1);
  ASSERT_TRUE(model().parameterValueAt(2, value, -1));
  EXPECT_EQ(value, 21);
  EXPECT_FALSE(model().parameterValueAt(3, value, -1));  // no such column
  trials.putIndex(3, -1);
  EXPECT_FALSE(model().parameterValueAt(1, value, -1));  // past the table
  EXPECT_FALSE(model().parameterValueAt(1, value, 0));   // no table of the slot
  // Back to a position inside the table, so that the refusal below comes from the missing points
  // and not from the position.
  trials.putIndex(1, -1);
  model().sweepPoints = 0;
  EXPECT_FALSE(model().parameterValueAt(1, value, -1));  // no points
}

TEST_F(CModelTest, RangeValueBindsItsElementsInDeclarationOrder) {
  // This variable lies outside the range and takes position 1, so the range's cells begin at
  // position 2 and a binding that simply counted from 1 would show.
  ASSERT_TRUE(model().addVariableCell(0, 1, 1, 1));
  for (std::int32_t column = 2; column <= 4; ++column)
    ASSERT_TRUE(model().addVariableCell(0, 1, column, 5));
  ASSERT_TRUE(model().rebuildIndexes(true));
  Value& row = rangeValue(1, 5, 2, 5, 4);
  EXPECT_TRUE(model().bindInputs(row));
  for (std::int32_t c = 0; c < 3; ++c) {
    // The cell in column 2 + c was declared as variable 2 + c, and it receives the number c + 1
    // that rangeValue stored there.
    EXPECT_EQ(row.array->at(0, c).binding, model().variableAt(2 + c)) << c;
    EXPECT_EQ(model().variableAt(2 + c)->currentValue, c + 1);
  }
  // The Value for the whole range is bound to the variable of its first element.
  EXPECT_EQ(row.binding, model().variableAt(2));
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(CModelTest, CellDeclaredTwiceIsBoundFirstAndReportedWithoutLocationAfter) {
  ASSERT_TRUE(model().addVariableCell(0, 1, 2, 2));
  // Declares the same cell a second time, as a class-4 input. Both declarations are accepted; the
  // clash shows only when a Value is bound.
  model().addClassFourInput(*rangeOf(1, 2, 2, 2, 2));
  ASSERT_TRUE(model().rebuildIndexes(true));
  Value& cell = rangeValue(1, 2, 2, 2, 2);
  EXPECT_TRUE(model().bindInputs(cell));
  // The decision pass runs first and its binding and stored value survive; the class-4 pass then
  // meets the bound cell and reports the double definition.
  EXPECT_EQ(cell.binding, model().variableAt(1));
  EXPECT_EQ(model().variableAt(1)->currentValue, 7);
  EXPECT_EQ(context.errorCode, kErrorDecisionVariableDefinedTwice);
  // Sheet 0 names no real cell, so the error carries no usable location.
  EXPECT_EQ(context.errorLocation->sheet, 0);

  // Bound already: the decision pass leaves it alone.
  Value& again = rangeValue(1, 2, 2, 2, 2);
  again.binding = model().variableAt(1);
  // The first binding already raised an error, so the check compares with this count rather than
  // with zero.
  const std::int32_t errors = context.errorCount;
  model().bindInputs(again);
  EXPECT_EQ(again.binding, model().variableAt(1));
  EXPECT_EQ(context.errorCount, errors + 1);  // only the class-4 pass complains
}

TEST_F(CModelTest, NamedVariablesAreMatchedByTheirCellsWithoutVariableCells) {
  CellRef at;
  at.sheet = 1;
  at.row = 3;
  at.column = 3;
  // The variable has a name and a defining cell, and no cell-based variable is declared beside it.
  // That is what leads the binding to compare the cells of named variables.
  ModelElement* named = model().addNamedVariable(L"x", &at);
  ASSERT_TRUE(model().rebuildIndexes(true));
  Value& cell = rangeValue(1, 3, 3, 3, 3);
  EXPECT_TRUE(model().bindInputs(cell));
  EXPECT_EQ(cell.binding, named);
  EXPECT_EQ(named->currentValue, 0);  // no value stored on this path
  // Row 4 is one below the variable's cell, so nothing matches and the call returns false.
  Value& other = rangeValue(1, 4, 3, 4, 3);
  EXPECT_FALSE(model().bindInputs(other));
}

TEST_F(CModelTest, BoundValuesTakeTheCurrentTrialOrParameterPoint) {
  // An uncertain variable reads its row of the trial table at the current trial.
  UncertainVarTable& registry = model().registry();
  UncertainVar* variable = registry.addUncertainVar(1, nullptr, 1003, -1);
  variable->role = 2;
  ASSERT_TRUE(model().rebuildIndexes(true));
  registry.trialCount = 3;
  // The matrix is indexed from 1: the variable's row is 1 and the trial's column is 2.
  ASSERT_TRUE(allocDoubleMatrix(1, 3, registry.uniformTrials));
  registry.uniformTrials[1][2] = 0.75;
  context.dimensions->vecTrial().putIndex(2, -1);
  Value source(&context), target(&context);
  source.setNumber(9);
  source.binding = variable;
  // The source holds 9, but its binding takes precedence, so the target receives 0.75 from the
  // trial table.
  target.assign(source);
  EXPECT_EQ(target.number, 0.75);

  // A decision variable reads the parameter sweep at the trial position.
  ModelElement decision;
  decision.role = 1;
  decision.elementIndex = 1;
  decision.currentValue = 5;
  model().sweepLower = {10};
  model().sweepUpper = {20};
  model().sweepPoints = 3;
  Value seeded(&context);
  seeded.seedVariable(decision);
  // The trial position is still 2 from above, so the sweep gives 10 + 1 * 10 / 2 = 15, which
  // replaces the current value 5.
  EXPECT_EQ(seeded.number, 15);
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(CModelTest, DerivativeSlicesGivePositionsWithinTheThreadsGroups) {
  model().sliceSize = 3;
  // The three numbers are the first variable of each group and the length of the groups.
  model().slice = {4, 10, 3};  // groups 4-6 and 10-12
  std::int32_t length = 0;
  // The length is both returned and written to the argument.
  EXPECT_EQ(model().sliceLength(length), 3);
  EXPECT_EQ(length, 3);
  // A position counts from 1 within its group, and 0 means outside: variable 6 gives 6 - 4 + 1 =
  // 3. Variable 12 is outside the one-group slice but gives 12 - 10 + 1 = 3 in the second group of
  // the pair. The group is -1 for the first and 1 for the second.
  const struct {
    std::int32_t variable;
    std::int32_t position;  // in the one-group slice
    std::int32_t pairPosition;
    std::int8_t group;
  } cases[] = {{3, 0, 0, 0},  {4, 1, 1, -1}, {6, 3, 3, -1}, {7, 0, 0, 0},
               {10, 0, 1, 1}, {12, 0, 3, 1}, {13, 0, 0, 0}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(model().slicePosition(c.variable), c.position) << c.variable;
    std::int8_t group = 0;
    EXPECT_EQ(model().pairSlicePosition(c.variable, group), c.pairPosition) << c.variable;
    // The group is compared only for variables inside the slice, since a position of 0 belongs to
    // neither group.
    if (c.pairPosition > 0) {
      EXPECT_EQ(group, c.group) << c.variable;
    }
  }
  model().slice = {4, 4, 3};  // both groups start together
  // Starts at a number that is no group, so the 0 expected below must have been written by the
  // call. Zero marks a variable that lies in both groups at once; its position is 5 - 4 + 1 = 2.
  std::int8_t group = 9;
  EXPECT_EQ(model().pairSlicePosition(5, group), 2);
  EXPECT_EQ(group, 0);
}

TEST_F(CModelTest, SymbolsDependOnFunctionRecordsOrTheirCells) {
  Symbol recorded(L"recorded"), overlapping(L"overlapping"), apart(L"apart"), flagged(L"flagged");
  recorded.value.location = rangeOf(1, 1, 1, 3, 3);
  // The cell at row 5, column 5 touches neither of the other areas, while the overlapping range
  // shares just the cell at row 3, column 3 with the recorded one.
  overlapping.value.location = rangeOf(1, 3, 3, 4, 4);
  apart.value.location = rangeOf(1, 5, 5, 5, 5);
  flagged.value.location = rangeOf(1, 2, 2, 2, 2);
  // The cell lies inside the recorded range, so only the differing flags keep it from counting as
  // dependent.
  flagged.value.location->flags = 1;
  // No function record exists yet, so there is nothing to depend on.
  EXPECT_FALSE(model().dependsOnCell(recorded));
  model().addFunctionRecord(0)->symbol = &apart;  // lists other than the third are not searched
  model().addFunctionRecord(CModel::kDependenceRecords)->symbol = &recorded;
  // The lists are numbered from 0 to 2; another number gives null instead of a record.
  EXPECT_EQ(model().addFunctionRecord(3), nullptr);
  EXPECT_TRUE(model().dependsOnCell(recorded));
  EXPECT_TRUE(model().dependsOnCell(overlapping));
  EXPECT_FALSE(model().dependsOnCell(apart));
  EXPECT_FALSE(model().dependsOnCell(flagged));
}

TEST_F(CModelTest, RunArraysAreReleasedBetweenRuns) {
  ASSERT_TRUE(model().addVariableCell(0, 1, 1, 1));
  ASSERT_TRUE(model().rebuildIndexes(false));
  model().variableAt(1)->threadCurrentValues = {1, 2};
  model().threadValueTables = {{{1}}, {{2}}};
  model().threadSlices = {{1, 1, 1}};
  model().valueTable = {{5}};
  model().releaseRunArrays();
  // The variable itself survives the release and can still be looked up; only its per-thread
  // values are dropped.
  EXPECT_TRUE(model().variableAt(1)->threadCurrentValues.empty());
  EXPECT_TRUE(model().threadValueTables.empty());
  EXPECT_TRUE(model().threadSlices.empty());
  EXPECT_EQ(model().valueTable.size(), 1u);  // the shared table stays
}

}  // namespace
}  // namespace kelvo
