// The mdbtools engine module: its entry point hands over libmdb's functions.
#include "platform/pellum/access/MdbEngine.h"

KELVO_ENGINE_MODULE_ENTRY const void* kelvoMdbEngine() {
  static const Vexaro::MdbEngine engine{KELVO_MDB_FUNCTIONS(KELVO_ENGINE_FUNCTION_ADDRESS)};
  return &engine;
}
