#pragma once
// The engine's own failures: each class has a fixed message and code and
// derives from Vexaro::Kelvo::Exception, itself the data library's
// Vexaro::Exception, so a caller may catch them at either level. Names in
// messages are inserted as UTF-8 between single quotes.

#include "platform/pellum/Exception.h"

#include <string>

namespace Vexaro::Kelvo {

class Exception : public Vexaro::Exception {
 public:
  using Vexaro::Exception::Exception;
};

#define KELVO_ENGINE_EXCEPTION(Class) \
  class Class : public Exception {    \
   public:                            \
    Class();                          \
  };

#define KELVO_NAMED_ENGINE_EXCEPTION(Class) \
  class Class : public Exception {          \
   public:                                  \
    explicit Class(const char* name);       \
  };

KELVO_ENGINE_EXCEPTION(UnableToLocateParentData)          // 301
KELVO_ENGINE_EXCEPTION(NoDataProvided)                    // 302
KELVO_ENGINE_EXCEPTION(NoEstimatorModel)                  // 302
KELVO_NAMED_ENGINE_EXCEPTION(UnableToRetrieveDataset)     // 302
KELVO_NAMED_ENGINE_EXCEPTION(UnableToRetrieveParamValue)  // 302
KELVO_ENGINE_EXCEPTION(UnknownFailure)                    // 302
KELVO_ENGINE_EXCEPTION(UnsupportedAction)                 // 302
KELVO_ENGINE_EXCEPTION(UnsupportedDataFormat)             // 302
// 302; with a detail, the message is followed by it ("Unsupported
// predictor. No fitted model 'fit9' ...").
#define KELVO_DETAILED_ENGINE_EXCEPTION(Class) \
  class Class : public Exception {             \
   public:                                     \
    Class();                                   \
    explicit Class(const std::string& detail); \
  };

KELVO_DETAILED_ENGINE_EXCEPTION(UnsupportedEstimator)    // 302
KELVO_ENGINE_EXCEPTION(UnsupportedForecaster)            // 302
KELVO_DETAILED_ENGINE_EXCEPTION(UnsupportedPredictor)    // 302
KELVO_DETAILED_ENGINE_EXCEPTION(UnsupportedTransformer)  // 302
KELVO_ENGINE_EXCEPTION(Terminated)                       // 310
KELVO_NAMED_ENGINE_EXCEPTION(NoTargetColumn)             // 311
KELVO_ENGINE_EXCEPTION(UnrecognizedFittedModelFormat)    // 311
KELVO_ENGINE_EXCEPTION(FailedToRetrieveEvaluations)      // 312
KELVO_ENGINE_EXCEPTION(InvalidEstimator)                 // 313
KELVO_ENGINE_EXCEPTION(NoSelectionInDatasource)          // 316
KELVO_ENGINE_EXCEPTION(NoPartitioVariable)               // 317
KELVO_ENGINE_EXCEPTION(NoStrata)                         // 317
KELVO_ENGINE_EXCEPTION(NoConnectionInDatasource)         // Vexaro::InvalidData
KELVO_ENGINE_EXCEPTION(NoSuchDatasource)                 // Vexaro::InvalidData

#undef KELVO_ENGINE_EXCEPTION
#undef KELVO_NAMED_ENGINE_EXCEPTION
#undef KELVO_DETAILED_ENGINE_EXCEPTION

}  // namespace Vexaro::Kelvo
