#pragma once
// libcsv for the CSV reader, loaded the first time one of its functions is
// called. Calls keep the library's names (see platform/lapack/Lapack.h).

#include "platform/pellum/CsvEngine.h"

namespace Vexaro {

// Loads the module once per process; throws platform::os::EngineModuleMissing
// when it cannot be loaded.
const CsvEngine& csvEngine();

}  // namespace Vexaro

#define csv_init(...) (::Vexaro::csvEngine().csv_init)(__VA_ARGS__)
#define csv_free(...) (::Vexaro::csvEngine().csv_free)(__VA_ARGS__)
#define csv_set_delim(...) (::Vexaro::csvEngine().csv_set_delim)(__VA_ARGS__)
#define csv_parse(...) (::Vexaro::csvEngine().csv_parse)(__VA_ARGS__)
#define csv_error(...) (::Vexaro::csvEngine().csv_error)(__VA_ARGS__)
#define csv_strerror(...) (::Vexaro::csvEngine().csv_strerror)(__VA_ARGS__)
#define csv_fini(...) (::Vexaro::csvEngine().csv_fini)(__VA_ARGS__)
