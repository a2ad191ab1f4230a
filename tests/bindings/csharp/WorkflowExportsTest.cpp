/*
 * Drives the exported C functions for a workflow modeler, its tracker and the plain records they
 * exchange, and checks how values, ownership and errors cross. Setters on the modeler return the
 * handle they were given, or null when the argument was refused, and the reason is read from the
 * fixture's reports(). Results come in two kinds: borrowed pointers into a living object, which
 * the tests never delete, and new objects, which the tests release through the matching delete
 * function. Flags are 32-bit integers that read back as 0 or 1.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/StringsAndVectorsExports.h"
#include "bindings/csharp/generated/TrackerDirectorsExports.h"
#include "bindings/csharp/generated/WorkflowModelerExports.h"
#include "bindings/csharp/generated/WorkflowRecordsExports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using Vexaro::WString;

namespace {

// The text has no namespace in front, unlike the "Vexaro::WString" form other exports report.
// Messages are compared whole, so the two are not interchangeable.
constexpr const char* kWorkflowTextIsNull = "WString const & type is null";

}  // namespace

// Gives each test a modeler of its own, created through the export and not by a C++ constructor
// call.
class WorkflowModelerExports : public RecordingCallbacks {
 protected:
  using Modeler = DAG::Kelvo::Modeler;

  void SetUp() override {
    // The base goes first, so that its setup is done before the first exported call; TearDown runs
    // in the reverse order. If the assertion below fails, GoogleTest skips the test body but still
    // runs TearDown.
    RecordingCallbacks::SetUp();
    modeler = CSharp_new_DAG_Kelvo_Modeler__SWIG_0();
    ASSERT_NE(modeler, nullptr);
  }
  void TearDown() override {
    // May be called with null: one test deletes the modeler itself and then clears the pointer.
    CSharp_delete_DAG_Kelvo_Modeler(modeler);
    RecordingCallbacks::TearDown();
  }
  Modeler* modeler = nullptr;
};

TEST_F(WorkflowModelerExports, NullArgumentsAreReportedByTypeAndLeaveTheModelerAlone) {
  const WString model(L"{}"), key(L"k");
  ASSERT_EQ(CSharp_DAG_Kelvo_Modeler_setModel(modeler, &model), modeler);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_setModel(modeler, nullptr), nullptr);
  // The refused call must not have touched the stored text, so the model set before it is still
  // there.
  EXPECT_EQ(*CSharp_DAG_Kelvo_Modeler_getModel(modeler), L"{}");
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_setWorkflowTracker(modeler, nullptr), nullptr);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_setStagesToSkip(modeler, nullptr), nullptr);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_getResult__SWIG_0(modeler, &key, nullptr), nullptr);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_iSetCustomHeader(modeler, nullptr, &key), nullptr);
  EXPECT_EQ(CSharp_new_DAG_Kelvo_Modeler__SWIG_1(nullptr), nullptr);
  // Six refused calls, six messages in call order. The name of the expected type is all that a
  // message tells, not which parameter was null.
  EXPECT_EQ(
      reports().argumentNull,
      (std::vector<std::string>{kWorkflowTextIsNull, "DAG::Kelvo::WorkflowTracker & type is null",
                                "StringVector const & type is null", kWorkflowTextIsNull,
                                kWorkflowTextIsNull, "DAG::Kelvo::Modeler const & type is null"}));
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(WorkflowModelerExports, SettersReturnTheHandleAndFlagsTestTheWholeValue) {
  using FlagSetter = Modeler* (*)(Modeler*, std::uint32_t);
  using FlagGetter = std::uint32_t (*)(const Modeler*);
  // Pairs each setter with its getter so that one loop covers them all. For the last three the
  // overloads share a name: number 1 sets and number 0 reads.
  const struct {
    FlagSetter set;
    FlagGetter get;
  } flags[] = {
      {CSharp_DAG_Kelvo_Modeler_setCalculationOnly, CSharp_DAG_Kelvo_Modeler_getCalculationOnly},
      {CSharp_DAG_Kelvo_Modeler_setKeepIntermediateResults,
       CSharp_DAG_Kelvo_Modeler_getKeepIntermediateResults},
      {CSharp_DAG_Kelvo_Modeler_setSimplifyFinalResults,
       CSharp_DAG_Kelvo_Modeler_getSimplifyFinalResults},
      {CSharp_DAG_Kelvo_Modeler_setDiagnosticVerboseFormat,
       CSharp_DAG_Kelvo_Modeler_getDiagnosticVerboseFormat},
      {CSharp_DAG_Kelvo_Modeler_isCloudAppSource__SWIG_1,
       CSharp_DAG_Kelvo_Modeler_isCloudAppSource__SWIG_0},
      {CSharp_DAG_Kelvo_Modeler_isContainer__SWIG_1, CSharp_DAG_Kelvo_Modeler_isContainer__SWIG_0},
      {CSharp_DAG_Kelvo_Modeler_isExtension__SWIG_1, CSharp_DAG_Kelvo_Modeler_isExtension__SWIG_0},
  };
  for (const auto& f : flags) {
    EXPECT_EQ(f.get(modeler), 0u);
    // Storing 2 must read back as 1. The lowest bit of 2 is clear, so a test of that bit alone
    // would lose the value. Going back to 0 afterwards matters, since the checks after the loop
    // expect the other flags to be off.
    EXPECT_EQ(f.set(modeler, 2), modeler);
    EXPECT_EQ(f.get(modeler), 1u);
    EXPECT_EQ(f.set(modeler, 0), modeler);
  }
  // The cloud-app, container and extension flags are kept apart.
  CSharp_DAG_Kelvo_Modeler_isContainer__SWIG_1(modeler, 1);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_isCloudAppSource__SWIG_0(modeler), 0u);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_isExtension__SWIG_0(modeler), 0u);
  CSharp_DAG_Kelvo_Modeler_setIncludeMIPEvaluator(modeler, 0);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_getIncludeMIPEvaluator(modeler), 0u);

  // These settings are plain integers, so 7 and 2 come back as they are and are not reduced to 1
  // as flags are.
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_setModelSource(modeler, 7), modeler);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_getModelSource(modeler), 7);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_setResponseFormat(modeler, 2), modeler);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_getResponseFormat(modeler), 2);

  // The name is split at the dot: the value is stored under stage s1 and parameter alpha, and is
  // then asked for with the two parts given separately.
  const WString name(L"s1.alpha"), value(L"3");
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_iSetInputParam(modeler, &name, &value), modeler);
  const WString stage(L"s1"), parameter(L"alpha");
  WString* stored = CSharp_DAG_Kelvo_Modeler_iGetInputParam(modeler, &stage, &parameter);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, L"3");
  CSharp_delete_Vexaro_WString(stored);
  Vexaro::StringVector skipped{L"s2"};
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_setStagesToSkip(modeler, &skipped), modeler);
  // Clearing the caller's list after the call shows that the modeler took a copy; the stored list
  // still holds s2.
  skipped.clear();
  EXPECT_EQ(*CSharp_DAG_Kelvo_Modeler_getStagesToSkip(modeler), Vexaro::StringVector{L"s2"});
  DAG::Kelvo::WorkflowTracker* tracker = CSharp_new_DAG_Kelvo_WorkflowTracker__SWIG_0();
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_setWorkflowTracker(modeler, tracker), modeler);
  CSharp_delete_DAG_Kelvo_Modeler(modeler);  // the tracker stays the caller's
  // Without this TearDown would delete the same modeler a second time.
  modeler = nullptr;
  EXPECT_EQ(CSharp_DAG_Kelvo_WorkflowTracker_getTerminated(tracker), 0u);
  CSharp_delete_DAG_Kelvo_WorkflowTracker(tracker);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(WorkflowModelerExports, TheEnginesRefusalsReachTheExceptionCallback) {
  // Each input hits a different refusal: an empty stage name, a parameter name with two dots where
  // one is expected, and two lookups of an unknown name. The messages are compared word for word
  // and in call order, so rewording one in the engine breaks this test.
  const WString empty, dots(L"a.b.c"), value(L"v"), unknown(L"nowhere");
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_iGetPipeline(modeler, &empty), nullptr);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_iSetInputParam(modeler, &dots, &value), nullptr);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_iGetCustomHeader(modeler, &unknown), nullptr);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_iGetFittedModel(modeler, &unknown), nullptr);
  EXPECT_EQ(reports().exceptions,
            (std::vector<std::string>{
                "Please specify non-empty stage name.", "Incorrect input parameter.",
                "invalid unordered_map<K, T> key", "Fitted model 'nowhere' not found."}));
  // A model text that does not parse fails the stage queries, with the reader's message.
  const WString unparsable(L"{");
  CSharp_DAG_Kelvo_Modeler_setModelSource(modeler, 2);
  // Storing the text raises no report even though it cannot be parsed; the fifth exception comes
  // from the stage query, so the parse error only shows at first use.
  CSharp_DAG_Kelvo_Modeler_setModel(modeler, &unparsable);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_iGetStages(modeler), nullptr);
  ASSERT_EQ(reports().exceptions.size(), 5u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The rest of the message is left open, and the size assertion above guards the index 4.
  EXPECT_EQ(reports().exceptions[4].rfind("Syntax error. ", 0), 0u) << reports().exceptions[4];
  // Two lists asked for are two objects; a borrowed text is the same each time.
  const WString* model = CSharp_DAG_Kelvo_Modeler_getModel(modeler);
  EXPECT_EQ(CSharp_DAG_Kelvo_Modeler_getModel(modeler), model);
  Vexaro::StringVector* first = CSharp_DAG_Kelvo_Modeler_iGetSucceededStages(modeler);
  Vexaro::StringVector* second = CSharp_DAG_Kelvo_Modeler_iGetSucceededStages(modeler);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  CSharp_delete_Vexaro_StringVector(first);
  CSharp_delete_Vexaro_StringVector(second);
}

// Holds no object of its own; each test creates the records it needs and has to delete them.
class WorkflowRecordExports : public RecordingCallbacks {};

TEST_F(WorkflowRecordExports, NewRecordsStartWithTheEnginesDefaults) {
  DAG::Kelvo::StageMetrics* metrics = CSharp_new_DAG_Kelvo_StageMetrics();
  EXPECT_EQ(CSharp_DAG_Kelvo_StageMetrics_statusCode_get(metrics), -100);
  EXPECT_EQ(*CSharp_DAG_Kelvo_StageMetrics_iStatusText_get(metrics), L"Not Attempted");
  CSharp_DAG_Kelvo_StageMetrics_succeeded_set(metrics, 5);
  EXPECT_EQ(CSharp_DAG_Kelvo_StageMetrics_succeeded_get(metrics), 1u);
  // 2 to the power 40 does not fit 32 bits. Cut down to its low half it would read back as 0, so
  // this proves that the field crosses as a 64-bit value.
  CSharp_DAG_Kelvo_StageMetrics_solveTime_set(metrics, INT64_C(1) << 40);
  EXPECT_EQ(CSharp_DAG_Kelvo_StageMetrics_solveTime_get(metrics), INT64_C(1) << 40);
  // A nested record is borrowed: writing through it changes the metrics.
  DAG::Kelvo::DataMiningMetrics* mining = CSharp_DAG_Kelvo_StageMetrics_datamining_get(metrics);
  CSharp_DAG_Kelvo_DataMiningMetrics_numTrainingRows_set(mining, 12);
  EXPECT_EQ(metrics->datamining.numTrainingRows, 12);
  // The mining record lives inside the metrics and goes with them. It must not be deleted on its
  // own, nor used after this point.
  CSharp_delete_DAG_Kelvo_StageMetrics(metrics);

  DAG::Kelvo::ProgressInfo* progress = CSharp_new_DAG_Kelvo_ProgressInfo();
  using Count = std::int32_t (*)(const DAG::Kelvo::ProgressInfo*);
  for (Count count :
       {CSharp_DAG_Kelvo_ProgressInfo_elapsedMilliseconds_get,
        CSharp_DAG_Kelvo_ProgressInfo_iterations_get, CSharp_DAG_Kelvo_ProgressInfo_subProblems_get,
        CSharp_DAG_Kelvo_ProgressInfo_localSolutions_get}) {
    EXPECT_EQ(count(progress), 0);
  }
  EXPECT_EQ(CSharp_DAG_Kelvo_ProgressInfo_objective_get(progress), 0.0);
  // The gap starts as NaN, not 0 like the objective, and needs isnan because comparing NaN for
  // equality always fails.
  EXPECT_TRUE(std::isnan(CSharp_DAG_Kelvo_ProgressInfo_integerGap_get(progress)));
  CSharp_delete_DAG_Kelvo_ProgressInfo(progress);
  EXPECT_TRUE(reports().argumentNull.empty());
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(WorkflowRecordExports, FieldSettersCopyAndANullValueWritesNothing) {
  DAG::Kelvo::StageInfo* info = CSharp_new_DAG_Kelvo_StageInfo();
  Vexaro::StringVector pipeline{L"a", L"b"};
  CSharp_DAG_Kelvo_StageInfo_iPipeline_set(info, &pipeline);
  // Changing the source list after the set must not reach the record, which keeps its own two
  // entries.
  pipeline.push_back(L"c");
  EXPECT_EQ(*CSharp_DAG_Kelvo_StageInfo_iPipeline_get(info), (Vexaro::StringVector{L"a", L"b"}));
  // A null value leaves the field as it was. Unlike the modeler's setters, these record setters do
  // so without a report, which the empty argumentNull list at the end confirms.
  CSharp_DAG_Kelvo_StageInfo_iPipeline_set(info, nullptr);
  EXPECT_EQ(CSharp_DAG_Kelvo_StageInfo_iPipeline_get(info)->size(), 2u);
  const WString name(L"stage");
  CSharp_DAG_Kelvo_StageInfo_iName_set(info, &name);
  CSharp_DAG_Kelvo_StageInfo_iName_set(info, nullptr);
  EXPECT_EQ(*CSharp_DAG_Kelvo_StageInfo_iName_get(info), L"stage");
  DAG::Kelvo::FittedModel fitted;
  fitted.iModelName = L"m";
  CSharp_DAG_Kelvo_StageInfo_fittedModel_set(info, &fitted);
  CSharp_DAG_Kelvo_StageInfo_fittedModel_set(info, nullptr);
  EXPECT_EQ(*CSharp_DAG_Kelvo_FittedModel_iModelName_get(
                CSharp_DAG_Kelvo_StageInfo_fittedModel_get(info)),
            L"m");
  // A null record is neither read nor written.
  CSharp_DAG_Kelvo_StageInfo_isTerminal_set(nullptr, 1);
  EXPECT_EQ(CSharp_DAG_Kelvo_StageInfo_isTerminal_get(nullptr), 0u);
  WString* text = CSharp_DAG_Kelvo_StageInfo_toString(info);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->find(L"stage"), WString::npos);
  CSharp_delete_Vexaro_WString(text);
  CSharp_delete_DAG_Kelvo_StageInfo(info);
  EXPECT_TRUE(reports().argumentNull.empty());
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(WorkflowRecordExports, CollectionsHandOutCopiesAndRefuseIndexesPastTheEnd) {
  DAG::Kelvo::DataSourceCollection* sources = CSharp_new_DAG_Kelvo_DataSourceCollection__SWIG_0();
  DAG::Kelvo::DataSource source;
  source.iName = L"train";
  sources->add(source);
  const std::int32_t count = CSharp_DAG_Kelvo_DataSourceCollection_getCount(sources);
  ASSERT_EQ(count, 1);
  DAG::Kelvo::DataSource* item = CSharp_DAG_Kelvo_DataSourceCollection_getItem(sources, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(*CSharp_DAG_Kelvo_DataSource_iName_get(item), L"train");
  // The collection is deleted before the item on purpose: if the item pointed into the collection,
  // the second delete would act on freed memory.
  CSharp_delete_DAG_Kelvo_DataSourceCollection(sources);
  CSharp_delete_DAG_Kelvo_DataSource(item);  // independent of its collection

  DAG::Kelvo::DataSourceCollection empty;
  // Valid indexes run from 0 to the count minus one, so an empty collection refuses 0 as well as
  // -1. Both give null and an exception, not a null-argument report.
  EXPECT_EQ(CSharp_DAG_Kelvo_DataSourceCollection_getItem(&empty, 0), nullptr);
  EXPECT_EQ(CSharp_DAG_Kelvo_DataSourceCollection_getItem(&empty, -1), nullptr);
  DAG::Kelvo::InputParameterCollection parameters;
  EXPECT_EQ(CSharp_DAG_Kelvo_InputParameterCollection_getItem(&parameters, 0), nullptr);
  EXPECT_EQ(reports().exceptions,
            (std::vector<std::string>{"Datasource does not exist.", "Datasource does not exist.",
                                      "Input parameter does not exist."}));

  EXPECT_EQ(CSharp_new_DAG_Kelvo_ReusableModelInfo__SWIG_1(nullptr), nullptr);
  DAG::Kelvo::InputParameter parameter;
  EXPECT_EQ(CSharp_DAG_Kelvo_InputParameter_iGetStringProperty(&parameter, nullptr), nullptr);
  EXPECT_EQ(CSharp_new_DAG_Kelvo_DataSourceCollection__SWIG_1(nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{kWorkflowTextIsNull, kWorkflowTextIsNull,
                                      "DAG::Kelvo::DataSourceCollection const & type is null"}));

  // The reference is split into its parts, with the workbook standing between the colon and the
  // exclamation mark, and putting the parts together again must give the identical text.
  const WString reference(L"model:book!sheet");
  DAG::Kelvo::ReusableModelInfo* info = CSharp_new_DAG_Kelvo_ReusableModelInfo__SWIG_1(&reference);
  EXPECT_EQ(*CSharp_DAG_Kelvo_ReusableModelInfo_iWorkbook_get(info), L"book");
  WString* rebuilt = CSharp_DAG_Kelvo_ReusableModelInfo_createInvokeModel(info);
  EXPECT_EQ(*rebuilt, reference);
  CSharp_delete_Vexaro_WString(rebuilt);
  CSharp_delete_DAG_Kelvo_ReusableModelInfo(info);
}

TEST_F(WorkflowRecordExports, TheTrackersProgressRecordIsItsOwn) {
  DAG::Kelvo::WorkflowTracker* tracker = CSharp_new_DAG_Kelvo_WorkflowTracker__SWIG_0();
  // Borrowed from the tracker, so it is not deleted here. Writing 2.5 through it and reading
  // through a second request shows that both pointers reach the same record.
  DAG::Kelvo::ProgressInfo* progress =
      CSharp_DAG_Kelvo_WorkflowTracker_getProgressInformation(tracker);
  CSharp_DAG_Kelvo_ProgressInfo_objective_set(progress, 2.5);
  EXPECT_EQ(CSharp_DAG_Kelvo_ProgressInfo_objective_get(
                CSharp_DAG_Kelvo_WorkflowTracker_getProgressInformation(tracker)),
            2.5);
  // 256 has an all-zero low byte, so narrowing the value to 8 bits before testing it would turn
  // the flag off.
  CSharp_DAG_Kelvo_WorkflowTracker_setTerminated(tracker, 256);
  EXPECT_EQ(CSharp_DAG_Kelvo_WorkflowTracker_getTerminated(tracker), 1u);
  CSharp_DAG_Kelvo_WorkflowTracker_setTimedOut(tracker, 1);
  EXPECT_EQ(CSharp_DAG_Kelvo_WorkflowTracker_getTimedOut(tracker), 1u);
  EXPECT_EQ(CSharp_DAG_Kelvo_WorkflowTracker_getNumStages(tracker), 0);
  EXPECT_TRUE(CSharp_DAG_Kelvo_WorkflowTracker_iGetStages(tracker)->empty());
  // This call returns nothing, so the null path can only be noticed through the report.
  CSharp_DAG_Kelvo_WorkflowTracker_iSaveDatabase(tracker, nullptr);
  EXPECT_EQ(reports().argumentNull, std::vector<std::string>{kWorkflowTextIsNull});
  CSharp_delete_DAG_Kelvo_WorkflowTracker(tracker);
}
