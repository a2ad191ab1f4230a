/*
 * Loads the CSV engine on first use and keeps it; a load that throws is tried again at the next
 * call.
 */
#include "platform/pellum/Csv.h"

namespace Vexaro {

const CsvEngine& csvEngine() {
  static const CsvEngine& engine =
      platform::os::engineModule<CsvEngine>("libkelvo_csv_engine.so", "kelvoCsvEngine");
  return engine;
}

}  // namespace Vexaro
