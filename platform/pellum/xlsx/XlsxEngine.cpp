/*
 * Binds the engine module's function table once and returns that same table afterwards.
 */
#include "platform/pellum/xlsx/XlsxLibraries.h"

namespace Vexaro {

const XlsxEngine& xlsxEngine() {
  static const XlsxEngine& engine =
      platform::os::engineModule<XlsxEngine>("libkelvo_xlsx_engine.so", "kelvoXlsxEngine");
  return engine;
}

}  // namespace Vexaro
