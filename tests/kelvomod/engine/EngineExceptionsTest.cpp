/*
 * Checks the engine's exception classes through a table that pairs a callable throwing one class
 * with the code and text it must carry. The first test walks the table, and two more cover
 * copying, catching through the data library's base class, and names put into the message. Many
 * classes share a code, 302 above all, so the message is what tells them apart.
 */
#include "kelvomod/engine/EngineExceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Vexaro::Kelvo;

namespace {

// The throw is stored as a callable, so building the table throws nothing and the test decides
// when each exception is raised.
struct EngineExceptionCase {
  const char* className;
  std::function<void()> raise;
  int code;
  std::string message;
};

// Args are taken by value, so a literal such as "d1" decays to a pointer that the lambda can copy;
// the pointer stays valid because literals live as long as the program.
template <class E, class... Args>
std::function<void()> raising(Args... args) {
  // The exception is built with its exact class E when the callable runs, not when the table is
  // made.
  return [=] { throw E(args...); };
}

const std::vector<EngineExceptionCase>& engineExceptionCases() {
  // Built once, on the first call, and shared afterwards, so returning a reference is enough.
  static const std::vector<EngineExceptionCase> cases = {
      {"UnableToLocateParentData", raising<UnableToLocateParentData>(), 301,
       "Unable to locate parent stage data."},
      {"NoDataProvided", raising<NoDataProvided>(), 302, "No data provided for action."},
      {"NoEstimatorModel", raising<NoEstimatorModel>(), 302,
       "Unsupported or undefined estimator/model object."},
      {"UnableToRetrieveDataset", raising<UnableToRetrieveDataset>("d1"), 302,
       "Unable to retrieve dataset 'd1'."},
      {"UnableToRetrieveParamValue", raising<UnableToRetrieveParamValue>("p"), 302,
       "Unable to retrieve input parameter value 'p'."},
      {"UnknownFailure", raising<UnknownFailure>(), 302,
       "Unknown failure has occurred while solving KELVO model."},
      {"UnsupportedAction", raising<UnsupportedAction>(), 302, "Unsupported action."},
      {"UnsupportedDataFormat", raising<UnsupportedDataFormat>(), 302, "Unsupported data format."},
      {"UnsupportedEstimator", raising<UnsupportedEstimator>(), 302, "Unsupported estimator."},
      {"UnsupportedForecaster", raising<UnsupportedForecaster>(), 302, "Unsupported forecaster."},
      {"UnsupportedPredictor", raising<UnsupportedPredictor>(), 302, "Unsupported predictor."},
      {"UnsupportedTransformer", raising<UnsupportedTransformer>(), 302,
       "Unsupported transformer."},
      {"Terminated", raising<Terminated>(), 310, "Terminated by user request."},
      {"NoTargetColumn", raising<NoTargetColumn>("sales"), 311,
       "No target column defined in the dataset 'sales' for the fit action."},
      {"UnrecognizedFittedModelFormat", raising<UnrecognizedFittedModelFormat>(), 311,
       "Unrecognized fitted model format."},
      {"FailedToRetrieveEvaluations", raising<FailedToRetrieveEvaluations>(), 312,
       "Failed to retrieve evaluations."},
      {"InvalidEstimator", raising<InvalidEstimator>(), 313,
       "Invalid estimator: its settings do not hold."},
      {"NoSelectionInDatasource", raising<NoSelectionInDatasource>(), 316,
       "No selection property in the datasource."},
      {"NoPartitioVariable", raising<NoPartitioVariable>(), 317,
       "No partition variable column in the dataset."},
      {"NoStrata", raising<NoStrata>(), 317, "No strata column in the dataset."},
      {"NoConnectionInDatasource", raising<NoConnectionInDatasource>(), Vexaro::InvalidData,
       "No connection property in the datasource."},
      {"NoSuchDatasource", raising<NoSuchDatasource>(), Vexaro::InvalidData,
       "Datasource does not exist."},
  };
  return cases;
}

TEST(EngineExceptionsTest, EveryClassCarriesItsCodeAndMessageAndIsAnEngineException) {
  // A new exception class needs a row above and a new count here; the count catches a row dropped
  // by accident.
  ASSERT_EQ(engineExceptionCases().size(), 22u);
  for (const EngineExceptionCase& c : engineExceptionCases()) {
    // Puts the class name into each failure message, since the rows share the same checks.
    SCOPED_TRACE(c.className);
    try {
      c.raise();
      // Reached only if the call returns, which would otherwise pass unnoticed because the checks
      // sit in the handler.
      ADD_FAILURE() << "nothing thrown";
    } catch (const Exception& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(EngineExceptionsTest, ACopyKeepsTheClassAndTheDataLibraryCatchesIt) {
  const Terminated original;
  try {
    // Throws a copy of a named object; the handler for the exact class shows that copying kept the
    // type and the code.
    throw Terminated(original);
  } catch (const Terminated& e) {
    EXPECT_EQ(e.code(), 310);
  }
  EXPECT_THROW(throw NoPartitioVariable(), Vexaro::Exception);
}

TEST(EngineExceptionsTest, NamesEnterAsTheirUtf8BytesAndANullNameAsNothing) {
  // The bytes C3 A4 are one letter in UTF-8 and must pass through unchanged. The escape ends at
  // the t, which is no hex digit; a letter from a to f there would be read as part of it.
  EXPECT_STREQ(UnableToRetrieveDataset("Ums\xC3\xA4tze").what(),
               "Unable to retrieve dataset 'Ums\xC3\xA4tze'.");
  EXPECT_STREQ(NoTargetColumn(nullptr).what(),
               "No target column defined in the dataset '' for the fit action.");
}

}  // namespace
