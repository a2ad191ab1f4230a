// The workbook engine module: its entry point hands over libzip's and
// libxlsxwriter's functions.
#include "platform/pellum/xlsx/XlsxEngine.h"

KELVO_ENGINE_MODULE_ENTRY const void* kelvoXlsxEngine() {
  static const Vexaro::XlsxEngine engine{KELVO_XLSX_FUNCTIONS(KELVO_ENGINE_FUNCTION_ADDRESS)};
  return &engine;
}
