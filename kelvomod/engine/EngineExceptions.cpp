/*
 * Defines the constructors of the engine's exception classes, each binding a fixed code and
 * message text to its class. Three macros cover the three shapes: message only, message with an
 * optional detail, and a name set between two pieces of text. All of them hand the finished
 * message and the code to the Exception base, so nothing is formatted later. The macros are
 * undefined again at the end.
 */
#include "kelvomod/engine/EngineExceptions.h"

namespace Vexaro::Kelvo {

// The shape used here must match the one that declares the class in the header, since the macros
// there declare exactly these constructors.
#define KELVO_DEFINE_ENGINE_EXCEPTION(Class, code, message) \
  Class::Class() : Exception(message, code) {}

// message must be a string literal: the compiler joins it to the " " beside it before detail is
// added. A detail "X" gives "Unsupported estimator. X".
#define KELVO_DEFINE_DETAILED_ENGINE_EXCEPTION(Class, code, message) \
  Class::Class() : Exception(message, code) {}                       \
  Class::Class(const std::string& detail) : Exception(message " " + detail, code) {}

// A null name is inserted as empty text, since building a std::string from a null pointer is
// undefined. With the name "sales", NoTargetColumn reads "No target column defined in the dataset
// 'sales' for the fit action."
#define KELVO_DEFINE_NAMED_ENGINE_EXCEPTION(Class, code, prefix, suffix) \
  Class::Class(const char* name)                                         \
      : Exception(std::string(prefix) + (name ? name : "") + (suffix), code) {}

// Codes are not unique: 302, 311 and 317 each serve several classes. A caller that must tell such
// failures apart has to catch the class, not compare the code.
KELVO_DEFINE_ENGINE_EXCEPTION(UnableToLocateParentData, 301, "Unable to locate parent stage data.")
KELVO_DEFINE_ENGINE_EXCEPTION(NoDataProvided, 302, "No data provided for action.")
KELVO_DEFINE_ENGINE_EXCEPTION(NoEstimatorModel, 302,
                              "Unsupported or undefined estimator/model object.")
KELVO_DEFINE_NAMED_ENGINE_EXCEPTION(UnableToRetrieveDataset, 302, "Unable to retrieve dataset '",
                                    "'.")
KELVO_DEFINE_NAMED_ENGINE_EXCEPTION(UnableToRetrieveParamValue, 302,
                                    "Unable to retrieve input parameter value '", "'.")
KELVO_DEFINE_ENGINE_EXCEPTION(UnknownFailure, 302,
                              "Unknown failure has occurred while solving KELVO model.")
KELVO_DEFINE_ENGINE_EXCEPTION(UnsupportedAction, 302, "Unsupported action.")
KELVO_DEFINE_ENGINE_EXCEPTION(UnsupportedDataFormat, 302, "Unsupported data format.")
KELVO_DEFINE_DETAILED_ENGINE_EXCEPTION(UnsupportedEstimator, 302, "Unsupported estimator.")
KELVO_DEFINE_ENGINE_EXCEPTION(UnsupportedForecaster, 302, "Unsupported forecaster.")
KELVO_DEFINE_DETAILED_ENGINE_EXCEPTION(UnsupportedPredictor, 302, "Unsupported predictor.")
KELVO_DEFINE_DETAILED_ENGINE_EXCEPTION(UnsupportedTransformer, 302, "Unsupported transformer.")
KELVO_DEFINE_ENGINE_EXCEPTION(Terminated, 310, "Terminated by user request.")
KELVO_DEFINE_NAMED_ENGINE_EXCEPTION(NoTargetColumn, 311,
                                    "No target column defined in the dataset '",
                                    "' for the fit action.")
KELVO_DEFINE_ENGINE_EXCEPTION(UnrecognizedFittedModelFormat, 311,
                              "Unrecognized fitted model format.")
KELVO_DEFINE_ENGINE_EXCEPTION(FailedToRetrieveEvaluations, 312, "Failed to retrieve evaluations.")
KELVO_DEFINE_ENGINE_EXCEPTION(InvalidEstimator, 313, "Invalid estimator: its settings do not hold.")
KELVO_DEFINE_ENGINE_EXCEPTION(NoSelectionInDatasource, 316,
                              "No selection property in the datasource.")
KELVO_DEFINE_ENGINE_EXCEPTION(NoPartitioVariable, 317,
                              "No partition variable column in the dataset.")
KELVO_DEFINE_ENGINE_EXCEPTION(NoStrata, 317, "No strata column in the dataset.")
// The data library has no code of its own for a message alone; these two
// take its code for malformed input.
KELVO_DEFINE_ENGINE_EXCEPTION(NoConnectionInDatasource, InvalidData,
                              "No connection property in the datasource.")
KELVO_DEFINE_ENGINE_EXCEPTION(NoSuchDatasource, InvalidData, "Datasource does not exist.")

#undef KELVO_DEFINE_ENGINE_EXCEPTION
#undef KELVO_DEFINE_NAMED_ENGINE_EXCEPTION
#undef KELVO_DEFINE_DETAILED_ENGINE_EXCEPTION

}  // namespace Vexaro::Kelvo
