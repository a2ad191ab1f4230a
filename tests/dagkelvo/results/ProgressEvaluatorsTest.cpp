/*
 * Drives the progress evaluators and the message evaluator against a host's tracker, first one
 * call at a time and then inside whole solver runs. On a call, OSEvaluator copies the engine's
 * statistics into the tracker when the stage is an optimization, reports progress and returns a
 * code that tells the solver whether to go on. OSMIPEvaluator adds the integer gap, and
 * OSMessageCallbackEvaluator turns solver messages into the tracker's progress text. The stage
 * type and the timed-out flag come from the tracker's own state, so tests set them there.
 */
#include "dagkelvo/results/ProgressEvaluators.h"

#include "brennix/problem/CDAGProblem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DAG::Kelvo {
namespace {

// A host's tracker: counts progress calls and answers stop requests; its
// overridden getters must not be consulted by the evaluators.
class HostTracker : public WorkflowTracker {
 public:
  bool stopCallback() const override { return stop; }
  void progressCallback() const override { ++progressCalls; }
  const Vexaro::WString& getCurrentStageType() const override { return decoy; }
  // Answers the opposite of the real flag, so an evaluator asking this getter would swap stop
  // codes 2 and 3.
  bool getTimedOut() const override { return !WorkflowTracker::getTimedOut(); }

  bool stop = false;
  mutable int progressCalls = 0;
  // Names the wrong stage for the optimization tests: an evaluator that believed it would copy no
  // statistics.
  Vexaro::WString decoy = L"simulation";
};

// Gives the problem statistics that all differ, so a value copied to the wrong field shows up.
struct EvaluatorRun : ::testing::Test {
  EvaluatorRun() {
    auto& stats = problem.get_EngineStats();
    stats.set_Milliseconds(12);
    stats.set_Iterations(3);
    stats.set_Subproblems(4);
    stats.set_LocalSolutions(5);
    stats.Set(L"Integer Gap", 0.25);
    // Of the two objective values, the first, 11, is the one expected in the progress information.
    problem.set_ObjectiveFinalValue({11.0, 2.0});
  }
  // Puts the evaluator in the problem's slot for its kind and returns the code that calling the
  // slot yields.
  std::int32_t evaluate(Corvane::IEvaluator& evaluator, std::int32_t kind) {
    auto& slot = problem.get_Evaluators()[kind];
    slot.set_Evaluator(&evaluator);
    return slot.Call();
  }

