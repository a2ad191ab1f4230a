#pragma once
// The libcsv functions that the CSV reader calls, as the CSV engine module
// (platform/engines/csv) hands them over. The reader includes
// platform/pellum/Csv.h instead.

#include "platform/os/EngineModule.h"

#include <csv.h>

// X(name) for each function handed over.
#define KELVO_CSV_FUNCTIONS(X) \
  X(csv_init) \
  X(csv_free) \
  X(csv_set_delim) \
  X(csv_parse) \
  X(csv_error) \
  X(csv_strerror) \
  X(csv_fini)

namespace Vexaro {

struct CsvEngine {
  KELVO_CSV_FUNCTIONS(KELVO_ENGINE_FUNCTION_SLOT)
};

}  // namespace Vexaro
