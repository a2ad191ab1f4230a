/*
 * Asks for the engine module on the first call only and returns that same function table
 * afterwards.
 */
#include "platform/lapack/Lapack.h"

#include "platform/os/EngineModule.h"

namespace platform::lapack {

const LapackEngine& lapackEngine() {
  static const LapackEngine& engine =
      platform::os::engineModule<LapackEngine>("libkelvo_lapack_engine.so", "kelvoLapackEngine");
  return engine;
}

}  // namespace platform::lapack
