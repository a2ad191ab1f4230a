/*
 * Drives a problem and a calculator through the hooks a host program attaches to them: named
 * parameters, parent result loaders, evaluators, message callbacks and stop requests. The fakes
 * defined between the tests record what reaches them and answer with fixed values, so a test can
 * check both the call and its effect. Data flows from a loader's table into a runtime parameter
 * while a model loads or executes, and from there into the formulas. Hooks are passed as raw
 * pointers, so a fake has to outlive the object that calls it. The last tests cover saving, where
 * a failed write must leave the old file, and the column rules of data frames.
 */
#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CEnvironment.h"
#include "brennix/problem/CJSONCalculator.h"
#include "kelvomod/runtime/StopRequest.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "support/BoundedChild.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::DAG {
namespace {

// Indexing by name creates a missing parameter with value 0, while Contains does not create it.
// Names are case-sensitive: writing 5 under the lower-case spelling makes a second parameter and
// leaves the first at 1.
TEST(StageWiring, ModelParametersAreCreatedAtZeroAndKeepTheirValues) {
  CDAGProblem problem;
  EXPECT_FALSE(problem.get_ModelParams().Contains(L"OptModel"));
  EXPECT_EQ(problem.get_ModelParams()[L"OptModel"].get_Value(), 0.0);
  problem.get_ModelParams()[L"LoadModelExceptions"].set_Value(1.0);
  problem.get_ModelParams()[L"loadmodelexceptions"].set_Value(5.0);
  EXPECT_EQ(problem.get_ModelParams()[L"LoadModelExceptions"].get_Value(), 1.0);
  EXPECT_EQ(problem.get_ModelParams()[L"LoadModelExceptions"].get_Name(), L"LoadModelExceptions");
}

// Prefixes the frame's name with the pair's key, so a test can see from the frame which pair and
// which data name the call received.
class RecordingLoader : public IParentDataLoader {
 public:
  std::int32_t loadParentData(const CDAGProblemPair& pair, std::int32_t,
                              Data::CMemoryDataFrame& frame) override {
    frame.set_Name(pair.get_Key() + L"." + frame.get_Name());
    return 0;
  }
};

// Setting a key again changes its value in place: B, A, B leaves two pairs, with B still at index
// 0 holding b2.json. An index equal to the count throws instead of adding a pair.
TEST(StageWiring, ParentPairsKeepOrderAndReplaceByKey) {
  CDAGProblem problem;
  RecordingLoader loader;
  auto& pairs = problem.get_Pairs();
  EXPECT_EQ(pairs.get_Loader(), nullptr);
  pairs.set_Loader(&loader);
  pairs.Set(L"B", L"b.json");
  pairs.Set(L"A", L"a.json");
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

// Answers each wanted data name with the frame given for it; 2 for any
// other name.
class TableLoader : public IParentDataLoader {
 public:
  std::int32_t loadParentData(const CDAGProblemPair& pair, std::int32_t,
                              Data::CMemoryDataFrame& frame) override {
    // Logged before the lookup, so a request that ends in 2 is recorded as well. The frame arrives
    // carrying the wanted data name, which is the key into the tables.
    asked.push_back(pair.get_Key() + L":" + frame.get_Name());
    const auto found = tables.find(frame.get_Name());
    if (found == tables.end()) return 2;
    frame = found->second;
    return 0;
  }
  std::map<std::wstring, Data::CMemoryDataFrame> tables;
  std::vector<std::wstring> asked;
};

// A calculator whose parent P answers through the loader.
struct BoundCalculator {
  BoundCalculator() {
    calculator.get_Pairs().set_Loader(&loader);
    calculator.get_Pairs().Set(L"P", L"p.json");
  }
  // Finds the parameter or creates it, so a second call with the same name points the existing
  // parameter at another parent result.
  void bind(const std::wstring& name, const std::wstring& repository, const std::wstring& address) {
    CDAGInputRuntimeParam& parameter = calculator.get_RuntimeParams().LookUpCreate(name);
    parameter.set_ParentRepository(repository);
    parameter.set_Address(address);
  }
  // Runs the model and returns its first result, so the model needs at least one formula that
  // gives a number. A failed load leaves as the exception Execute throws.
  double first(const std::wstring& model) {
    calculator.Execute(model, L"");
    return calculator.get_Observations()[0].get_Value();
  }
  // Declared before the calculator, which holds a pointer to it: members are built in this order
  // and destroyed in reverse, so the loader outlives its user.
  TableLoader loader;
  CJSONCalculator calculator;
};

// Builds a parent result as a loader would give it: an index column counting cells from 1, then
// the values. Both columns take their length from the argument, as a frame demands, so an empty
// list gives a table with columns but no rows.
Data::CMemoryDataFrame indexedTable(std::vector<double> values) {
  Data::CMemoryDataFrame table;
  std::vector<std::int32_t> cells;
  for (std::size_t i = 0; i < values.size(); ++i) cells.push_back(static_cast<std::int32_t>(i + 1));
  table.AddColumn(L"Cell", Data::DFDataType_Int32 | Data::DFDataType_HasValues, std::move(cells));
  table.set_PrimaryIndex(0, 0);
  table.AddColumn(L"finalValue", std::move(values));
  return table;
}

// With x = 2.5 and ys = 1, 2, 3 the formula gives 25 + 6 + 300 = 331. The ROWS term proves that ys
// arrives as three rows, and the sum would be larger if the index column were read too.
TEST(StageWiring, RuntimeParametersReadTheirParentResultsAsData) {
  BoundCalculator bound;
  bound.loader.tables[L"x.finalValue"] = indexedTable({2.5});
  bound.loader.tables[L"y.finalValue"] = indexedTable({1, 2, 3});
  bound.bind(L"x", L"P", L"x.finalValue");
  bound.bind(L"ys", L"P", L"y.finalValue");
  // One value cell is a scalar; more are a column the formulas read as a
  // range; the index column is left out.
  EXPECT_EQ(bound.first(L"{formulas: {r: {formula: \"=x*10+SUM(ys)+ROWS(ys)*100\"}}}"), 331);
  // The loader is asked once for each parameter, in the order they were bound, with the parent's
  // key and the address as the data name.
  EXPECT_EQ(bound.loader.asked, (std::vector<std::wstring>{L"P:x.finalValue", L"P:y.finalValue"}));
  EXPECT_EQ(bound.calculator.get_RuntimeParams()[0].get_Value().get_NumRows(), 1u);
  // LookUpCreate finds the parameter again: rebinding it reads afresh.
  bound.bind(L"x", L"P", L"y.finalValue");
  // Still two parameters, as x was rebound and not added. It now reads 1, 2, 3, so its sum is 6
  // where the old table would give 2.5.
  EXPECT_EQ(bound.calculator.get_RuntimeParams().get_Count(), 2);
  EXPECT_EQ(bound.first(L"{formulas: {r: {formula: \"=SUM(x)\"}}}"), 6);
}

// A table set on the parameter before the load serves as its data. LEN of "ab" is 2 and v is at
// most 2, so the largest v*n is 4.
TEST(StageWiring, RuntimeParametersWithATableOfTheirOwnNeedNoParent) {
  CDAGProblem problem;
  Data::CMemoryDataFrame table;
  table.AddColumn(L"Col1", Data::DFDataType_WideText | Data::DFDataType_HasValues,
                  std::vector<std::optional<std::wstring>>{L"ab"});
  problem.get_RuntimeParams().LookUpCreate(L"label").set_Value(table);
  problem.Load(
      L"{formulas: {n: {formula: \"=LEN(label)\"}}, variables: {v: {value: 1, lower: 0, upper: 2}},"
      L" objective: {formula: \"=v*n\", sense: \"max\"}}",
      Load_Format_Optimization, L"");
  problem.Optimize(DAGSolve_Type_Default, -1);
  EXPECT_EQ(problem.get_OptimizationResult().objective.finalValue, 4);
  // A value without "." that names no parent is that text.
  BoundCalculator plain;
  CDAGInputRuntimeParam& label = plain.calculator.get_RuntimeParams().LookUpCreate(L"label");
  label.set_Value(table);
  label.set_ParentRepository(L"ab");
  label.set_Address(L"ab");
  EXPECT_EQ(plain.first(L"{formulas: {r: {formula: \"=LEN(label)\"}}}"), 2);
  // The text was taken from the parameter itself, without a call to the loader, although a loader
  // and the parent P are in place.
  EXPECT_TRUE(plain.loader.asked.empty());
  // An unbound parameter without a table gives no data.
  CDAGProblem unbound;
  unbound.get_RuntimeParams().LookUpCreate(L"nothing");
  EXPECT_NO_THROW(
      unbound.Load(L"{data: {a: {value: 1}}, uncertainVariables: {u: {formula: \"=a\"}}}",
                   Load_Format_Simulation, L""));
  // The load above passes because no formula uses the parameter; reading its value is what throws.
  EXPECT_THROW(unbound.get_RuntimeParams()[0].get_Value(), CSolverException);
}

// The cases fail at successive steps: a repository that is not the key P, an empty address, a
// loader that answers 2, and a table without rows. Each case gets a new calculator, so the checks
// after the catch see the state that this failure left: no observations and a status of not run.
TEST(StageWiring, RuntimeParametersThatCannotBeFilledFailTheLoad) {
  const struct {
    const wchar_t* repository;
    const wchar_t* address;
    const wchar_t* says;
  } cases[] = {
      {L"Q", L"x.finalValue", L"'Q' is no parent stage"},
      {L"", L"x.finalValue", L"'' is no parent stage"},
      {L"P", L"", L"names no result of 'P'"},
      {L"P", L"missing.finalValue", L"cannot be read"},
      {L"P", L"empty.finalValue", L"has no values"},
  };
  for (const auto& c : cases) {
    BoundCalculator bound;
    bound.loader.tables[L"x.finalValue"] = indexedTable({1});
    bound.loader.tables[L"empty.finalValue"] = indexedTable({});
    bound.bind(L"x", c.repository, c.address);
    try {
      bound.first(L"{formulas: {r: {formula: \"=x\"}}}");
      ADD_FAILURE() << "no failure: " << c.says;
    } catch (const CSolverException& e) {
      EXPECT_NE(e.get_Description().find(c.says), std::wstring::npos) << e.what();
    }
    EXPECT_EQ(bound.calculator.get_Observations().get_Count(), 0);
    EXPECT_EQ(bound.calculator.get_Status(), Calculate_Status_NotRun);
  }
}

// Returns a fixed answer and keeps the address of the problem it was called for, so a test can
// check that the evaluator was handed its own problem.
class AnsweringEvaluator : public IEvaluator {
 public:
  explicit AnsweringEvaluator(std::int32_t answer) : answer_(answer) {}
  std::int32_t Evaluate(CEvaluator& evaluator) override {
    problem = &evaluator.get_Problem();
    return answer_;
  }
  CDAGProblem* problem = nullptr;

 private:
  std::int32_t answer_;
};

// Indexing gives a slot that can be called even when nothing is set in it, and such a call returns
// 0. Find returns null for that slot until an evaluator is set, so touching a slot does not make
// it look occupied.
TEST(StageWiring, EvaluatorSlotsAnswerWithTheirEvaluatorOrContinue) {
  CDAGProblem problem;
  AnsweringEvaluator stop(2);
  auto& evaluators = problem.get_Evaluators();
  EXPECT_EQ(evaluators.Find(0x200000), nullptr);
  EXPECT_EQ(evaluators[2].Call(), 0);  // an empty slot lets the run continue
  EXPECT_EQ(evaluators.Find(2), nullptr);
  evaluators[0x200000].set_Evaluator(&stop);
  ASSERT_NE(evaluators.Find(0x200000), nullptr);
  EXPECT_EQ(evaluators.Find(0x200000)->Call(), 2);
  EXPECT_EQ(stop.problem, &problem);
}

// Writes a message as text@type:progress, with progress as a fraction of its maximum.
// std::to_wstring prints six decimals, so 1 of 4 becomes 0.250000.
class RecordingMessages : public IMessageCallbackEvaluator {
 public:
  void MessageCallback(CSolverMsgCallback& message) override {
    seen.push_back(message.get_ClearTextMsg() + L"@" + std::to_wstring(message.get_MsgType()) +
                   L":" + std::to_wstring(message.get_ProgressValue() / message.get_ProgressMax()));
  }
  std::vector<std::wstring> seen;
};

TEST(StageWiring, MessagesOfTheMaskReachTheEvaluatorUntilTheCallbackGoes) {
  CDAGProblem problem;
  RecordingMessages messages;
  {
    // The callback registers itself with the problem when built and leaves it when the inner scope
    // ends. The mask is a sum of type bits, 8 + 16 + 64 = 88; type 32 is not among them, so its
    // message is dropped.
    CSolverMsgCallback callback(problem, 8 + 16 + 64, &messages);
    ASSERT_EQ(problem.get_MessageCallback(), &callback);
    EXPECT_EQ(callback.get_MessageMask(), 88);
    callback.Deliver(64, L"p", 1, 4);
    callback.Deliver(32, L"ignored", 1, 1);
    callback.Deliver(8, L"s", 1, 2);
  }
  EXPECT_EQ(problem.get_MessageCallback(), nullptr);
  EXPECT_EQ(messages.seen, (std::vector<std::wstring>{L"p@64:0.250000", L"s@8:0.500000"}));
}

// Asks the run to stop at the first message of the trials done.
class StopAtTrials : public IMessageCallbackEvaluator {
 public:
  void MessageCallback(CSolverMsgCallback& message) override {
    // The comparison is exact, including the trailing space; messages with other text neither
    // count nor stop the run.
    if (message.get_ClearTextMsg() != L"Trials ") return;
    ++seen;
    kelvo::requestStop();
  }
  int seen = 0;
};

// A stop request ends a simulation after the block of trials that runs
// (10,000 of its 1,000,000), as error 1, and no trials stay.
TEST(StageWiring, AStopRequestEndsASimulationWithinItsTrials) {
  CDAGProblem problem;
  StopAtTrials stopper;
  const CSolverMsgCallback callback(problem, 64, &stopper);
  problem.Load(L"{uncertainVariables: {d: {formula: \"=QorNormal(0,1)\"}},"
               L" uncertainFunctions: {o: {formula: \"=d*2\"}},"
               L" engineSettings: {trials: 1000000}}",
               Load_Format_Simulation, L"");
  try {
    problem.Simulate(-1);
    ADD_FAILURE() << "the simulation ran to its end";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_ErrorCode(), kelvo::kErrorStoppedOnRequest);
  }
  // The request is made through a free function, not through this problem, so it is withdrawn here
  // to keep it from later runs. Standing after the catch, it is also reached when the simulation
  // ends without throwing.
  kelvo::withdrawStopRequest();
  // One message means that the run ended before a second block could report.
  EXPECT_EQ(stopper.seen, 1);
  EXPECT_EQ(problem.get_SimulateStatus(), kelvo::kErrorStoppedOnRequest);
}

// The four values are compared as one string, so two swapped fields would show. A calculator made
// from a problem points to it but does not take over its name, S.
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
  // Saving a result document is refused here because no document maker is set on the problem; the
  // next test sets one and gets as far as writing the file.
  const std::vector<std::function<void()>> operations = {
      [&] { problem.Save(L"r.json", Save_Format_ResultDocument); },
      [&] { calculator.SaveResults(L"r.json"); },
  };
  for (std::size_t i = 0; i < operations.size(); ++i) {
    try {
      operations[i]();
      ADD_FAILURE() << "operation " << i << " did not throw";
    } catch (const CSolverException& e) {
      EXPECT_EQ(e.get_ErrorCode(), kSolverErrorNotSupported) << i;
      EXPECT_NE(e.get_Description().find(L"is not supported."), std::wstring::npos) << i;
    }
  }
}

