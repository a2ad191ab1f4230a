/*
 * Loads the stemmer module on the first call and reuses that reference afterwards.
 */
#include "platform/vexarosdk/Stemmer.h"

namespace Vexaro {

const StemmerEngine& stemmerEngine() {
  static const StemmerEngine& engine =
      platform::os::engineModule<StemmerEngine>("libkelvo_stemmer_engine.so", "kelvoStemmerEngine");
  return engine;
}

}  // namespace Vexaro
