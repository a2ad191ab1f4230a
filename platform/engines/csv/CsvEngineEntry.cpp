// The csv engine module: its entry point hands over libcsv's functions.
#include "platform/pellum/CsvEngine.h"

KELVO_ENGINE_MODULE_ENTRY const void* kelvoCsvEngine() {
  static const Vexaro::CsvEngine engine{KELVO_CSV_FUNCTIONS(KELVO_ENGINE_FUNCTION_ADDRESS)};
  return &engine;
}