  Corvane::DAG::CDAGProblem problem;
  HostTracker tracker;
};

TEST_F(EvaluatorRun, OptimizationCopiesStatisticsAndObjective) {
  tracker.state().currentStageType = L"optimization";
  OSEvaluator evaluator(&tracker);
  EXPECT_EQ(evaluate(evaluator, kProgressEvaluationKind), 0);
  // This refers to the tracker's own record, so the gap that the second evaluator writes further
  // down can be read through it.
  const ProgressInfo& progress = tracker.getProgressInformation();
  EXPECT_EQ(progress.elapsedMilliseconds, 12);
  EXPECT_EQ(progress.iterations, 3);
  EXPECT_EQ(progress.subProblems, 4);
  EXPECT_EQ(progress.localSolutions, 5);
  EXPECT_EQ(progress.objective, 11.0);
  EXPECT_EQ(tracker.progressCalls, 1);

  OSMIPEvaluator mip(&tracker);
  EXPECT_EQ(evaluate(mip, kMIPEvaluationKind), 0);
  EXPECT_EQ(progress.integerGap, 0.25);
  // The integer gap evaluator does not report progress, so the count stays at 1.
  EXPECT_EQ(tracker.progressCalls, 1);
}

TEST_F(EvaluatorRun, SimulationCopiesNothingButStillReportsAndStops) {
  tracker.state().currentStageType = L"simulation";
  tracker.stop = true;
  OSEvaluator evaluator(&tracker);
  EXPECT_EQ(evaluate(evaluator, kProgressEvaluationKind), 2);
  OSMIPEvaluator mip(&tracker);
  // The stop request is answered by the progress evaluator with 2; the integer gap evaluator
  // returns 0 all the same.
  EXPECT_EQ(evaluate(mip, kMIPEvaluationKind), 0);
  EXPECT_EQ(tracker.getProgressInformation().iterations, 0);
  // NaN stands for a gap that has not been reported.
  EXPECT_TRUE(std::isnan(tracker.getProgressInformation().integerGap));
  EXPECT_EQ(tracker.progressCalls, 1);
}

TEST_F(EvaluatorRun, StopCodesFollowTheStopAnswerAndTheTimedOutFlag) {
  struct Case {
    bool stop;
    bool timedOut;
    std::int32_t code;
  };
  // The timed-out flag matters only together with a stop answer, turning 2 into 3. Alone it does
  // not stop the run.
  for (const Case c : {Case{true, true, 3}, Case{true, false, 2}, Case{false, true, 0},
                       Case{false, false, 0}}) {
    tracker.stop = c.stop;
    tracker.setTimedOut(c.timedOut);
    OSEvaluator evaluator(&tracker);
    EXPECT_EQ(evaluate(evaluator, kProgressEvaluationKind), c.code) << c.stop << c.timedOut;
  }
}

TEST_F(EvaluatorRun, MissingTrackerOrGapChangesNothing) {
  OSEvaluator noTracker(nullptr);
  EXPECT_EQ(evaluate(noTracker, kProgressEvaluationKind), 0);
  // A fresh problem has no Integer Gap statistic, so the tracker's gap must stay NaN even in an
  // optimization stage.
  Corvane::DAG::CDAGProblem noGap;
  tracker.state().currentStageType = L"optimization";
  OSMIPEvaluator mip(&tracker);
  auto& slot = noGap.get_Evaluators()[kMIPEvaluationKind];
  slot.set_Evaluator(&mip);
  EXPECT_EQ(slot.Call(), 0);
  EXPECT_TRUE(std::isnan(tracker.getProgressInformation().integerGap));
}

TEST_F(EvaluatorRun, MessagesBecomeTheProgressMessage) {
  struct Case {
    std::int32_t type;
    const wchar_t* text;
    double value;
    double maximum;
    const wchar_t* message;
  };
  OSMessageCallbackEvaluator evaluator(&tracker);
  // Adding 1 to the mask lets a message type through that the evaluator has no text for.
  Corvane::CSolverMsgCallback callback(problem, kProgressMessageMask | 1, &evaluator);
  // Type 64 gives a percentage of value over maximum, so 1 of 4 is 25%. A maximum of zero or less
  // leaves the percentage out. Types 8 and 16 are status texts, and type 1 empties the message yet
  // still counts as a progress call.
  const Case cases[] = {
      {64, L"", 1, 4, L"[Progress] 25.000000%"},
      {64, L"Trials ", 3, 3, L"[Progress] Trials 100.000000%"},
      {64, L"Trials ", 1, 0, L"[Progress] Trials "},
      {64, L"", 1, -2, L"[Progress] "},
      {8, L"", 0, 0, L"[Status] "},
      {16, L"Solved.", 0, 0, L"[Status] Solved."},
      {1, L"ignored", 0, 0, L""},
  };
  int calls = 0;
  for (const Case& c : cases) {
    callback.Deliver(c.type, c.text, c.value, c.maximum);
    EXPECT_EQ(std::wstring(tracker.getProgressMessage()), c.message) << c.type << c.text;
    EXPECT_EQ(tracker.progressCalls, ++calls);
  }
  OSMessageCallbackEvaluator noTracker(nullptr);
  Corvane::CSolverMsgCallback silent(problem, kProgressMessageMask, &noTracker);
  silent.Deliver(8, L"x", 0, 0);
  // Without a tracker the message is dropped and the earlier count stands.
  EXPECT_EQ(tracker.progressCalls, calls);
}

// The evaluators attached as a stage runner attaches them, through a whole
// run: an optimization reports its statistics, a simulation stops after
// its first simulation when the tracker asks.
TEST(ProgressEvaluatorsInARun, OptimizationReportsAndSimulationStops) {
  using namespace Corvane::DAG;
  HostTracker tracker;
  tracker.state().currentStageType = L"optimization";
  OSEvaluator evaluator(&tracker);
  OSMessageCallbackEvaluator messages(&tracker);
  CDAGProblem optimization;
  optimization.get_Evaluators()[kProgressEvaluationKind].set_Evaluator(&evaluator);
  Corvane::CSolverMsgCallback callback(optimization, kProgressMessageMask, &messages);
  optimization.Load(LR"M({"variables": {"x": {"value": 0, "lower": 0, "upper": 3}},
                          "constraints": {"c": {"formula": "=2*x", "upper": 4}},
                          "objective": {"formula": "=5*x", "sense": "max"}})M",
                    Load_Format_Optimization, L"");
  optimization.Optimize(DAGSolve_Type_Default, 0);
  // The constraint 2x <= 4 binds before the upper bound of 3, so x is 2 and the objective 5 * 2 =
  // 10.
  EXPECT_EQ(tracker.getProgressInformation().objective, 10);
  EXPECT_EQ(std::wstring(tracker.getProgressMessage()), L"[Status] Optimal solution found.");

  // The same evaluator serves the second run, because it reads the stage from the tracker at each
  // call.
  tracker.state().currentStageType = L"simulation";
  tracker.stop = true;
  // Cleared so that the final count covers the simulation alone.
  tracker.progressCalls = 0;
  CDAGProblem simulation;
  simulation.get_Evaluators()[kProgressEvaluationKind].set_Evaluator(&evaluator);
  Corvane::CSolverMsgCallback simulationCallback(simulation, kProgressMessageMask, &messages);
  simulation.Load(LR"M({"uncertainVariables": {"u": {"formula": "=QorUniform(0,1)"}},
                        "uncertainFunctions": {"out": {"formula": "=u"}},
                        "engineSettings": {"trials": 20, "simulations": 3}})M",
                  Load_Format_Simulation, L"");
  simulation.Simulate(-1);
  EXPECT_EQ(simulation.get_SimulateStatus(), Simulate_Status_Stopped);
  // Three simulations were asked for, but the stop answer after the first ends the run.
  EXPECT_EQ(simulation.get_NumSimulations(), 1);
  EXPECT_EQ(std::wstring(tracker.getProgressMessage()), L"[Status] Stopped by request.");
  EXPECT_EQ(tracker.progressCalls, 4);  // messages 8, 64 and 16, and one evaluation
}

}  // namespace
}  // namespace DAG::Kelvo
