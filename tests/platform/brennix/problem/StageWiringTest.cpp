/*
 * Checks how a CDAGProblem holds and hands out what is attached to it: parameters, parent pairs
 * with their loader, evaluators and a message callback. Small recording classes implement the
 * callback interfaces and store what they receive, so a test can attach one, trigger the call and
 * compare. The remaining tests cover stored identity, operations that refuse to run, and the
 * column rules of the data frame.
 */
#include "platform/brennix/problem/CDAGProblem.h"
#include "platform/brennix/problem/CEnvironment.h"
#include "platform/brennix/problem/CJSONCalculator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::DAG {
namespace {

TEST(StageWiring, ModelParametersAreCreatedAtZeroAndKeepTheirValues) {
  CDAGProblem problem;
  // Contains has to be asked first, because the lookup by index on the next line creates the
  // parameter with value 0.
  EXPECT_FALSE(problem.get_ModelParams().Contains(L"OptModel"));
  EXPECT_EQ(problem.get_ModelParams()[L"OptModel"].get_Value(), 0.0);
  problem.get_ModelParams()[L"LoadModelExceptions"].set_Value(1.0);
  // Parameter names are case-sensitive: this sets a second parameter, so the first still reads 1.
  problem.get_ModelParams()[L"loadmodelexceptions"].set_Value(5.0);
  EXPECT_EQ(problem.get_ModelParams()[L"LoadModelExceptions"].get_Value(), 1.0);
  EXPECT_EQ(problem.get_ModelParams()[L"LoadModelExceptions"].get_Name(), L"LoadModelExceptions");
}

class RecordingLoader : public IParentDataLoader {
 public:
  std::int32_t loadParentData(const CDAGProblemPair& pair, std::int32_t,
                              Data::CMemoryDataFrame& frame) override {
    // The frame is renamed in place, which shows the caller both that the loader ran and which
    // pair it received.
    frame.set_Name(pair.get_Key() + L"." + frame.get_Name());
    return 0;
  }
};

TEST(StageWiring, ParentPairsKeepOrderAndReplaceByKey) {
  CDAGProblem problem;
  RecordingLoader loader;
  auto& pairs = problem.get_Pairs();
  EXPECT_EQ(pairs.get_Loader(), nullptr);
  pairs.set_Loader(&loader);
  pairs.Set(L"B", L"b.json");
  pairs.Set(L"A", L"a.json");
  // Setting B again replaces its value but keeps its position, so the count stays 2 and B remains
  // ahead of A.
  pairs.Set(L"B", L"b2.json");
  ASSERT_EQ(pairs.get_Count(), 2u);
  EXPECT_EQ(pairs[0].get_Key(), L"B");
  EXPECT_EQ(pairs[0].get_Value(), L"b2.json");
  EXPECT_EQ(pairs[1].get_Key(), L"A");
  Data::CMemoryDataFrame frame;
  frame.set_Name(L"x.finalValue");
  EXPECT_EQ(pairs.get_Loader()->loadParentData(pairs[1], 0, frame), 0);
  EXPECT_EQ(frame.get_Name(), L"A.x.finalValue");
  EXPECT_THROW(pairs[2], std::out_of_range);
}

class AnsweringEvaluator : public IEvaluator {
 public:
  explicit AnsweringEvaluator(std::int32_t answer) : answer_(answer) {}
  std::int32_t Evaluate(CEvaluator& evaluator) override {
    // Keeps the address of the problem reached through the evaluator, so the test can check that
    // it is the one owning the slot.
    problem = &evaluator.get_Problem();
    return answer_;
  }
  CDAGProblem* problem = nullptr;

