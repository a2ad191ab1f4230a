#pragma once
// Fitted models stored in worksheet tables.

#include "platform/pellum/DataFrame.h"

namespace Vexaro::Util {

// Not offered by this library: throws an Exception (worksheet tables are
// not read).
DataFrame dfToFittedModelDF(const DataFrame& table);

}  // namespace Vexaro::Util
