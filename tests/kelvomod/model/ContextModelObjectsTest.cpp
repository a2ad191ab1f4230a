#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TrialInfo.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;

// The context reaches the model layer's objects only through what that
// layer registered: their per-thread state is released with the context's
// thread arrays, and the trial information reads the trial dimension.
TEST(ContextModelObjects, ThreadArraysReleaseTheStatementsFlagsAndTrialsReadTheTrialDimension) {
  Context context;
  auto statement = std::make_unique<CJCodeObj>(statementkind::compound);
  ASSERT_TRUE(statement->prepareThreads(4));
  const CJCodeObj* held = statement.get();
  context.statements.push_back(std::move(statement));
  context.freeThreadArrays();
  EXPECT_EQ(held->slotDone, nullptr);

  Dimension& trials = context.dimensions->vecTrial();
  trials.count = 50;
  ASSERT_TRUE(trials.setCurrentIndex(7, -1));
  EXPECT_EQ(context.trialInfo().trialCount(-1), 50);
  EXPECT_EQ(context.trialInfo().currentTrial(-1), 7);
}
