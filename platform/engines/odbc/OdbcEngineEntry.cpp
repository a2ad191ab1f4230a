// The ODBC engine module: its entry point hands over unixODBC's functions.
#include "platform/pellum/odbc/OdbcEngine.h"

KELVO_ENGINE_MODULE_ENTRY const void* kelvoOdbcEngine() {
  static const Vexaro::Odbc::OdbcEngine engine{KELVO_ODBC_FUNCTIONS(KELVO_ENGINE_FUNCTION_ADDRESS)};
  return &engine;
}
