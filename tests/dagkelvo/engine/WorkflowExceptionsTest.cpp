/*
 * Checks that the workflow exceptions behave as one family with fixed message texts and the code
 * 400. A table pairs each class name with a callable that throws it and the text expected; the
 * first test walks through that table, catching everything as the base class. The other two tests
 * cover which handlers match and how names outside ASCII appear in a message.
 */
#include "dagkelvo/engine/WorkflowExceptions.h"

#include "platform/pellum/Utf8.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace DAG::Kelvo;

namespace {

// The throw is wrapped in a callable, so the table can be built without throwing and the test
// chooses when to raise it.
struct WorkflowExceptionCase {
  const char* className;
  std::function<void()> raise;
  std::string message;
};

// E is named by the caller and the argument types are deduced. The lambda keeps copies of the
// arguments; for text these are pointers, so pass string literals, which live as long as the
// program.
template <class E, class... Args>
std::function<void()> raisingWorkflow(Args... args) {
  return [=] { throw E(args...); };
}

const std::vector<WorkflowExceptionCase>& workflowExceptionCases() {
  // Built once, on the first call, and shared by later calls.
  static const std::vector<WorkflowExceptionCase> cases = {
      {"Exception", raisingWorkflow<Exception>("free text"), "free text"},
      {"DiagnosticsNotAvailable", raisingWorkflow<DiagnosticsNotAvailable>(),
       "Diagnostics is not available for multi-stage flows. Please select a stage."},
      {"EmptyStage", raisingWorkflow<EmptyStage>(), "Please specify non-empty stage name."},
      {"IncorrectParameter", raisingWorkflow<IncorrectParameter>(), "Incorrect input parameter."},
      {"IncorrectResultDataStorage", raisingWorkflow<IncorrectResultDataStorage>(),
       "Incorrect result data storage."},
      {"InterfaceInvalidOrEmptyModel", raisingWorkflow<InterfaceInvalidOrEmptyModel>(""),
       "Unable to generate interface. "},
      {"InterfaceModelMismatch", raisingWorkflow<InterfaceModelMismatch>("st", "Rm"),
       "The interface in stage 'st' is not compatible with the reusable model 'Rm'."},
      {"InvalidModelType", raisingWorkflow<InvalidModelType>(), "Invalid or unknown model type."},
      {"InvalidResponseFormat", raisingWorkflow<InvalidResponseFormat>(),
       "Please use /solve endpoint or override the default query parameter 'response-format' "
       "with the value WORKFLOW (?response-format=WORKFLOW)."},
      {"NoSuchDatasource", raisingWorkflow<NoSuchDatasource>(), "Datasource does not exist."},
      {"NoSuchParameter", raisingWorkflow<NoSuchParameter>(), "Input parameter does not exist."},
      {"NoSuchStage", raisingWorkflow<NoSuchStage>(""), "Stage '' does not exist."},
      {"NotAvailableForStandalone", raisingWorkflow<NotAvailableForStandalone>(),
       "ModelMetrics method is not available for standalone models."},
      {"PipelineEmpty", raisingWorkflow<PipelineEmpty>("Fit"),
       "Pipeline for stage 'Fit' is empty."},
      {"UnableToLocateFittedModel", raisingWorkflow<UnableToLocateFittedModel>("fm"),
       "Fitted model 'fm' not found."},
      {"UnableToLocateReusableModel", raisingWorkflow<UnableToLocateReusableModel>("r"),
       "Reusable model 'r' not found."},
      {"UnableToLocateSipModel", raisingWorkflow<UnableToLocateSipModel>("q"),
       "SIP model 'q' not found."},
  };
  return cases;
}

TEST(WorkflowExceptions, EveryClassIsCaughtAsTheBaseWithItsMessageAndCode400) {
  // Guards against a row being lost unnoticed; adding a class to the table means raising this
  // number too.
  ASSERT_EQ(workflowExceptionCases().size(), 17u);
  for (const auto& c : workflowExceptionCases()) {
    SCOPED_TRACE(c.className);
    try {
      c.raise();
      // Reached only when the callable returns normally. It records a failure without ending the
      // loop, so the remaining classes are still checked.
      ADD_FAILURE() << "nothing thrown";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.code(), 400);
      // A copy reports the same.
      const Exception copy = e;
      // Copying into the base type cuts off the derived part, so message and code must both be
      // held by the base for this to pass.
      EXPECT_EQ(std::string(copy.what()), c.message);
      EXPECT_EQ(copy.code(), 400);
    }
  }
}

TEST(WorkflowExceptions, DataLibraryHandlerCatchesThemButASiblingHandlerDoesNot) {
  EXPECT_THROW(throw NoSuchStage("s"), Vexaro::Exception);
  EXPECT_THROW(throw EmptyStage(), std::exception);
  bool caughtAsStage = false;
  try {
    // The inner handler would match only if PipelineEmpty derived from NoSuchStage. Otherwise the
    // exception passes on to the outer handler and the flag stays false.
    try {
      throw PipelineEmpty("s");
    } catch (const NoSuchStage&) {
      caughtAsStage = true;
    }
  } catch (const PipelineEmpty&) {
  }
  EXPECT_FALSE(caughtAsStage);
}

TEST(WorkflowExceptions, WideNamesArriveAsUtf8OfTheirCodePoints) {
  // One name from the Basic Multilingual Plane and one beyond it.
  const std::wstring name = L"\u00e9t\u00e4pe\U0001F600";
  const std::string utf8 = Vexaro::toUtf8(name);
  // The exception takes narrow text, so a wide name has to be converted to UTF-8 first. In the
  // expected bytes U+00E9 becomes C3 A9, and U+1F600 becomes the four bytes F0 9F 98 80.
  const NoSuchStage error(utf8.c_str());
  EXPECT_EQ(std::string(error.what()),
            "Stage '\xC3\xA9t\xC3\xA4pe\xF0\x9F\x98\x80' does not exist.");
  // The given text is simply appended to the fixed opening; the table row with empty text
  // therefore expects a trailing space.
  EXPECT_EQ(std::string(InterfaceInvalidOrEmptyModel("Invalid or empty model.").what()),
            "Unable to generate interface. Invalid or empty model.");
}

}  // namespace
