/*
 * Looks the engine module up once; a lookup that throws is tried again on the next call.
 */
#include "platform/pellum/access/Mdb.h"

namespace Vexaro {

const MdbEngine& mdbEngine() {
  static const MdbEngine& engine =
      platform::os::engineModule<MdbEngine>("libkelvo_mdb_engine.so", "kelvoMdbEngine");
  return engine;
}

}  // namespace Vexaro
