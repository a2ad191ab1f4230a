/*
 * Fetches the unixODBC function table once, on the first call, and keeps the reference.
 */
#include "platform/pellum/odbc/Odbc.h"

namespace Vexaro::Odbc {

const OdbcEngine& odbcEngine() {
  static const OdbcEngine& engine =
      platform::os::engineModule<OdbcEngine>("libkelvo_odbc_engine.so", "kelvoOdbcEngine");
  return engine;
}

}  // namespace Vexaro::Odbc
