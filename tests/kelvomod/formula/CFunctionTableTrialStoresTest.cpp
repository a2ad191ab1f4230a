/*
 * Checks how CFunctionTable stores trial results in the arrays the model keeps for uncertain
 * variables, time-series functions and boxed definitions. A store covers either a whole pass,
 * given as a trial vector with an offset, or a single trial, given as a plain value. Positions
 * count from 1, and a position without a usable number reads NaN. The fixture registers one object
 * of each sort with 300 trials and rebuilds the indexes before a test stores anything.
 */
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>

namespace kelvo {
namespace {

class TrialStoresTest : public ::testing::Test {
 protected:
  // This is SetUp and not a constructor because ASSERT_TRUE returns from the function, which a
  // constructor does not allow.
  void SetUp() override {
    registry().trialCount = 300;
    registry().addUncertainVar(1, nullptr, 1003, -1);
    UncertainFunction* function = registry().addUncertainFunction();
    function->cellCount = 3;
    context.model->modelFunctions().add();
    // Comes after the additions, since the stores find their targets by index; each object here
    // has index 1.
    ASSERT_TRUE(context.model->rebuildIndexes(true));
  }

  UncertainVarTable& registry() { return context.model->registry(); }
  std::span<const double> variableTrials() {
    const UncertainVar& v = *registry().at(1);
    if (!v.trialValues) return {};
    // One more than the trial count, because slot 0 is not a trial: 300 trials give 301 elements.
    return {v.trialValues.get(), static_cast<std::size_t>(v.recordedLength) + 1};
  }

  // A trial vector of n trials, trial i holding i / 10.
  void makeTrialVector(Value& v, std::int32_t n) {
    VectorValue vector;
    // A failed ASSERT leaves only this helper, and the calling test goes on with v unchanged.
    ASSERT_TRUE(vector.resize(n, &context));
    for (std::int32_t i = 1; i <= n; ++i) vector.setElement(i / 10.0, i);
    v.assign(vector);
  }

