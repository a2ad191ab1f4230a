#include "platform/pellum/FittedModelTable.h"

#include "platform/pellum/UnsupportedSource.h"

namespace Vexaro::Util {

DataFrame dfToFittedModelDF(const DataFrame&) { refuseUnsupported("Fitted models in worksheet tables"); }

}  // namespace Vexaro::Util
