// The LAPACK engine module: its entry point hands over the LAPACKE and CBLAS
// functions.
#include "platform/lapack/LapackEngine.h"

KELVO_ENGINE_MODULE_ENTRY const void* kelvoLapackEngine() {
  static const platform::lapack::LapackEngine engine{
      KELVO_LAPACK_FUNCTIONS(KELVO_ENGINE_FUNCTION_ADDRESS)};
  return &engine;
}
