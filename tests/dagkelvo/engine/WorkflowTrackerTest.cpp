/*
 * Checks that a WorkflowTracker shows through its getters what is written to its state record, and
 * how that record behaves when trackers are copied, moved or subclassed. state() can be called on
 * a const tracker and still gives a writable record, so a caller holding a const reference can
 * report progress. Stop flags travel the other way, from the host to whoever polls the getters.
 * The last test separates virtual calls from calls qualified with the base class, because the two
 * may give different answers.
 */
#include "dagkelvo/engine/WorkflowTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <utility>

namespace DAG::Kelvo {
namespace {

TEST(WorkflowTracker, DefaultsAreEmptyNeverStopAndHaveNoIntegerGap) {
  const WorkflowTracker tracker;
  EXPECT_EQ(tracker.getNumStages(), 0);
  EXPECT_EQ(tracker.getNumSolvedStages(), 0);
  EXPECT_TRUE(tracker.getStages().empty());
  EXPECT_TRUE(tracker.getCurrentStage().empty());
  EXPECT_TRUE(tracker.getCurrentStageType().empty());
  EXPECT_TRUE(tracker.getProgressMessage().empty());
  EXPECT_FALSE(tracker.getCompleted());
  EXPECT_FALSE(tracker.getTerminated());
  EXPECT_FALSE(tracker.getTimedOut());
  EXPECT_FALSE(tracker.stopCallback());
  // The gap starts as NaN, which means not known yet. NaN compares unequal even to itself, so the
  // check needs std::isnan and not EXPECT_EQ.
  EXPECT_TRUE(std::isnan(tracker.getProgressInformation().integerGap));
  EXPECT_EQ(tracker.getProgressInformation().iterations, 0);
  EXPECT_FALSE(tracker.state().saveRequested);
}

TEST(WorkflowTracker, GettersShowTheStateTheEngineWrites) {
  const WorkflowTracker tracker;
  auto& state = tracker.state();
  state.stages.push_back(L"A");
  state.stages.push_back(L"B");
  // The count of stages is set by hand beside the list, while getNumSolvedStages is expected to
  // give 1 after a single push to solvedStages.
  state.numStages = 2;
  state.currentStage = L"B";
  state.currentStageType = L"optimization";
  state.solvedStages.push_back(L"A");
  state.progressInformation.iterations = 7;
  state.progressMessage = L"[Status] x";
  state.completed = true;
  EXPECT_EQ(tracker.getNumStages(), 2);
  EXPECT_EQ(tracker.getStages().size(), 2u);
  EXPECT_EQ(tracker.getNumSolvedStages(), 1);
  EXPECT_EQ(tracker.getSolvedStages()[0], L"A");
  EXPECT_EQ(tracker.getCurrentStage(), L"B");
  EXPECT_EQ(tracker.getCurrentStageType(), L"optimization");
  EXPECT_EQ(tracker.getProgressInformation().iterations, 7);
  EXPECT_EQ(tracker.getProgressMessage(), L"[Status] x");
  EXPECT_TRUE(tracker.getCompleted());
}

TEST(WorkflowTracker, SettersAndSaveRequestChangeTheState) {
  WorkflowTracker tracker;
  tracker.setTerminated(true);
  tracker.setTimedOut(true);
  tracker.saveDatabase(L"/tmp/r.db");
  EXPECT_TRUE(tracker.getTerminated());
  EXPECT_TRUE(tracker.getTimedOut());
  // saveDatabase is expected to leave a request and a path in the record, for the reader of the
  // state to act on.
  EXPECT_TRUE(tracker.state().saveRequested);
  EXPECT_EQ(tracker.state().saveDatabasePath, L"/tmp/r.db");
}

TEST(WorkflowTracker, TheTerminatedFlagMayBeSetFromAnotherThread) {
  const WorkflowTracker tracker;
  // setTerminated is called here on a const tracker. The join comes before the read, so the new
  // value must be visible by then.
  std::thread host([&] { tracker.setTerminated(true); });
  host.join();
  EXPECT_TRUE(tracker.getTerminated());
}

TEST(WorkflowTracker, CopiesAreIndependentAndMovesTakeTheState) {
  WorkflowTracker source;
  source.state().solvedStages.push_back(L"A");
  source.setTerminated(true);
  WorkflowTracker copy(source);
  // This push comes after the copy, so the copy must still count one solved stage while the source
  // has two.
  source.state().solvedStages.push_back(L"B");
  EXPECT_EQ(copy.getNumSolvedStages(), 1);
  EXPECT_TRUE(copy.getTerminated());

  WorkflowTracker assigned;
  // The address of the record tells copying from moving: a copy assignment fills the existing
  // record, while a move hands over the source's record itself.
  const WorkflowTrackerState* ownRecord = &assigned.state();
  assigned = source;
  EXPECT_EQ(&assigned.state(), ownRecord);  // copy assignment keeps its own record
  EXPECT_EQ(assigned.getNumSolvedStages(), 2);
  // The alias makes the next line a self-assignment, which must not empty the lists before reading
  // them.
  auto& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.getNumSolvedStages(), 2);

  const WorkflowTrackerState* sourceRecord = &source.state();
  WorkflowTracker moved(std::move(source));
  EXPECT_EQ(&moved.state(), sourceRecord);
  WorkflowTracker target;
  target = std::move(moved);
  EXPECT_EQ(&target.state(), sourceRecord);
  source = std::move(target);  // a moved-from tracker takes a new state by move
  EXPECT_EQ(source.getNumSolvedStages(), 2);
}

// A host's subclass: its overrides change what the host sees, and the
// hooks reach it through the virtual table.
class StoppingTracker : public WorkflowTracker {
 public:
  bool getTerminated() const override { return true; }
  const Vexaro::WString& getCurrentStageType() const override { return kind_; }
  bool stopCallback() const override { return true; }
  void onStageSolve() const override { ++solvedCalls; }
  // Mutable because onStageSolve is const and still has to count its calls.
  mutable int solvedCalls = 0;

 private:
  Vexaro::WString kind_ = L"simulation";
};

TEST(WorkflowTracker, TheEngineReadsTheFlagsThroughTheBaseGettersAndHooksVirtually) {
  StoppingTracker host;
  host.state().currentStageType = L"optimization";
  // Through a base reference, a plain call reaches the host's override, while a call qualified
  // with WorkflowTracker:: skips it and reads the record. So getTerminated gives true and then
  // false on the same object, and the stage type reads "optimization" although the override would
  // say "simulation".
  const WorkflowTracker& seen = host;
  EXPECT_TRUE(seen.getTerminated());
  EXPECT_FALSE(seen.WorkflowTracker::getTerminated());
  EXPECT_EQ(seen.WorkflowTracker::getCurrentStageType(), L"optimization");
  EXPECT_TRUE(seen.stopCallback());
  seen.onStageSolve();
  EXPECT_EQ(host.solvedCalls, 1);
}

}  // namespace
}  // namespace DAG::Kelvo