 private:
  std::int32_t answer_;
};

TEST(StageWiring, EvaluatorSlotsAnswerWithTheirEvaluatorOrContinue) {
  CDAGProblem problem;
  AnsweringEvaluator stop(2);
  auto& evaluators = problem.get_Evaluators();
  EXPECT_EQ(evaluators.Find(0x200000), nullptr);
  EXPECT_EQ(evaluators[2].Call(), 0);  // an empty slot lets the run continue
  // Calling through the empty slot 2 does not make Find report it; Find returns a slot here only
  // after an evaluator was set.
  EXPECT_EQ(evaluators.Find(2), nullptr);
  evaluators[0x200000].set_Evaluator(&stop);
  ASSERT_NE(evaluators.Find(0x200000), nullptr);
  EXPECT_EQ(evaluators.Find(0x200000)->Call(), 2);
  EXPECT_EQ(stop.problem, &problem);
}

class RecordingMessages : public IMessageCallbackEvaluator {
 public:
  void MessageCallback(CSolverMsgCallback& message) override {
    // Progress is recorded as a fraction of its maximum, so 1 of 4 reads 0.250000.
    seen.push_back(message.get_ClearTextMsg() + L"@" + std::to_wstring(message.get_MsgType()) +
                   L":" + std::to_wstring(message.get_ProgressValue() / message.get_ProgressMax()));
  }
  std::vector<std::wstring> seen;
};

TEST(StageWiring, MessagesOfTheMaskReachTheEvaluatorUntilTheCallbackGoes) {
  CDAGProblem problem;
  RecordingMessages messages;
  {
    // Construction registers the callback with the problem, and leaving this block destroys it,
    // which resets the problem's pointer to null. The recorder is declared outside the block so
    // that its messages can still be read afterwards.
    CSolverMsgCallback callback(problem, 8 + 16 + 64, &messages);
    ASSERT_EQ(problem.get_MessageCallback(), &callback);
    EXPECT_EQ(callback.get_MessageMask(), 88);
    callback.Deliver(64, L"p", 1, 4);
    // 32 is not among the bits of 88 = 8 + 16 + 64, so this message is dropped and only two are
    // recorded.
    callback.Deliver(32, L"ignored", 1, 1);
    callback.Deliver(8, L"s", 1, 2);
  }
  EXPECT_EQ(problem.get_MessageCallback(), nullptr);
  EXPECT_EQ(messages.seen, (std::vector<std::wstring>{L"p@64:0.250000", L"s@8:0.500000"}));
}

TEST(StageWiring, IdentityAndEnvironmentAreStored) {
  CDAGProblem problem;
  problem.set_Name(L"S");
  problem.set_ID(L"r1");
  problem.set_UserID(L"u");
  problem.set_DataPath(L"/d");
  EXPECT_EQ(problem.get_Name() + problem.get_ID() + problem.get_UserID() + problem.get_DataPath(),
            L"Sr1u/d");
  CJSONCalculator fromProblem(problem);
  EXPECT_EQ(fromProblem.get_Problem(), &problem);
  // The calculator refers to the problem but does not take over its name, S.
  EXPECT_EQ(fromProblem.get_Name(), L"");
  EXPECT_EQ(fromProblem.get_Status(), Calculate_Status_NotRun);
  EXPECT_EQ(fromProblem.get_Observations().get_Count(), 0);
  CEnvironment environment;
  EXPECT_TRUE(environment.get_AddExceptionSource());
  environment.set_AddExceptionSource(false);
  EXPECT_FALSE(environment.get_AddExceptionSource());
}

TEST(StageWiring, UnbuiltOperationsRefuseAsNotSupported) {
  CDAGProblem problem;
  CJSONCalculator calculator;
  // No external links: saving external results has nothing to do.
  EXPECT_NO_THROW(problem.SaveExternalResults());
  EXPECT_NO_THROW(calculator.SaveExternalResults());
  const std::vector<std::function<void()>> operations = {
      [&] { problem.Save(L"r.json", Save_Format_ResultDocument); },
      [&] { calculator.SaveResults(L"r.json"); },
  };
  for (std::size_t i = 0; i < operations.size(); ++i) {
    // A plain EXPECT_THROW could not inspect the exception, and both its code and its text matter
    // here. ADD_FAILURE does not stop the test, so the remaining operations still run.
    try {
      operations[i]();
      ADD_FAILURE() << "operation " << i << " did not throw";
    } catch (const CSolverException& e) {
      EXPECT_EQ(e.get_ErrorCode(), kSolverErrorNotSupported) << i;
      EXPECT_NE(e.get_Description().find(L"is not supported."), std::wstring::npos) << i;
    }
  }
}

TEST(StageWiring, FrameColumnsShareOneLength) {
  Data::CMemoryDataFrame frame;
  EXPECT_EQ(frame.get_NumRows(), 0u);
  frame.AddColumn(L"a", {1, 2});
  // Column a fixed the length at two rows, so a single value is refused. The refused column leaves
  // nothing behind: after b is added properly and a removed, exactly one column remains.
  EXPECT_THROW(frame.AddColumn(L"b", {1}), CSolverException);
  frame.AddColumn(L"b", {3, 4});
  frame.RemoveColumn(0);
  ASSERT_EQ(frame.get_NumColumns(), 1u);
  EXPECT_EQ(frame.get_Column(0).name, L"b");
  EXPECT_EQ(frame.get_NumRows(), 2u);
  // Column b moved down to index 0, so index 1 is now just past the end.
  EXPECT_THROW(frame.RemoveColumn(1), std::out_of_range);
}

}  // namespace
}  // namespace Corvane::DAG
