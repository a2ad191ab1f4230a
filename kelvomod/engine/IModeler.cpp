/*
 * Carries the caller's settings to the engine and runs a model from reading to result document.
 * The setters only store values in engine.settings, so they must be called before the run they are
 * meant for. A run ends in one of three ways: with the actions' result, with a failure document
 * for a refused header or an unreadable model, or with an exception passed on to the caller. Each
 * failure caught here first leaves its status code and message in the engine.
 */
#include "kelvomod/engine/IModeler.h"

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/RunDriver.h"
#include "kelvomod/engine/RunFailures.h"
#include "kelvomod/engine/StatusDocument.h"
#include "kelvomod/engine/input/ReadDataSource.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"

#include <exception>

namespace Vexaro::Kelvo {
namespace {

// A location of "row 3" puts "Location: row 3; " in front of the message; an empty one adds
// nothing, not even the label.
std::wstring readFailureMessage(const ParseErrorRecord& error) {
  const std::wstring location =
      error.location.empty() ? std::wstring() : L"Location: " + error.location + L"; ";
  return location + kelvo::plainReportedMessage(error.errorCode, error.message);
}

}  // namespace

void IModeler::setDAGInputParamCollection(
    const std::vector<std::shared_ptr<DAG::Kelvo::IInputParameter>>& parameters) {
  engine.settings.dagInputParams = parameters;
}
// Only the address is kept, so the database must outlive the runs that use it.
void IModeler::setDatabase(Database::IDatabase& database) { engine.settings.database = &database; }
void IModeler::setDatabaseKept(bool kept) { engine.settings.databaseKept = kept; }
void IModeler::setFittedModel(const WString& model) { engine.settings.fittedModel = model; }
void IModeler::setIsTerminal(bool terminal) { engine.settings.isTerminal = terminal; }
void IModeler::setKeepEvaluations(bool keep) { engine.settings.keepEvaluations = keep; }
void IModeler::setParentOutputFile(const WString& stage, const WString& file) {
  engine.settings.parentOutputFiles[stage] = file;
}
void IModeler::setResponseFormat(const ResponseFormatType& format) {
  engine.settings.responseFormat = format;
}
void IModeler::setResultDataStorage(DataStorageType storage) {
  engine.settings.resultDataStorage = storage;
}
void IModeler::setResultsForBinding(const StringVector& results) {
  engine.settings.resultsForBinding = results;
}

std::wstring IModeler::run(const WString& model, RunMode mode) {
  engine.startRun();
  engine.modelName = engine.settings.name;
  // A custom header that no request can carry fails the run before the
  // model is read, as a document: the reader that would refuse it runs
  // while the model is read, whose failures leave the run as exceptions.
  try {
    checkCustomHeaders(engine.settings);
  } catch (const Vexaro::Exception& e) {
    engine.statusCode = StatusException;
    engine.statusMessage = messageText(e.what());
    return serializeDocument(
        makeReadFailureDocument(engine, StatusException, engine.statusMessage));
  }
  kelvo::RunDriver driver(
      &engine);  // releases the run's context when it goes, also while unwinding
  // The driver is declared before this block, so it still exists while the handlers below record
  // the status.
  try {
    // Exactly one argument is set: the path when the model is a file, otherwise the model text.
    // The temporary path bytes live until the call returns.
    const bool read = modelSource == ModelFile ? driver.run(Vexaro::pathBytes(model).c_str(), nullptr)
                                               : driver.run(nullptr, model.c_str());
    std::wstring result;
    if (read) {
      result = engine.runActions(mode);
      // Collected after the actions have run, with the model's name in front of each evaluation
      // name.
      evaluations = engine.collectEvaluations(true);
      // OpenBLAS keeps no work buffers that a caller could release.
    } else {
      engine.statusCode = StatusParseError;
      engine.statusMessage = readFailureMessage(engine.parseError);
      result = serializeDocument(
          makeReadFailureDocument(engine, StatusParseError, engine.statusMessage));
    }
    return result;
  } catch (const std::exception& e) {
    // The status is stored before the exception goes on, so the caller can still ask for it; the
    // bare throw keeps the exception's own type.
    engine.statusCode = StatusException;
    engine.statusMessage = messageText(e.what());
    throw;
  } catch (...) {
    // Reached by thrown objects that do not derive from std::exception and so carry no message to
    // copy; a general text stands in.
    engine.statusCode = StatusUnknown;
    engine.statusMessage = messageText(UnknownFailure().what());
    throw;
  }
}

}  // namespace Vexaro::Kelvo
