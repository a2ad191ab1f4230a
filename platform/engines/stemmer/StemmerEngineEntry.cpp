// The stemmer engine module: its entry point hands over libstemmer's functions.
#include "platform/vexarosdk/StemmerEngine.h"

KELVO_ENGINE_MODULE_ENTRY const void* kelvoStemmerEngine() {
  static const Vexaro::StemmerEngine engine{KELVO_STEMMER_FUNCTIONS(KELVO_ENGINE_FUNCTION_ADDRESS)};
  return &engine;
}
