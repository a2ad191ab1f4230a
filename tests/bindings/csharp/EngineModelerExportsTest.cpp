/*
 * Exercises the exported functions of the engine's modeler and progress tracker. The fixture gives
 * each test a new modeler handle; a test stores settings on it, runs a model from a file or from
 * text, and reads back a status code and message. Two kinds of trouble are kept apart: misuse of
 * the binding, such as a null argument or an unknown name, reaches the recorded callbacks, while a
 * run that fails leaves a status on the modeler. Tracker callbacks carry no context, so they work
 * through variables at namespace scope.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/EngineModelerExports.h"
#include "bindings/csharp/generated/StringsAndVectorsExports.h"
#include "bindings/csharp/generated/TrackerDirectorsExports.h"
#include "support/TempDirectory.h"
#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using Vexaro::WString;
using Vexaro::Kelvo::ProgressTracker;

namespace {

constexpr const char* kEngineTextIsNull = "Vexaro::WString const & type is null";

WString dataminingExamples() {
  // The widening below turns each char into one wchar_t without decoding, which suits a path in
  // plain ASCII.
  const std::string folder = kelvo::test::sourceDir() + "/examples/datamining";
  return WString(std::wstring(folder.begin(), folder.end()));
}

// Counts the callbacks of both functions below. It outlives a single test, so SetUp resets it, and
// a test with two runs must reset it in between.
int engineActionsHeard = 0;
ProgressTracker* engineStoppingTracker = nullptr;
void hearEngineAction() { ++engineActionsHeard; }
// Asks for the stop from inside the run. engineStoppingTracker must be set before the run starts,
// since the callback receives no tracker.
void stopEngineRunAfterAction() {
  ++engineActionsHeard;
  CSharp_Vexaro_Kelvo_ProgressTracker_setTerminated(engineStoppingTracker, 1);
}

}  // namespace

class EngineModelerExports : public RecordingCallbacks {
 protected:
  using Modeler = Vexaro::Kelvo::Modeler;

  void SetUp() override {
    // The base class goes first, so that recording is in place before the modeler is created;
    // TearDown undoes the two in reverse order.
    RecordingCallbacks::SetUp();
    engineActionsHeard = 0;
    modeler = CSharp_new_Vexaro_Kelvo_Modeler__SWIG_0();
    ASSERT_NE(modeler, nullptr);
  }
  void TearDown() override {
    CSharp_delete_Vexaro_Kelvo_Modeler(modeler);
    RecordingCallbacks::TearDown();
  }
  Modeler* modeler = nullptr;
};

TEST_F(EngineModelerExports, ANewModelerReportsSuccessAndTheDefaults) {
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getStatusCode(modeler), 0);
  const WString* message = CSharp_Vexaro_Kelvo_Modeler_iGetStatusMessage(modeler);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(*message, L"Success");
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getSimplifyResults(modeler), 0u);
  // Source 2 goes with model text passed directly and source 1 with a file path, as the runs below
  // use them.
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getModelSource(modeler), 2);
  EXPECT_TRUE(CSharp_Vexaro_Kelvo_Modeler_getDataPath(modeler)->empty());
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(EngineModelerExports, SettersReturnTheHandleAndGettersReadTheStoredValue) {
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_setModelSource(modeler, 1), modeler);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getModelSource(modeler), 1);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_setModelSource(modeler, 7),
            modeler);  // passed through unchanged
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getModelSource(modeler), 7);
  // The low byte of 256 is 0, so a conversion that kept only that byte would store false. The
  // expected 1 shows that the whole value is tested.
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_setSimplifyResults(modeler, 256), modeler);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getSimplifyResults(modeler), 1u);

  const WString name(L"alpha"), value(L"42");
  using Setter = Modeler* (*)(Modeler*, const WString*);
  using Getter = WString* (*)(const Modeler*);
  const struct {
    Setter set;
    Getter get;
  } texts[] = {
      {CSharp_Vexaro_Kelvo_Modeler_setDataPath, CSharp_Vexaro_Kelvo_Modeler_getDataPath},
      {CSharp_Vexaro_Kelvo_Modeler_setResultFile, CSharp_Vexaro_Kelvo_Modeler_getResultFile},
      {CSharp_Vexaro_Kelvo_Modeler_setResourceID, CSharp_Vexaro_Kelvo_Modeler_getResourceID},
      {CSharp_Vexaro_Kelvo_Modeler_setUserID, CSharp_Vexaro_Kelvo_Modeler_getUserID},
      {CSharp_Vexaro_Kelvo_Modeler_setName, CSharp_Vexaro_Kelvo_Modeler_getName}};
  for (const auto& t : texts) {
    EXPECT_EQ(t.set(modeler, &name), modeler);
    const WString* stored = t.get(modeler);
    EXPECT_EQ(*stored, L"alpha");
    EXPECT_EQ(t.get(modeler), stored);  // borrowed: the same object each time
    // A null text is refused before anything is stored: the setter returns null and the next line
    // still reads alpha. One such call per table row gives the five messages checked after the
    // loop.
    EXPECT_EQ(t.set(modeler, nullptr), nullptr);
    EXPECT_EQ(*t.get(modeler), L"alpha");
  }
  EXPECT_EQ(reports().argumentNull, std::vector<std::string>(std::size(texts), kEngineTextIsNull));

  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_setInputParam(modeler, &name, &value), modeler);
  EXPECT_EQ(*CSharp_Vexaro_Kelvo_Modeler_getInputParam(modeler, &name), L"42");
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_iSetCustomHeader(modeler, &name, &value), modeler);
  EXPECT_EQ(*CSharp_Vexaro_Kelvo_Modeler_iGetCustomHeader(modeler, &name), L"42");
}

TEST_F(EngineModelerExports, UnknownNamesAndNullArgumentsAreReportedAndChangeNothing) {
  const WString never(L"never"), name(L"n");
  // Looking up a name that was never set is an error, not an empty answer: it returns null and
  // reports the failed map lookup.
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getInputParam(modeler, &never), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_iGetCustomHeader(modeler, &never), nullptr);
  EXPECT_EQ(reports().exceptions,
            std::vector<std::string>(2, "invalid unordered_map<K, T> key"));
  forgetReports();

  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_setInputParam(modeler, &name, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_setInputParam(modeler, nullptr, &name), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_iSetCustomHeader(modeler, &name, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_setProgressTracking(modeler, nullptr), nullptr);
  CSharp_Vexaro_Kelvo_Modeler_iSolve(modeler, nullptr);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_iSolveToString(modeler, nullptr), nullptr);
  EXPECT_EQ(CSharp_new_Vexaro_Kelvo_Modeler__SWIG_1(nullptr), nullptr);
  // The messages follow the order of the seven calls above, and each names the type of its null
  // argument. iSolve returns nothing, so its report is the sole sign of the refusal.
  EXPECT_EQ(
      reports().argumentNull,
      (std::vector<std::string>{kEngineTextIsNull, kEngineTextIsNull, kEngineTextIsNull,
                                "Vexaro::Kelvo::ProgressTracker & type is null", kEngineTextIsNull,
                                kEngineTextIsNull, "Vexaro::Kelvo::Modeler const & type is null"}));
  EXPECT_TRUE(reports().exceptions.empty());
  // Nothing was stored under the name.
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getInputParam(modeler, &name), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(EngineModelerExports, TrackerFlagsTestTheWholeValueAndMatrixOrdersNegate) {
  ProgressTracker* tracker = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
  EXPECT_EQ(CSharp_Vexaro_Kelvo_ProgressTracker_getTerminated(tracker), 0u);
  CSharp_Vexaro_Kelvo_ProgressTracker_setTerminated(tracker, 256);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_ProgressTracker_getTerminated(tracker), 1u);
  CSharp_Vexaro_Kelvo_ProgressTracker_setTerminated(tracker, 0);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_ProgressTracker_getTerminated(tracker), 0u);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_ProgressTracker_getNumActions(tracker), 0);
  EXPECT_TRUE(CSharp_Vexaro_Kelvo_ProgressTracker_iGetSolvedActions(tracker)->empty());
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(tracker);

  // The result is 1 for order 0 and 0 for other values. As with the flags, 256 guards against
  // looking at the low byte alone, which would give 1.
  const struct {
    std::uint32_t order;
    std::int32_t negated;
  } orders[] = {{0, 1}, {1, 0}, {7, 0}, {256, 0}};
  for (const auto& o : orders) EXPECT_EQ(CSharp_negateMatrixOrder(o.order), o.negated) << o.order;
}

TEST_F(EngineModelerExports, AShippedModelSolvesActionByActionAndStopsOnRequest) {
  const WString modelFile = dataminingExamples() + L"/regression.kelvo";
  const WString folder = dataminingExamples(), id(L"regression");
  ProgressTracker* tracker = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
  // The callback is connected before the run, because it is called while the run is going on, once
  // after each solved action.
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(tracker, hearEngineAction);
  CSharp_Vexaro_Kelvo_Modeler_setModelSource(modeler, 1);
  CSharp_Vexaro_Kelvo_Modeler_setDataPath(modeler, &folder);
  CSharp_Vexaro_Kelvo_Modeler_setResourceID(modeler, &id);
  CSharp_Vexaro_Kelvo_Modeler_setProgressTracking(modeler, tracker);

  WString* result = CSharp_Vexaro_Kelvo_Modeler_iSolveToString(modeler, &modelFile);
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result->find(L"\"code\":0"), WString::npos);
  EXPECT_NE(result->find(L"\"success\":true"), WString::npos);
  // The caller owns the string from iSolveToString and must free it, unlike the status message,
  // which stays with the modeler.
  CSharp_delete_Vexaro_WString(result);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getStatusCode(modeler), 0);
  EXPECT_EQ(*CSharp_Vexaro_Kelvo_Modeler_iGetStatusMessage(modeler), L"Success");
  EXPECT_EQ(engineActionsHeard, 2);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_ProgressTracker_getNumActions(tracker), 2);
  EXPECT_EQ(*CSharp_Vexaro_Kelvo_ProgressTracker_iGetSolvedActions(tracker),
            (Vexaro::StringVector{L"fit1", L"predict1"}));

  // A second tracker asks the run to stop from inside its callback.
  engineStoppingTracker = CSharp_new_Vexaro_Kelvo_ProgressTracker__SWIG_0();
  CSharp_Vexaro_Kelvo_ProgressTracker_director_connect(engineStoppingTracker,
                                                       stopEngineRunAfterAction);
  CSharp_Vexaro_Kelvo_Modeler_setProgressTracking(modeler, engineStoppingTracker);
  // The first run left the count at 2.
  engineActionsHeard = 0;
  CSharp_delete_Vexaro_WString(CSharp_Vexaro_Kelvo_Modeler_iSolveToString(modeler, &modelFile));
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getStatusCode(modeler), 1);
  EXPECT_EQ(*CSharp_Vexaro_Kelvo_Modeler_iGetStatusMessage(modeler),
            L"Terminated by user request.");
  // The flag is set in the callback after fit1 and honoured before predict1 starts, so the list
  // ends with one action and the status is 1 instead of 0.
  EXPECT_EQ(*CSharp_Vexaro_Kelvo_ProgressTracker_iGetSolvedActions(engineStoppingTracker),
            Vexaro::StringVector{L"fit1"});
  EXPECT_EQ(engineActionsHeard, 1);
  EXPECT_TRUE(reports().exceptions.empty());
  // The modeler lives on until TearDown, so no further run may start once the tracker it was given
  // is gone.
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(engineStoppingTracker);
  CSharp_delete_Vexaro_Kelvo_ProgressTracker(tracker);
}

TEST_F(EngineModelerExports, RunFailuresAreStatusesNotCrashes) {
  kelvo::test::TempDirectory folder;
  const WString modelFile = dataminingExamples() + L"/regression.kelvo";
  const WString dataPath = dataminingExamples();
  // The temporary folder is new and has no subfolder named missing, so opening the file fails
  // while the model itself can be solved.
  const WString unwritable = folder.path().wstring() + L"/missing/folder/result.json";
  CSharp_Vexaro_Kelvo_Modeler_setModelSource(modeler, 1);
  CSharp_Vexaro_Kelvo_Modeler_setDataPath(modeler, &dataPath);
  CSharp_Vexaro_Kelvo_Modeler_setResultFile(modeler, &unwritable);
  CSharp_Vexaro_Kelvo_Modeler_iSolve(modeler, &modelFile);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getStatusCode(modeler), -1);
  EXPECT_EQ(*CSharp_Vexaro_Kelvo_Modeler_iGetStatusMessage(modeler),
            L"Unable to write the result file.");

  const WString broken(L"{actions: ");
  CSharp_Vexaro_Kelvo_Modeler_setModelSource(modeler, 2);
  // Even a text that can't be parsed yields a result document, which carries the same code -3 that
  // the modeler keeps as its status.
  WString* document = CSharp_Vexaro_Kelvo_Modeler_iSolveToString(modeler, &broken);
  ASSERT_NE(document, nullptr);
  EXPECT_NE(document->find(L"\"code\":-3"), WString::npos);
  CSharp_delete_Vexaro_WString(document);
  EXPECT_EQ(CSharp_Vexaro_Kelvo_Modeler_getStatusCode(modeler), -3);
  WString* diagnosis = CSharp_Vexaro_Kelvo_Modeler_diagnose(modeler, &broken);
  EXPECT_NE(diagnosis, nullptr);
  CSharp_delete_Vexaro_WString(diagnosis);
  // Both failures came back as statuses, so the exception callback must have stayed silent.
  EXPECT_TRUE(reports().exceptions.empty());
}