// A result document that the file system cannot take whole (a file-size
// limit) or a FIFO in the file's place (refused at once: the child would
// hang at its deadline otherwise) fails the save and leaves the earlier
// file byte for byte.
TEST(StageWiring, ASavedResultDocumentReplacesTheFileWholeOrNotAtAll) {
  const kelvo::test::TempDirectory folder;
  const std::filesystem::path saved = folder.path() / "r.json";
  const std::filesystem::path fifo = folder.path() / "pipe.json";
  const std::string earlier(120, 'e');
  std::ofstream(saved, std::ios::binary) << earlier;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The document is 65,536 bytes, so a limit of 4,096 breaks the write partway. The FIFO gets no
  // limit, which leaves the kind of file as the reason for its failure.
  for (const auto& target : {std::pair{saved, rlim_t{4096}}, std::pair{fifo, RLIM_INFINITY}}) {
    const std::filesystem::path& file = target.first;
    const rlim_t limit = target.second;
    SCOPED_TRACE(file);
    // The save runs in a child process, so the size limit and a possible hang do not touch the
    // test itself. The callable's return value comes back as the exit status and its report as the
    // output.
    const kelvo::test::ChildEnd end = kelvo::test::runBounded(
        [&](std::string& report) {
          CDAGProblem problem;
          problem.set_ResultDocumentMaker([] { return std::string(64 * 1024, 'x'); });
          try {
            problem.Save(file.wstring(), Save_Format_ResultDocument);
          } catch (const CSolverException& e) {
            report = kelvo::toUtf8(e.get_Description());
            return 1;
          }
          return 0;
        },
        {2, limit});
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.exitStatus, 1);
    EXPECT_EQ(end.output, "The result file '" + file.string() + "' cannot be written.");
  }
  EXPECT_EQ(kelvo::test::fileText(saved), earlier);
  // The path must still be a FIFO: a save that renamed a new file over it would have put a regular
  // file there.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// The first column fixes the row count at 2, so a column of one value is refused and not added.
// Removing column 0 moves b to index 0 and keeps its two rows, which makes index 1 out of range.
TEST(StageWiring, FrameColumnsShareOneLength) {
  Data::CMemoryDataFrame frame;
  EXPECT_EQ(frame.get_NumRows(), 0u);
  frame.AddColumn(L"a", {1, 2});
  EXPECT_THROW(frame.AddColumn(L"b", {1}), CSolverException);
  frame.AddColumn(L"b", {3, 4});
  frame.RemoveColumn(0);
  ASSERT_EQ(frame.get_NumColumns(), 1u);
  EXPECT_EQ(frame.get_Column(0).name, L"b");
  EXPECT_EQ(frame.get_NumRows(), 2u);
  EXPECT_THROW(frame.RemoveColumn(1), std::out_of_range);
}

}  // namespace
}  // namespace Corvane::DAG
