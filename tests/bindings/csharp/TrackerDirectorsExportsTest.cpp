/*
 * Checks trackers whose virtual hooks are forwarded to plain functions, the way a C# subclass
 * overrides them. A director_connect call installs the functions, after which a hook can be
 * reached through its export or by a virtual call as the engine makes it; the SwigExplicit exports
 * run the base version and pass the callback by. The callbacks take no arguments, so they report
 * through counters at namespace scope, which the fixtures reset before each test. Copies, null
 * trackers and trackers not built by the binding are covered too, and one test lets a real model
 * run be stopped from inside a callback.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/TrackerDirectorsExports.h"
#include "kelvomod/engine/Modeler.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using Vexaro::Kelvo::ProgressTracker;

namespace {

int actionsHeard = 0;
// Gives the argument-less callbacks a way to reach their tracker. It has to be assigned before a
// hook fires, and it is valid only inside the test that set it, because that test deletes the
// tracker at its end.
ProgressTracker* reconnectedTracker = nullptr;

void hearAction() { ++actionsHeard; }

// Asks the run to stop, as a C# override calling setTerminated(true) does.
void stopAfterAction() {
  ++actionsHeard;
  reconnectedTracker->setTerminated(true);
}

// Disconnects its own tracker while it runs.
void hearActionOnce() {
  ++actionsHeard;
  // Replaces the connection through which this very call is running, so the director must cope
  // with its function pointer changing before the callback returns.
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(reconnectedTracker, nullptr);
}

}  // namespace

class TrackerDirectors : public RecordingCallbacks {
 protected:
  // The counter outlives a single test, so without this reset the hooks heard in one test would be
  // added to the next one's count.
  void SetUp() override {
    RecordingCallbacks::SetUp();
    actionsHeard = 0;
  }
};

TEST_F(TrackerDirectors, AConnectedCallbackReceivesEveryDispatchedCallAndNoExplicitOne) {
  ProgressTracker* tracker = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
  ASSERT_NE(tracker, nullptr);
  CSharp_Vexaro_Kelvo_ProgressTracker_onActionSolve(tracker);  // unconnected: the empty base
  EXPECT_EQ(actionsHeard, 0);
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(tracker, hearAction);
  CSharp_Vexaro_Kelvo_ProgressTracker_onActionSolve(tracker);
  tracker->onActionSolve();  // as the engine calls it, through the base class
  EXPECT_EQ(actionsHeard, 2);
  // The explicit form runs the base version even while a callback is connected, so the count stays
  // at 2. It is what lets an override call its base without calling itself again.
  CSharp_Vexaro_Kelvo_ProgressTracker_onActionSolveSwigExplicitProgressTracker(tracker);
  EXPECT_EQ(actionsHeard, 2);
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(tracker, nullptr);
  tracker->onActionSolve();
  EXPECT_EQ(actionsHeard, 2);
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(tracker);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(TrackerDirectors, ACopyTakesTheTrackerStateButNoConnection) {
  ProgressTracker* source = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
  source->setNumActions(3);
  source->addSolvedAction(L"fit");
  source->setTerminated(true);
  // Connecting the source before copying it gives the check a meaning: a copied connection would
  // raise the count when the copy's hook runs.
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(source, hearAction);
  ProgressTracker* copy = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_1(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getNumActions(), 3);
  EXPECT_EQ(copy->getSolvedActions(), Vexaro::StringVector{L"fit"});
  EXPECT_TRUE(copy->getTerminated());
  copy->onActionSolve();
  EXPECT_EQ(actionsHeard, 0);
  // A plain tracker copies as well, and becomes a director.
  const ProgressTracker plain;
  ProgressTracker* fromPlain = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_1(&plain);
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(fromPlain, hearAction);
  fromPlain->onActionSolve();
  EXPECT_EQ(actionsHeard, 1);
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(fromPlain);
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(copy);
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(source);
}

TEST_F(TrackerDirectors, ACallbackMayReconnectItsOwnTracker) {
  reconnectedTracker = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(reconnectedTracker, hearActionOnce);
  // The first call counts once and disconnects the tracker, and the second finds no callback, so
  // the total is 1.
  reconnectedTracker->onActionSolve();
  reconnectedTracker->onActionSolve();
  EXPECT_EQ(actionsHeard, 1);
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(reconnectedTracker);
}

TEST_F(TrackerDirectors, NullTrackersAreReportedOrIgnored) {
  EXPECT_EQ(CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_1(nullptr), nullptr);
  ASSERT_EQ(reports().argumentNull.size(), 1u);
  EXPECT_EQ(reports().argumentNull[0], "Vexaro::Kelvo::ProgressTracker const & type is null");
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(
      nullptr, hearAction);  // checks nothing, reports nothing
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(nullptr);
  EXPECT_TRUE(reports().exceptions.empty());
  // A null tracker is recorded here as an exception, while the null copy source above went to
  // argumentNull. That is why the exceptions are checked to be empty just before.
  CSharp_Vexaro_Kelvo_ProgressTracker_onActionSolve(nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  // A tracker the binding did not build is no director: connecting leaves it alone.
  ProgressTracker plain;
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(&plain, hearAction);
  plain.onActionSolve();
  EXPECT_EQ(actionsHeard, 0);
}

TEST_F(TrackerDirectors, TheEngineReachesTheConnectedCallbackAfterEachAction) {
  kelvo::test::TempDirectory data;
  // The points lie on y = 2x + 1, for instance 4 gives 9, so the regression has an exact line to
  // fit.
  std::ofstream(data.path() / "train.csv") << "x,y\n1,3\n2,5\n3,7\n4,9\n";
  const std::wstring model =
      L"{dataSources: {train: {type: \"csv\", connection: \"train.csv\"}},"
      L" datasets: {d1: {binding: \"train\", targetCol: \"y\"}},"
      L" estimator: {e1: {type: \"regression\", algorithm: \"linearRegression\"}},"
      L" actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"e1\"},"
      L" p1: {action: \"predict\", fittedModel: \"fit1\", data: \"d1\"}}}";
  reconnectedTracker = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(reconnectedTracker, stopAfterAction);
  Vexaro::Kelvo::Modeler modeler;
  // The counts below are read through reconnectedTracker, so the modeler has to work on this very
  // tracker and not on a copy of it.
  modeler.setDataPath(data.path().wstring()).setProgressTracking(*reconnectedTracker);
  modeler.solveToString(model);
  EXPECT_EQ(actionsHeard, 1);
  // Both actions are counted although only fit1 was solved: the callback asked for the stop after
  // the first one, and p1 was not run.
  EXPECT_EQ(reconnectedTracker->getNumActions(), 2);
  EXPECT_EQ(reconnectedTracker->getSolvedActions(), Vexaro::StringVector{L"fit1"});
  EXPECT_EQ(modeler.getStatusCode(), Vexaro::Kelvo::StatusTerminated);
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(reconnectedTracker);
}

namespace {

int stagesHeard = 0;
int progressHeard = 0;
std::uint32_t stopAnswer = 0;

void hearStage() { ++stagesHeard; }
void hearProgress() { ++progressHeard; }
std::uint32_t answerStop() { return stopAnswer; }

}  // namespace

class WorkflowTrackerDirector : public RecordingCallbacks {
 protected:
  void SetUp() override {
    RecordingCallbacks::SetUp();
    stagesHeard = progressHeard = 0;
    stopAnswer = 0;
    tracker = CSharp_new_DAG_Kelvo_WorkflowTracker__SWIG_0();
    ASSERT_NE(tracker, nullptr);
  }
  // Only the exceptions must be empty here. Null-argument reports are allowed, since one test
  // provokes one on purpose.
  void TearDown() override {
    CSharp_delete_DAG_Kelvo_WorkflowTracker(tracker);
    EXPECT_TRUE(reports().exceptions.empty());
    RecordingCallbacks::TearDown();
  }
  std::uint32_t stop() const { return CSharp_DAG_Kelvo_WorkflowTracker_stopCallback(tracker); }
  std::uint32_t stopExplicitly() const {
    return CSharp_DAG_Kelvo_WorkflowTracker_stopCallbackSwigExplicitWorkflowTracker(tracker);
  }

  DAG::Kelvo::WorkflowTracker* tracker = nullptr;
};

TEST_F(WorkflowTrackerDirector, StopCallbackAsksTheConnectedFunctionAndOtherwiseTheBase) {
  EXPECT_EQ(stop(), 0u);
  CSharp_DAG_Kelvo_WorkflowTracker_director_connect(tracker, hearStage, answerStop, hearProgress);
  // Each non-zero answer has to become exactly 1. The value 0x100 would turn into 0 if just its
  // lowest byte were read, and 0x80000000 has nothing but its top bit set.
  const struct {
    std::uint32_t answer;
    std::uint32_t expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {0x100, 1}, {0x80000000u, 1}, {0xFFFFFFFFu, 1}};
  for (const auto& c : cases) {
    stopAnswer = c.answer;
    EXPECT_EQ(stop(), c.expected) << c.answer;
    EXPECT_EQ(tracker->stopCallback(), c.expected == 1) << c.answer;  // as the engine asks
    EXPECT_EQ(stopExplicitly(), 0u) << c.answer;
  }
  // A null in the middle place disconnects the stop hook alone, which then falls back to the base
  // and answers 0 even though stopAnswer is 2.
  CSharp_DAG_Kelvo_WorkflowTracker_director_connect(tracker, hearStage, nullptr, hearProgress);
  stopAnswer = 2;
  EXPECT_EQ(stop(), 0u);
  CSharp_DAG_Kelvo_WorkflowTracker_director_connect(tracker, nullptr, nullptr, nullptr);
  EXPECT_EQ(stop(), 0u);
}

TEST_F(WorkflowTrackerDirector, StageAndProgressHooksReachOnlyTheirOwnCallbacks) {
  CSharp_DAG_Kelvo_WorkflowTracker_onStageSolve(tracker);
  CSharp_DAG_Kelvo_WorkflowTracker_progressCallback(tracker);
  EXPECT_EQ(stagesHeard + progressHeard, 0);
  CSharp_DAG_Kelvo_WorkflowTracker_director_connect(tracker, hearStage, answerStop, hearProgress);
  CSharp_DAG_Kelvo_WorkflowTracker_onStageSolve(tracker);
  tracker->onStageSolve();
  CSharp_DAG_Kelvo_WorkflowTracker_progressCallback(tracker);
  CSharp_DAG_Kelvo_WorkflowTracker_onStageSolveSwigExplicitWorkflowTracker(tracker);
  CSharp_DAG_Kelvo_WorkflowTracker_progressCallbackSwigExplicitWorkflowTracker(tracker);
  // The export and the virtual call make two; the explicit call adds nothing.
  EXPECT_EQ(stagesHeard, 2);
  EXPECT_EQ(progressHeard, 1);
  // Each connect call replaces all three functions at once, so the nulls here clear the stage and
  // progress hooks connected before.
  CSharp_DAG_Kelvo_WorkflowTracker_director_connect(tracker, nullptr, answerStop, nullptr);
  tracker->onStageSolve();
  tracker->progressCallback();
  EXPECT_EQ(stagesHeard, 2);
  EXPECT_EQ(progressHeard, 1);
}

TEST_F(WorkflowTrackerDirector, ACopyTakesTheStateButStartsUnconnected) {
  tracker->setTerminated(true);
  tracker->setTimedOut(true);
  CSharp_DAG_Kelvo_WorkflowTracker_director_connect(tracker, hearStage, answerStop, hearProgress);
  // With the answer at 1, a copy that had inherited the connection would return 1 below instead of
  // the base's 0.
  stopAnswer = 1;
  DAG::Kelvo::WorkflowTracker* copy = CSharp_new_DAG_Kelvo_WorkflowTracker__SWIG_1(tracker);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->getTerminated());
  EXPECT_TRUE(copy->getTimedOut());
  EXPECT_EQ(CSharp_DAG_Kelvo_WorkflowTracker_stopCallback(copy), 0u);
  copy->onStageSolve();
  EXPECT_EQ(stagesHeard, 0);
  CSharp_delete_DAG_Kelvo_WorkflowTracker(copy);
  EXPECT_EQ(CSharp_new_DAG_Kelvo_WorkflowTracker__SWIG_1(nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"DAG::Kelvo::WorkflowTracker const & type is null"});
}
