#pragma once
// The workflow engine's refusals and failed look-ups: one class per
// situation, each with a fixed message (some with a name spliced in) and the
// code 400. All derive from DAG::Kelvo::Exception, itself the data library's
// Vexaro::Exception. Names are passed as UTF-8 (Vexaro::toUtf8 of a wide name).

#include "platform/pellum/Exception.h"

namespace DAG::Kelvo {

// The code of every workflow exception.
inline constexpr int kWorkflowErrorCode = 400;

class Exception : public Vexaro::Exception {
 public:
  explicit Exception(const char* message);
};

#define DAGKELVO_EXCEPTION(Class)  \
  class Class : public Exception { \
   public:                         \
    Class();                       \
  };

#define DAGKELVO_NAMED_EXCEPTION(Class) \
  class Class : public Exception {      \
   public:                              \
    explicit Class(const char* name);   \
  };

DAGKELVO_EXCEPTION(DiagnosticsNotAvailable)
DAGKELVO_EXCEPTION(EmptyStage)
DAGKELVO_EXCEPTION(IncorrectParameter)
DAGKELVO_EXCEPTION(IncorrectResultDataStorage)
DAGKELVO_NAMED_EXCEPTION(InterfaceInvalidOrEmptyModel)
DAGKELVO_EXCEPTION(InvalidModelType)
DAGKELVO_EXCEPTION(InvalidResponseFormat)
DAGKELVO_EXCEPTION(NoSuchDatasource)
DAGKELVO_EXCEPTION(NoSuchParameter)
DAGKELVO_NAMED_EXCEPTION(NoResultStorage)
DAGKELVO_NAMED_EXCEPTION(NoSuchStage)
DAGKELVO_EXCEPTION(NotAvailableForStandalone)
DAGKELVO_NAMED_EXCEPTION(PipelineEmpty)
DAGKELVO_NAMED_EXCEPTION(UnableToLocateFittedModel)
DAGKELVO_NAMED_EXCEPTION(UnableToLocateReusableModel)
DAGKELVO_NAMED_EXCEPTION(UnableToLocateSipModel)

class InterfaceModelMismatch : public Exception {
 public:
  InterfaceModelMismatch(const char* stage, const char* model);
};

#undef DAGKELVO_EXCEPTION
#undef DAGKELVO_NAMED_EXCEPTION

}  // namespace DAG::Kelvo
