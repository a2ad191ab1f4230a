/*
 * Builds the message texts of the workflow errors and passes them, with one shared code, to the
 * data library's exception. Two local macros generate the constructors: one for fixed messages,
 * one that puts a name between a prefix and a suffix. InterfaceModelMismatch takes two names and
 * is therefore written out by hand.
 */
#include "dagkelvo/engine/WorkflowExceptions.h"

#include <string>

namespace DAG::Kelvo {

namespace {

// Turns null into empty text, because building a std::string from a null pointer is undefined. A
// null stage name thus still gives a readable message: "Stage '' does not exist."
std::string workflowMessageText(const char* text) { return text ? text : ""; }

}  // namespace

// Every workflow exception passes through here, so this one place sets the code and handles a null
// message.
Exception::Exception(const char* message)
    : Vexaro::Exception(workflowMessageText(message), kWorkflowErrorCode) {}

#define DAGKELVO_DEFINE_EXCEPTION(Class, message) \
  Class::Class() : Exception(message) {}

// The joined string is a temporary. It lives until the base constructor returns, so the pointer
// from c_str() stays valid for as long as that constructor reads it. PipelineEmpty("fit") gives
// "Pipeline for stage 'fit' is empty."
#define DAGKELVO_DEFINE_NAMED_EXCEPTION(Class, prefix, suffix) \
  Class::Class(const char* name)                               \
      : Exception((prefix + workflowMessageText(name) + suffix).c_str()) {}

// A class listed here must be declared in the header with the matching macro, plain or named, or
// the constructor signatures differ and the build fails.
DAGKELVO_DEFINE_EXCEPTION(
    DiagnosticsNotAvailable,
    "Diagnostics is not available for multi-stage flows. Please select a stage.")
DAGKELVO_DEFINE_EXCEPTION(EmptyStage, "Please specify non-empty stage name.")
DAGKELVO_DEFINE_EXCEPTION(IncorrectParameter, "Incorrect input parameter.")
DAGKELVO_DEFINE_EXCEPTION(IncorrectResultDataStorage, "Incorrect result data storage.")
DAGKELVO_DEFINE_NAMED_EXCEPTION(InterfaceInvalidOrEmptyModel,
                                std::string("Unable to generate interface. "), "")
DAGKELVO_DEFINE_EXCEPTION(InvalidModelType, "Invalid or unknown model type.")
DAGKELVO_DEFINE_EXCEPTION(InvalidResponseFormat,
                          "Please use /solve endpoint or override the default query parameter "
                          "'response-format' with the value WORKFLOW "
                          "(?response-format=WORKFLOW).")
DAGKELVO_DEFINE_EXCEPTION(NoSuchDatasource, "Datasource does not exist.")
DAGKELVO_DEFINE_EXCEPTION(NoSuchParameter, "Input parameter does not exist.")
DAGKELVO_DEFINE_NAMED_EXCEPTION(
    NoResultStorage, std::string("No result file to read '"),
    "' from: before the run, name a result JSON file (setResultJSONFile) and keep the results "
    "in files only (setResultDataStorage(StorageNone)), or name a result database "
    "(setResultDBFile); a stored file is read with getResultAsJSON or getResultAsDataFrame.")
DAGKELVO_DEFINE_NAMED_EXCEPTION(NoSuchStage, std::string("Stage '"), "' does not exist.")
DAGKELVO_DEFINE_EXCEPTION(NotAvailableForStandalone,
                          "ModelMetrics method is not available for standalone models.")
DAGKELVO_DEFINE_NAMED_EXCEPTION(PipelineEmpty, std::string("Pipeline for stage '"), "' is empty.")
DAGKELVO_DEFINE_NAMED_EXCEPTION(UnableToLocateFittedModel, std::string("Fitted model '"),
                                "' not found.")
DAGKELVO_DEFINE_NAMED_EXCEPTION(UnableToLocateReusableModel, std::string("Reusable model '"),
                                "' not found.")
DAGKELVO_DEFINE_NAMED_EXCEPTION(UnableToLocateSipModel, std::string("SIP model '"), "' not found.")

#undef DAGKELVO_DEFINE_EXCEPTION
#undef DAGKELVO_DEFINE_NAMED_EXCEPTION

InterfaceModelMismatch::InterfaceModelMismatch(const char* stage, const char* model)
    : Exception(("The interface in stage '" + workflowMessageText(stage) +
                 "' is not compatible with the reusable model '" + workflowMessageText(model) +
                 "'.")
                    .c_str()) {}

}  // namespace DAG::Kelvo