  Context context;
  // Declared after context, whose address it takes, and therefore destroyed before it.
  CFunctionTable table{&context};
};

TEST_F(TrialStoresTest, DistributionPassFillsItsPositionsOrNaN) {
  Value result(&context);
  makeTrialVector(result, 100);
  // A pass of 100 trials at offset 200 fills positions 201 to 300: trial 1 (0.1) goes to 201 and
  // trial 100 (10.0) to 300.
  ASSERT_TRUE(table.recordUncertainVarTrials(1, 0, 100, 200, result));
  ASSERT_EQ(variableTrials().size(), 301u);
  EXPECT_EQ(variableTrials()[201], 0.1);
  EXPECT_EQ(variableTrials()[300], 10.0);
  EXPECT_TRUE(std::isnan(variableTrials()[200]));

  // Another length, then a text: the positions become NaN, not the old data.
  Value shorter(&context);
  makeTrialVector(shorter, 99);
  // 99 trials do not match the pass length of 100, so the whole range becomes NaN. The store still
  // returns true.
  ASSERT_TRUE(table.recordUncertainVarTrials(1, 0, 100, 200, shorter));
  EXPECT_TRUE(std::isnan(variableTrials()[201]));
  EXPECT_TRUE(std::isnan(variableTrials()[300]));
  // Stores valid numbers again, so that the NaN after the text cannot be left over from the case
  // before.
  makeTrialVector(result, 100);
  ASSERT_TRUE(table.recordUncertainVarTrials(1, 0, 100, 200, result));
  Value text(&context);
  text.setString(L"x");
  ASSERT_TRUE(table.recordUncertainVarTrials(1, 0, 100, 200, text));
  EXPECT_TRUE(std::isnan(variableTrials()[250]));
}

// A reader that shares the recorded trials (a finished simulation's) keeps
// them as they were: the next stores write into a copy, which keeps the
// other trials, and then in place while the copy is the registry's alone.
TEST_F(TrialStoresTest, StoresLeaveSharedTrialsToTheirReaders) {
  Value result(&context);
  makeTrialVector(result, 100);
  ASSERT_TRUE(table.recordUncertainVarTrials(1, 0, 100, 0, result));
  // This second owner is what makes the array shared and forces the next store to copy it.
  const std::shared_ptr<double[]> reader = registry().at(1)->trialValues;
  Value number(&context);
  number.setNumber(-4);
  ASSERT_TRUE(table.recordUncertainVarTrials(1, 3, 1, 0, number));
  EXPECT_NE(registry().at(1)->trialValues, reader);
  EXPECT_EQ(reader[3], 0.3);
  EXPECT_EQ(variableTrials()[3], -4);
  EXPECT_EQ(variableTrials()[4], 0.4);
  EXPECT_TRUE(std::isnan(variableTrials()[101]));
  // A raw pointer on purpose: another shared_ptr would count as a reader and make the next store
  // copy again.
  const double* own = registry().at(1)->trialValues.get();
  ASSERT_TRUE(table.recordUncertainVarTrials(1, 5, 1, 0, number));
  EXPECT_EQ(registry().at(1)->trialValues.get(), own);
  EXPECT_EQ(variableTrials()[5], -4);
  EXPECT_EQ(reader[5], 0.5);
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(TrialStoresTest, DistributionTrialByTrialKeepsNumbersAndBooleans) {
  Value flag(&context);
  flag.setBoolean(true);
  ASSERT_TRUE(table.recordUncertainVarTrials(1, 7, 1, 0, flag));
  // For a variable, true is stored as 1.
  EXPECT_EQ(variableTrials()[7], 1);
  EXPECT_FALSE(table.recordUncertainVarTrials(1, 301, 1, 0, flag));  // past the trial count
  registry().trialCount = 0;
  // Trial 7 was accepted above; with a trial count of 0 no trial is in range. Neither refusal
  // records an error.
  EXPECT_FALSE(table.recordUncertainVarTrials(1, 7, 1, 0, flag));
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(TrialStoresTest, UnknownIndexRecords322) {
  Value number(&context);
  number.setNumber(1);
  EXPECT_FALSE(table.recordUncertainVarTrials(2, 1, 1, 0, number));
  EXPECT_EQ(context.errorCode, kErrorInvalidQorDefinition);
  Value cells(&context);
  // The value has to be an array, because a plain number would be refused for its kind and not for
  // the index.
  ASSERT_TRUE(cells.makeArray(1, 1));
  EXPECT_FALSE(table.recordUncertainFunctionTrials(5, 1, 1, 0, cells));
  // Indexes start at 1, so 0 is unknown too.
  EXPECT_FALSE(table.recordModelFunctionTrials(0, 1, 1, 0, number, -1));
  EXPECT_EQ(context.errorCount, 3);
}

TEST_F(TrialStoresTest, TimeSeriesPassGivesAMismatchedCellNaNInItsOwnColumn) {
  Value cells(&context);
  ASSERT_TRUE(cells.makeArray(1, 3));
  makeTrialVector(cells.array->at(0, 0), 100);
  makeTrialVector(cells.array->at(0, 1), 99);
  makeTrialVector(cells.array->at(0, 2), 100);
  ASSERT_TRUE(table.recordUncertainFunctionTrials(1, 0, 100, 200, cells));
  // The first index is the trial position and the second the cell, both counted from 1.
  double** trials = registry().uncertainFunctionAt(1)->trialValues;
  EXPECT_EQ(trials[201][1], 0.1);
  EXPECT_TRUE(std::isnan(trials[201][2]));
  EXPECT_EQ(trials[201][3], 0.1);
  EXPECT_EQ(trials[300][3], 10.0);
}

TEST_F(TrialStoresTest, TimeSeriesTrialByTrialStoresOnlyNumbers) {
  Value cells(&context);
  // Cells are taken row by row: (0, 0), (0, 1) and (1, 0) become columns 1 to 3, and the 8 in (1,
  // 1) is dropped.
  ASSERT_TRUE(cells.makeArray(2, 2));  // four cells, the function keeps three
  cells.array->at(0, 0).setNumber(4);
  cells.array->at(0, 1).setBoolean(true);
  cells.array->at(1, 0).setNumber(6);
  cells.array->at(1, 1).setNumber(8);
  ASSERT_TRUE(table.recordUncertainFunctionTrials(1, 5, 1, 0, cells));
  double** trials = registry().uncertainFunctionAt(1)->trialValues;
  EXPECT_EQ(trials[5][1], 4);
  // A boolean cell gives NaN here, whereas a variable's trial keeps it as a number.
  EXPECT_TRUE(std::isnan(trials[5][2]));
  EXPECT_EQ(trials[5][3], 6);
  Value number(&context);
  number.setNumber(1);
  EXPECT_FALSE(table.recordUncertainFunctionTrials(1, 5, 1, 0, number));  // not an array
}

TEST_F(TrialStoresTest, BoxedDefinitionKeepsItsResultAndTrials) {
  Value number(&context);
  number.setNumber(2.5);
  // The last argument is -1 outside worker threads; such a store also keeps the value as the
  // entry's result.
  ASSERT_TRUE(table.recordModelFunctionTrials(1, 3, 1, 0, number, -1));
  ModelFunctionEntry* entry = context.model->modelFunctions().at(1);
  EXPECT_EQ(entry->result.number, 2.5);
  EXPECT_EQ(entry->trialValues[3], 2.5);
  // The first store sets the length to all 300 trials, although only trial 3 has a number.
  EXPECT_EQ(entry->recordedLength, 300);
  Value other(&context);
  other.setNumber(9);
  ASSERT_TRUE(table.recordModelFunctionTrials(1, 4, 1, 0, other, 2));  // a worker thread
  // The worker's 9 goes into trial 4 only, and the result stays 2.5.
  EXPECT_EQ(entry->result.number, 2.5);
  EXPECT_EQ(entry->trialValues[4], 9);
  context.trialRecording = false;
  // With recording off the call succeeds without storing the trial, so position 5 is still NaN.
  EXPECT_TRUE(table.recordModelFunctionTrials(1, 5, 1, 0, other, -1));
  EXPECT_TRUE(std::isnan(entry->trialValues[5]));
}

}  // namespace
}  // namespace kelvo
